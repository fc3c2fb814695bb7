// The movement form over a movement that changes while it is open (edicionEnVivo.tsx), and one that
// goes away.
import React from "react";
import { render, screen } from "@testing-library/react";
import type { Movimiento } from "../../core/catalog";
import { HOY, abrirFila, escribir, probarEdicionEnVivo } from "../edicionEnVivo";
import { Movs } from "./Movs";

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

const movs = (m: Movimiento, editMov: ReturnType<typeof vi.fn>) => (
  <Movs movs={[m]} addMov={() => {}} tasa={92.47} editMov={editMov} delMov={() => {}} />
);

probarEdicionEnVivo([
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
]);

it("a movement form closes when its movement is gone (an undo of the movement)", () => {
  const editMov = vi.fn();
  const r = render(movs(gasto(), editMov));
  abrirFila();
  escribir("Descripción", "Pan dulce");
  r.rerender(movs(gasto({ id: 8, desc: "Otro" }), editMov));
  expect(screen.queryByRole("button", { name: "Guardar cambios" })).toBeNull();
});
