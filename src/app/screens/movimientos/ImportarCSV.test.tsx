import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import { ImportarCSV } from "./ImportarCSV";

const AHORA = new Date(2026, 11, 16, 10);
// A bank statement in bolívares that names no account, with no currency column either.
const ESTADO_DE_CUENTA = [
  ["Fecha", "Concepto", "Monto"],
  ["15/12/2026", "Pago de luz", "-1.250,00"],
  ["14/12/2026", "Abono", "3.000,00"],
];

function abrir(filas: string[][]) {
  const importar = vi.fn();
  render(<ImportarCSV filas={filas} movs={[]} guardado={null} importar={importar} cerrar={() => {}} now={AHORA} />);
  return importar;
}

const marcadas = () => screen.getAllByRole("checkbox").filter((c) => (c as HTMLInputElement).checked).length;

it("a file with no account column ticks nothing until the person chooses the account", () => {
  const importar = abrir(ESTADO_DE_CUENTA);
  expect(marcadas()).toBe(0);
  expect(screen.getByRole("button", { name: "Importar 0 movimientos" })).toHaveProperty("disabled", true);
  expect(screen.getAllByText(/Elige la cuenta de las filas que no dicen cuál es/).length).toBeGreaterThan(0);
  fireEvent.change(screen.getByLabelText("Cuenta si no dice"), { target: { value: "bsBanco" } });
  expect(marcadas()).toBe(2);
  fireEvent.click(screen.getByRole("button", { name: "Importar 2 movimientos" }));
  expect(
    importar.mock.calls[0][0].map((m: { cuenta: string; cur: string; monto: number }) => [m.cuenta, m.cur, m.monto]),
  ).toEqual([
    ["bsBanco", "BS", 1250],
    ["bsBanco", "BS", 3000],
  ]);
});

it("a currency column guesses the account: a statement in Bs never lands in Efectivo $", () => {
  abrir([
    ["Fecha", "Concepto", "Monto", "Moneda"],
    ["15/12/2026", "Pago de luz", "-1.250,00", "Bs"],
  ]);
  expect((screen.getByLabelText("Cuenta si no dice") as HTMLSelectElement).value).toBe("pm");
  expect(marcadas()).toBe(1);
});

it("an absurd amount is refused on its row, the others still import", () => {
  abrir([
    ["Fecha", "Concepto", "Monto", "Cuenta"],
    ["15/12/2026", "Error del banco", "17" + "0".repeat(307), "Zelle"],
    ["15/12/2026", "Café", "-2", "Zelle"],
  ]);
  expect(screen.getByText(/es demasiado grande para ser de verdad/)).toBeTruthy();
  expect(screen.getByRole("button", { name: "Importar 1 movimiento" })).toHaveProperty("disabled", false);
});
