// Esc closes whatever form or editor is open, on every screen: not only the movement form. It is
// left alone where something else owns it: the shortcuts list open above the form, or an open list
// of options in the field that has the focus.
import React, { useState } from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Meta, Vale } from "../core/catalog";
import { Atajos } from "../ui/Atajos";
import { CuentaFila } from "./inicio/CuentaFila";
import { HistorialTasas } from "./ajustes/HistorialTasas";
import { Metas } from "./metas/Metas";
import { Vales } from "./vales/Vales";
import { ImportarCSV } from "./movimientos/ImportarCSV";
import { Registro } from "./cuenta/Registro";

afterEach(cleanup);

const META: Meta = { id: 2, name: "Moto", emoji: "🏍️", target: 500, saved: 80 };
const VALE: Vale = { id: 1, tipo: "me_deben", persona: "Luis", monto: 25, cur: "USD", nota: "", dias: 0, ts: 0 };
const nada = () => {};
const pulsar = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const esc = (el: Element) => fireEvent.keyDown(el, { key: "Escape" });

/** The import preview as Movements shows it once a file is read, closed by its `cerrar`. */
function ConImportacion() {
  const [abierta, setAbierta] = useState(false);
  return abierta ? (
    <ImportarCSV
      filas={[
        ["fecha", "descripción", "monto"],
        ["15/12/2026", "Pan", "2"],
      ]}
      movs={[]}
      guardado={null}
      importar={nada}
      cerrar={() => setAbierta(false)}
      now={new Date(2026, 11, 16)}
    />
  ) : (
    <button onClick={() => setAbierta(true)}>Importar CSV</button>
  );
}

// Each: the screen, how the form opens, and a field of the form (focused when Esc is pressed).
const CASOS: [string, () => React.ReactElement, () => void, string][] = [
  [
    "a new goal",
    () => <Metas metas={[META]} abonar={nada} gastoMesUSD={0} retirar={nada} addMeta={nada} />,
    () => pulsar("\uFF0B Nueva meta"),
    "Emoji",
  ],
  [
    "a goal's changes",
    () => <Metas metas={[META]} abonar={nada} gastoMesUSD={0} retirar={nada} editMeta={nada} />,
    () => pulsar("editar o sacar dinero: Moto"),
    "Meta en dólares",
  ],
  [
    "a new IOU",
    () => <Vales tasa={92.47} vales={[VALE]} saldar={nada} addVale={nada} />,
    () => pulsar("\uFF0B Anotar vale"),
    "Monto",
  ],
  [
    "an IOU's changes",
    () => <Vales tasa={92.47} vales={[VALE]} saldar={nada} editVale={nada} abonarVale={nada} />,
    () => pulsar("editar o abonar: Luis"),
    "Nota",
  ],
  [
    "a balance adjustment",
    () => <CuentaFila k="efectivo" saldo={10} ajustar={nada} />,
    () => pulsar("Ajustar saldo de Efectivo $"),
    "Saldo real de Efectivo $",
  ],
  [
    "an adjustment in the register",
    () => <Registro cuenta="zelle" movs={[]} saldo={0} ajustar={nada} conciliar={nada} volver={nada} />,
    () => pulsar("Ajustar saldo"),
    "Fecha del saldo",
  ],
  [
    "the reconciliation with the bank",
    () => <Registro cuenta="zelle" movs={[]} saldo={0} ajustar={nada} conciliar={nada} volver={nada} />,
    () => pulsar("Conciliar con el banco"),
    "Saldo del banco ($)",
  ],
  [
    "the rates to import",
    () => <HistorialTasas tasas={[]} tasaDia={nada} quitarTasaDia={nada} importarTasas={nada} />,
    () => pulsar("Pegar o importar"),
    "Días y tasas para importar",
  ],
  [
    "the preview of a spreadsheet to import",
    () => <ConImportacion />,
    () => pulsar("Importar CSV"),
    "Cuenta si no dice",
  ],
];

describe("Esc closes the open form", () => {
  it.each(CASOS)("%s", (_, pantalla, abrir, campo) => {
    render(pantalla());
    abrir();
    const el = screen.getByLabelText(campo);
    el.focus();
    esc(el);
    expect(screen.queryByLabelText(campo)).toBeNull();
  });

  it.each(CASOS)("%s stays open while an open list of options in it takes Esc", (_, pantalla, abrir, campo) => {
    render(pantalla());
    abrir();
    const el = screen.getByLabelText(campo);
    // As an autocomplete marks its field while its list of suggestions shows.
    el.setAttribute("role", "combobox");
    el.setAttribute("aria-expanded", "true");
    esc(el);
    expect(screen.queryByLabelText(campo)).not.toBeNull();
    el.setAttribute("aria-expanded", "false");
    esc(el);
    expect(screen.queryByLabelText(campo)).toBeNull();
  });

  it("closes the shortcuts list first, then the form below it", () => {
    render(
      <>
        <Atajos hacer={nada} />
        <Metas metas={[META]} abonar={nada} gastoMesUSD={0} retirar={nada} addMeta={nada} />
      </>,
    );
    pulsar("\uFF0B Nueva meta");
    fireEvent.keyDown(document.body, { key: "F1" });
    expect(screen.getByRole("dialog", { name: "Atajos de teclado" })).toBeTruthy();
    esc(document.activeElement ?? document.body);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByLabelText("Emoji")).not.toBeNull();
    esc(document.body);
    expect(screen.queryByLabelText("Emoji")).toBeNull();
  });
});
