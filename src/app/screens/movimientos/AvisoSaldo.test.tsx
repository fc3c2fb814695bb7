import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import type { Movimiento, Saldos } from "../../core/catalog";
import { enRojoTras, textoEnRojo } from "../../core/movimientos";
import { Movs } from "./Movs";

const SALDOS: Saldos = { efectivo: 124.5, zelle: 260, binance: 0, pm: 1000, bsBanco: -50 };
const escribir = (label: string, v: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: v } });

describe("an expense larger than the account's balance", () => {
  it.each([
    ["an expense beyond cash", "gasto", "efectivo", "500", ["Efectivo $ queda en \u2212$375,50"]],
    ["an expense within cash", "gasto", "efectivo", "124,50", []],
    ["an income never", "ingreso", "efectivo", "500", []],
    [
      "an expense from an account already in the red",
      "gasto",
      "bsBanco",
      "10",
      ["Cuenta en Bs queda en \u2212Bs 60,00"],
    ],
    ["a transfer beyond Zelle", "transferencia", "zelle", "600", ["Zelle queda en \u2212$340,00"]],
  ])("%s", (_, tipo, cuenta, monto, avisos) => {
    const addMov = vi.fn();
    render(<Movs movs={[]} addMov={addMov} tasa={92.47} saldos={SALDOS} />);
    fireEvent.click(screen.getByRole("button", { name: "＋ Anotar movimiento" }));
    if (tipo === "ingreso") fireEvent.click(screen.getByRole("button", { name: "＋ Ingreso" }));
    if (tipo === "transferencia") {
      fireEvent.click(screen.getByRole("button", { name: "\u21C4 Transferencia" }));
      fireEvent.change(screen.getByLabelText("Sale de"), { target: { value: cuenta } });
      fireEvent.change(screen.getByLabelText("Entra a"), { target: { value: "efectivo" } });
    } else fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: cuenta } });
    escribir("Descripción", "Compra");
    escribir("Monto", monto);
    const estado = screen.queryByRole("status");
    expect(estado ? [...estado.children].map((c) => c.textContent?.replace(/^⚠️ /, "")) : []).toEqual(avisos);
    // Said, never refused.
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(addMov).toHaveBeenCalledTimes(1);
  });
});

describe("what a movement leaves below zero", () => {
  const gasto = (monto: number, cuenta = "efectivo"): Movimiento => ({
    id: 1,
    tipo: "gasto",
    cat: "comida",
    desc: "x",
    monto,
    cur: "USD",
    cuenta,
    fecha: "",
  });
  it.each([
    ["a correction from 50 to 60 with 5 left", gasto(60), gasto(50), [["efectivo", -5]]],
    ["a correction from 50 to 40", gasto(40), gasto(50), []],
    ["a correction that moves it to another account", gasto(50, "zelle"), gasto(50), []],
    ["a new one", gasto(10), null, [["efectivo", -5]]],
  ])("%s", (_, nuevo, viejo, rojo) => {
    const r = enRojoTras({ ...SALDOS, efectivo: 5 }, nuevo, viejo);
    expect(r.map((x) => [x.cuenta, x.saldo])).toEqual(rojo);
  });

  it("is said with the account's name and currency", () => {
    expect(textoEnRojo({ cuenta: "efectivo", saldo: -375.5 })).toBe("Efectivo $ queda en \u2212$375,50");
    expect(textoEnRojo({ cuenta: "pm", saldo: -1250 })).toBe("Pago Móvil queda en \u2212Bs 1.250,00");
  });
});
