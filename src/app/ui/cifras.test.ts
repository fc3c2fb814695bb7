import type { Movimiento } from "../core/catalog";
import { importe } from "../core/montos";
import { importeDeMov } from "./cifras";

const m = (o: Partial<Movimiento> & Record<string, unknown>): Movimiento =>
  ({
    id: 1,
    tipo: "gasto",
    cat: "comida",
    desc: "x",
    monto: 1,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "",
    ...o,
  }) as Movimiento;

describe("a movement's amount with the list's own sign", () => {
  it.each([
    ["spending in dollars", m({ monto: 12.5 }), "\u2212$12,50"],
    ["spending in bolívares", m({ monto: 920, cur: "BS", cuenta: "pm" }), "\u2212Bs 920,00"],
    ["income", m({ tipo: "ingreso", cat: "sueldo", monto: 80 }), "\uFF0B$80,00"],
    ["an adjustment down", m({ tipo: "ajuste", cat: "ajuste", monto: -2.5 }), "\u2212$2,50"],
    ["an adjustment up", m({ tipo: "ajuste", cat: "ajuste", monto: 3 }), "\uFF0B$3,00"],
    ["a deposit into a goal leaves the account", m({ tipo: "meta", cat: "meta", monto: -40 }), "\u2212$40,00"],
    ["a withdrawal from a goal comes back", m({ tipo: "meta", cat: "meta", monto: 15 }), "\uFF0B$15,00"],
    [
      "a transfer: both sides, no sign",
      m({ tipo: "transferencia", monto: 100, cuenta: "zelle", destino: "pm", montoDestino: 8950, curDestino: "BS" }),
      "$100,00 \u2192 Bs 8.950,00",
    ],
    ["an amount that is no number", m({ monto: "x" as unknown as number }), "\u2212$\u2014"],
  ])("%s", (_, mov, texto) => {
    expect(importeDeMov(mov)).toBe(texto);
  });

  it.each([
    [-375.5, "$", "\u2212$375,50"],
    [0, "Bs ", "Bs 0,00"],
    [1234.5, "$", "$1.234,50"],
  ] as const)("a balance of %s", (n, moneda, texto) => {
    expect(importe(n, moneda)).toBe(texto);
  });
});
