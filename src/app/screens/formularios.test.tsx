// Every edit form over a record that changes while the form is open (a payment, an undo): the form
// shows the record as it is now, and its save writes back only what the person changed.
import React from "react";
import { fireEvent, render, screen, within } from "@testing-library/react";
import type { Meta, Movimiento, Vale } from "../core/catalog";
import { Metas } from "./metas/Metas";
import { Movs } from "./movimientos/Movs";
import { Vales } from "./vales/Vales";

const HOY = new Date(2026, 11, 16, 10).getTime();
const escribir = (label: string, v: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: v } });
const valor = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;
const pulsar = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const abrirFila = () => fireEvent.click(within(screen.getAllByRole("listitem")[0]).getByRole("button"));

const vale = (extra: Partial<Vale> = {}): Vale => ({
  id: 1,
  tipo: "me_deben",
  persona: "Luis",
  monto: 25,
  cur: "USD",
  nota: "almuerzo",
  dias: 0,
  ts: HOY,
  ...extra,
});
const meta = (extra: Partial<Meta> = {}): Meta => ({
  id: 2,
  name: "Moto",
  emoji: "🏍️",
  target: 500,
  saved: 80,
  ...extra,
});
const gasto = (extra: Partial<Movimiento> = {}): Movimiento => ({
  id: 7,
  tipo: "gasto",
  cat: "comida",
  desc: "Pan",
  monto: 10,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "16 dic",
  ts: HOY,
  ...extra,
});
const transferencia = (extra: Partial<Movimiento> = {}): Movimiento =>
  gasto({
    tipo: "transferencia",
    cat: "transferencia",
    desc: "Cambio",
    cuenta: "zelle",
    monto: 20,
    destino: "binance",
    montoDestino: 20,
    curDestino: "USD",
    ...extra,
  } as Partial<Movimiento>);
const ajuste = (extra: Partial<Movimiento> = {}): Movimiento =>
  gasto({ tipo: "ajuste", cat: "ajuste", desc: "Ajuste de saldo", monto: -5, ...extra });

interface Caso {
  /** The screen showing `registro`, its save callback a mock. */
  pantalla: (registro: any, guardar: ReturnType<typeof vi.fn>) => React.ReactElement;
  antes: unknown;
  abrir: () => void;
  /** What the person changes in the form. */
  tocar: () => void;
  /** The record as it is after the change made while the form was open. */
  despues: unknown;
  /** A field the person did not touch, and what it must show after the change. */
  muestra: [string, string];
  guardar: string;
  /** What the save must hand on: the record as it is now, with the person's change. */
  esperado: unknown;
}

const movs = (m: Movimiento, editMov: ReturnType<typeof vi.fn>) => (
  <Movs movs={[m]} addMov={() => {}} tasa={92.47} editMov={editMov} delMov={() => {}} />
);

const CASOS: [string, Caso][] = [
  [
    "an IOU after a part payment",
    {
      pantalla: (v, editVale) => <Vales vales={[v]} saldar={() => {}} editVale={editVale} abonarVale={() => {}} />,
      antes: vale(),
      abrir: () => pulsar("editar o abonar: Luis"),
      tocar: () => escribir("Nota", "repuesto"),
      despues: vale({ monto: 17.5 }),
      muestra: ["Monto", "17,5"],
      guardar: "Guardar cambios",
      esperado: [1, { tipo: "me_deben", persona: "Luis", monto: 17.5, cur: "USD", nota: "repuesto", ts: HOY }],
    },
  ],
  [
    "a goal after an undo of its last edit",
    {
      pantalla: (m, editMeta) => (
        <Metas metas={[m]} abonar={() => {}} gastoMesUSD={0} retirar={() => {}} editMeta={editMeta} />
      ),
      antes: meta({ name: "Moto nueva", target: 650 }),
      abrir: () => pulsar("editar o sacar dinero: Moto nueva"),
      tocar: () => escribir("Emoji", "🛵"),
      despues: meta(),
      muestra: ["Meta en dólares", "500"],
      guardar: "Guardar cambios",
      esperado: [2, { name: "Moto", emoji: "🛵", target: 500 }],
    },
  ],
  [
    "a movement after an undo of its last correction",
    {
      pantalla: movs,
      antes: gasto({ monto: 12 }),
      abrir: abrirFila,
      tocar: () => escribir("Descripción", "Pan dulce"),
      despues: gasto(),
      muestra: ["Monto", "10"],
      guardar: "Guardar cambios",
      esperado: [7, { ...gasto(), desc: "Pan dulce" }, 0],
    },
  ],
  [
    "a transfer after an undo of its last correction",
    {
      pantalla: movs,
      antes: transferencia({ monto: 30, montoDestino: 30 } as Partial<Movimiento>),
      abrir: abrirFila,
      tocar: () => escribir("Descripción", "A Binance"),
      despues: transferencia(),
      muestra: ["Sale de", "zelle"],
      guardar: "Guardar cambios",
      esperado: [7, { ...transferencia(), desc: "A Binance" }, 0],
    },
  ],
  [
    "an adjustment after an undo of its last correction",
    {
      pantalla: movs,
      antes: ajuste({ desc: "Ajuste viejo", fecha: "15 dic", ts: HOY - 86_400_000 }),
      abrir: abrirFila,
      tocar: () => escribir("Descripción", "Cuadre de caja"),
      despues: ajuste(),
      muestra: ["Fecha (día/mes/año)", "16/12/2026"],
      guardar: "Guardar cambios",
      esperado: [7, { ...ajuste(), desc: "Cuadre de caja" }, 0],
    },
  ],
];

describe.each(CASOS)("the form of %s", (_c, c) => {
  it("shows the record as it is now and saves only the person's change onto it", () => {
    const guardar = vi.fn();
    const r = render(c.pantalla(c.antes, guardar));
    c.abrir();
    c.tocar();
    r.rerender(c.pantalla(c.despues, guardar));
    expect(valor(c.muestra[0])).toBe(c.muestra[1]);
    pulsar(c.guardar);
    expect(guardar.mock.calls).toEqual([c.esperado]);
  });
});

it("a movement form closes when its movement is gone (an undo of the movement)", () => {
  const editMov = vi.fn();
  const r = render(movs(gasto(), editMov));
  abrirFila();
  escribir("Descripción", "Pan dulce");
  r.rerender(movs(gasto({ id: 8, desc: "Otro" }), editMov));
  expect(screen.queryByRole("button", { name: "Guardar cambios" })).toBeNull();
});
