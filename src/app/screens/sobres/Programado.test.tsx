// What scheduled movements will take this month, as the envelopes and Informes' month table show it.
import React from "react";
import { render, screen, within } from "@testing-library/react";
import type { Movimiento, SobreCalc } from "../../core/catalog";
import { D_SALDOS } from "../../core/catalog";
import type { Mes } from "../../core/figuras";
import { Informes } from "../informes/Informes";
import { Sobres } from "./Sobres";

const SOBRES: SobreCalc[] = [
  { id: "comida", budget: 120, spent: 50 },
  { id: "servicios", budget: 45, spent: 10 },
];

describe("an envelope and what is scheduled in it", () => {
  it.each([
    ["nothing scheduled says nothing", undefined, { comida: null, servicios: null }],
    [
      "what it will take, and what would be left",
      { servicios: 30 },
      { comida: null, servicios: "Programado este mes: $30,00 · quedarían $5,00" },
    ],
    [
      "beyond what is left it says by how much",
      { comida: 80, servicios: 0 },
      { comida: "Programado este mes: $80,00 · te pasarías por $10,00", servicios: null },
    ],
  ] as [string, Record<string, number> | undefined, Record<string, string | null>][])(
    "%s",
    (_c, programado, esperado) => {
      render(<Sobres sobresCalc={SOBRES} setSobre={() => {}} programado={programado} />);
      for (const [id, texto] of Object.entries(esperado)) {
        const nombre = id === "comida" ? "Comida y mercado" : "Servicios y casa";
        const tarjeta = screen.getByLabelText(`Presupuesto de ${nombre}`).closest("div")!.parentElement!;
        const linea = within(tarjeta).queryByText(/Programado este mes/);
        expect(linea?.textContent ?? null).toBe(texto);
      }
    },
  );
});

describe("Informes' month table, planned beside recorded", () => {
  const AHORA = new Date(2027, 0, 20, 12);
  const movs: Movimiento[] = [
    {
      id: 1,
      tipo: "gasto",
      cat: "comida",
      desc: "Mercado",
      monto: 40,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "10 ene",
      ts: new Date(2027, 0, 10, 12).getTime(),
    },
  ];
  const tabla = (programadoDelMes?: (m: Mes) => Record<string, number>) => {
    render(
      <Informes
        movs={movs}
        saldos={D_SALDOS}
        sobres={[]}
        tasas={[]}
        tasa={90}
        theme="dark"
        verMovs={() => {}}
        now={AHORA}
        programadoDelMes={programadoDelMes}
      />,
    );
    return screen.getByRole("table", { name: /Gastos por categoría/ });
  };
  const encabezados = (t: HTMLElement) =>
    within(t)
      .getAllByRole("columnheader")
      .map((h) => h.textContent);

  it.each([
    ["without plans, the month as it was", undefined, ["Categoría", "Este mes", "Anterior", "Prom. 3"], null],
    [
      "plans of another month change nothing",
      (m: Mes) => (m.m === 1 ? { comida: 30 } : {}),
      ["Categoría", "Este mes", "Anterior", "Prom. 3"],
      null,
    ],
    [
      "this month's plans beside what was recorded",
      (m: Mes) => (m.m === 0 ? { comida: 30 } : {}),
      ["Categoría", "Anotado", "Programado", "Anterior", "Prom. 3"],
      "$30,00",
    ],
  ] as [string, ((m: Mes) => Record<string, number>) | undefined, string[], string | null][])(
    "%s",
    (_c, programadoDelMes, columnas, planeado) => {
      const t = tabla(programadoDelMes);
      expect(encabezados(t)).toEqual(columnas);
      const fila = within(t).getByRole("row", { name: /Comida y mercado/ });
      expect(
        within(fila)
          .getAllByRole("cell")
          .map((c) => c.textContent),
      ).toEqual(planeado ? ["$40,00", planeado, "$0,00", expect.any(String)] : ["$40,00", "$0,00", expect.any(String)]);
    },
  );
});
