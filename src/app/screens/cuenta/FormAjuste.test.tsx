import React from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { CATALOGO_BASE } from "../../core/catalogo";
import { FECHA_FUTURA, FECHA_ILEGIBLE } from "../../core/dias";
import { textoFecha } from "../../core/fechas";
import { FormAjuste, SALDO_ILEGIBLE } from "./FormAjuste";

afterEach(cleanup);

const hoy = textoFecha(new Date());
// What "Ajustar" hands over for a balance typed on a day, or the message it shows instead.
const casos: [string, string, string, unknown[] | null, string | null][] = [
  ["today's balance again records nothing", "90", hoy, null, null],
  ["today's balance to the céntimo records nothing", "90,004", hoy, null, null],
  ["another balance today is today's adjustment", "95,5", hoy, ["zelle", 95.5], null],
  ["an earlier day stands at its start", "500", "01/12/2026", ["zelle", 500, new Date(2026, 11, 1).getTime()], null],
  [
    "an earlier day's balance may be today's figure",
    "90",
    "01/12/2026",
    ["zelle", 90, new Date(2026, 11, 1).getTime()],
    null,
  ],
  ["a balance in words", "noventa", hoy, null, SALDO_ILEGIBLE],
  ["a day that is no date", "90", "31/02/2026", null, FECHA_ILEGIBLE],
  ["a day ahead", "90", "01/01/2999", null, FECHA_FUTURA],
];
it.each(casos)("%s", (_c, saldo, dia, llamada, aviso) => {
  const ajustar = vi.fn();
  const cerrar = vi.fn();
  render(<FormAjuste cuenta={CATALOGO_BASE.cuentas.zelle} saldo={90} ajustar={ajustar} cerrar={cerrar} />);
  expect((screen.getByLabelText("Fecha del saldo") as HTMLInputElement).value).toBe(hoy);
  fireEvent.change(screen.getByLabelText("Saldo real de Zelle"), { target: { value: saldo } });
  fireEvent.change(screen.getByLabelText("Fecha del saldo"), { target: { value: dia } });
  fireEvent.click(screen.getByRole("button", { name: "Ajustar" }));
  expect(ajustar.mock.calls).toEqual(llamada ? [llamada] : []);
  expect(screen.queryByRole("alert")?.textContent ?? null).toBe(aviso);
  expect(cerrar).toHaveBeenCalledTimes(aviso ? 0 : 1);
});
