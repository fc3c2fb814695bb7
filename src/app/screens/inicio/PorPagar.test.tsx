import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import type { Pendiente, Programado } from "../../core/programados";
import { POSPONER_ANTES, PorPagar, textoAviso } from "./PorPagar";

const prog = (p: Partial<Programado>): Programado => ({
  id: 1,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: 45,
  cur: "USD",
  cuenta: "efectivo",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  inicio: "2027-01-05",
  ...p,
});
const pend = (p: Partial<Programado>, fecha: string, hoy = "2027-02-10"): Pendiente => ({
  programado: prog(p),
  fecha,
  ocurrencia: fecha,
  vencido: fecha < hoy,
});

function lista(pendientes: Pendiente[]) {
  const f = { registrar: vi.fn(), posponer: vi.fn(), saltar: vi.fn(), verProgramados: vi.fn() };
  render(<PorPagar pendientes={pendientes} hoy="2027-02-10" tasa={86.75} {...f} />);
  return f;
}

describe("the due list", () => {
  it("says each item's day and amount, a price in $ with today's Bs", () => {
    lista([
      pend({ id: 1, cur: "BS", cuenta: "pm", precioUSD: 45, monto: null }, "2027-02-05"),
      pend({ id: 2, desc: "Quincena", tipo: "ingreso", cur: "BS", monto: 9000 }, "2027-02-10"),
      pend({ id: 3, desc: "Internet", montoTipo: "aproximado", monto: 20 }, "2027-02-11"),
      pend({ id: 4, desc: "Cuota", montoTipo: "preguntar", monto: null }, "2027-02-14"),
    ]);
    const filas = screen.getAllByRole("listitem").map((li) => li.textContent);
    expect(filas[0]).toContain("Condominio− $45,00 en BsVencido el 05/02 · hoy Bs 3.903,75");
    expect(filas[1]).toContain("Quincena＋ Bs 9.000,00Hoy");
    expect(filas[2]).toContain("Internet− ≈ $20,00Mañana");
    expect(filas[3]).toContain("Cuota− Monto a preguntarEl 14/02");
  });

  it("records, skips and postpones only on the person's click", () => {
    const x = pend({}, "2027-02-05");
    const f = lista([x]);
    expect([f.registrar, f.saltar, f.posponer].map((m) => m.mock.calls.length)).toEqual([0, 0, 0]);
    fireEvent.click(screen.getByRole("button", { name: "Registrar Condominio del 05/02" }));
    expect(f.registrar).toHaveBeenCalledWith(x);
    fireEvent.click(screen.getByRole("button", { name: "Saltar Condominio del 05/02 esta vez" }));
    expect(f.saltar).toHaveBeenCalledWith(1, "2027-02-05");
  });

  it.each([
    ["tomorrow, as offered", null, "2027-02-11"],
    ["a day typed", "20/02/2027", "2027-02-20"],
    ["today: refused", "10/02/2027", null],
    ["no day: refused", "pronto", null],
  ])("postpones to %s", (_, texto, a) => {
    const f = lista([pend({}, "2027-02-05")]);
    fireEvent.click(screen.getByRole("button", { name: "Posponer Condominio del 05/02" }));
    const campo = screen.getByLabelText("Nuevo día para Condominio del 05/02 (día/mes/año)");
    if (texto !== null) fireEvent.change(campo, { target: { value: texto } });
    fireEvent.click(screen.getByRole("button", { name: "Posponer al día" }));
    if (a === null) {
      expect(f.posponer).not.toHaveBeenCalled();
      expect(screen.getByRole("alert").textContent).toBe(POSPONER_ANTES);
    } else expect(f.posponer).toHaveBeenCalledWith(1, "2027-02-05", a);
  });

  it("shows the first items at a glance and the rest on asking", () => {
    const muchos = Array.from({ length: 9 }, (_, i) => pend({ id: i + 1, desc: `P${i + 1}` }, "2027-02-10"));
    lista(muchos);
    expect(screen.getAllByRole("listitem")).toHaveLength(6);
    fireEvent.click(screen.getByRole("button", { name: "Ver todos (9)" }));
    expect(screen.getAllByRole("listitem").map((li) => li.textContent?.slice(0, 2))).toEqual(
      muchos.map((x) => x.programado.desc),
    );
    fireEvent.click(screen.getByRole("button", { name: "Ver menos" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(6);
  });

  it.each<[string, Pendiente[], string]>([
    ["one overdue", [pend({}, "2027-02-05")], "Condominio: vencido el 05/02"],
    [
      "four due today or before, later ones left out",
      [
        pend({ desc: "A" }, "2027-02-01"),
        pend({ desc: "B" }, "2027-02-02"),
        pend({ desc: "C" }, "2027-02-10"),
        pend({ desc: "D" }, "2027-02-10"),
        pend({ desc: "E" }, "2027-02-12"),
      ],
      "A: vencido el 01/02\nB: vencido el 02/02\nC: hoy\ny 1 más",
    ],
  ])("the notification's text: %s", (_, l, body) => {
    expect(textoAviso(l, "2027-02-10")).toEqual({ title: "Por pagar y por cobrar", body });
  });
});
