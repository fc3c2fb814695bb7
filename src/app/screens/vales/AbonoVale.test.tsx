// An IOU's payments on its screen: what is owed, where the money goes, and what is refused.
import React from "react";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Vale } from "../../core/catalog";
import { Vales } from "./Vales";

afterEach(cleanup);

const TS = new Date(2027, 0, 2, 10).getTime();
const luis: Vale = {
  id: 1,
  tipo: "me_deben",
  persona: "Luis",
  monto: 60,
  cur: "USD",
  nota: "repuesto",
  dias: 0,
  ts: TS,
  pagos: [{ monto: 25, ts: TS, fecha: "2 ene", cuenta: "zelle", mov: TS }],
};
const hermana: Vale = { id: 2, tipo: "debo", persona: "Mi hermana", monto: 1500, cur: "BS", nota: "", dias: 5 };

function abrir(vales: Vale[], persona: string) {
  const abonarVale = vi.fn();
  render(<Vales tasa={100} vales={vales} saldar={() => {}} editVale={() => {}} abonarVale={abonarVale} />);
  fireEvent.click(screen.getByRole("button", { name: `editar o abonar: ${persona}` }));
  return abonarVale;
}

describe("an IOU's payments on screen", () => {
  it("shows what is still owed, the amount lent and the totals each way in dollars", () => {
    render(<Vales tasa={100} vales={[luis, hermana]} saldar={() => {}} />);
    const fila = screen.getByText("de $60,00").parentElement!;
    expect(fila.textContent).toMatch(/^\$35,00de \$60,00/);
    expect(screen.getByText("Te deben").parentElement!.textContent).toBe("Te deben$35,00");
    expect(screen.getByText("Debes").parentElement!.textContent).toBe("Debes$15,00");
    screen.getByText("Los vales en Bs, a la tasa de hoy (Bs 100,00).");
  });

  it("lists the payments made, with the account each went into", () => {
    abrir([luis], "Luis");
    const abonos = screen.getByRole("list", { name: "Abonos" });
    expect(
      within(abonos)
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual(["02/01/2027 · a Zelle$25,00"]);
    screen.getByText("Abono (falta $35,00)");
  });

  it.each<[string, Vale, string, string, [number, string | null] | null, string | null]>([
    ["a payment into Zelle", luis, "🏦 Zelle", "25", [25, "zelle"], null],
    ["a payment that moves no money", luis, "", "10,5", [10.5, null], null],
    ["what the household owed, out of Pago Móvil", hermana, "📱 Pago Móvil", "500", [500, "pm"], null],
    ["more than is left", luis, "🏦 Zelle", "35,01", null, "El abono pasa de lo que falta ($35,00)."],
    ["an amount that is not one", luis, "", "mucho", null, "Escribe cuánto te pagaron o pagaste, por ejemplo 10."],
  ])("%s", (_c, v, cuenta, monto, llamada, aviso) => {
    const abonarVale = abrir([v], v.persona);
    const lista = screen.getByRole("combobox", {
      name: v.tipo === "me_deben" ? "Cuenta donde entra el abono" : "Cuenta de donde sale el abono",
    });
    // Only the accounts of the IOU's currency are offered.
    const opciones = within(lista)
      .getAllByRole("option")
      .map((o) => o.textContent);
    expect(opciones).toEqual(
      v.cur === "USD"
        ? ["Sin mover dinero de mis cuentas", "💵 Efectivo $", "🏦 Zelle", "🪙 Binance USDT"]
        : ["Sin mover dinero de mis cuentas", "📱 Pago Móvil", "🏛️ Cuenta en Bs"],
    );
    if (cuenta) {
      const valor = within(lista)
        .getAllByRole<HTMLOptionElement>("option")
        .find((o) => o.textContent === cuenta)!.value;
      fireEvent.change(lista, { target: { value: valor } });
    }
    fireEvent.change(screen.getByRole("textbox", { name: /^Abono/ }), { target: { value: monto } });
    fireEvent.click(screen.getByRole("button", { name: "Registrar abono" }));
    expect(abonarVale.mock.calls).toEqual(llamada ? [[v.id, ...llamada]] : []);
    if (aviso) screen.getByText(aviso);
  });

  it.each<[string, () => void, string]>([
    [
      "an amount lent below what was already paid",
      () => fireEvent.change(screen.getByRole("textbox", { name: "Monto" }), { target: { value: "20" } }),
      "El monto no puede ser menor que lo ya abonado ($25,00).",
    ],
    [
      "another currency once payments were made in this one",
      () => fireEvent.click(screen.getByRole("button", { name: "Bs" })),
      "Este vale ya tiene abonos: su moneda no cambia.",
    ],
  ])("refuses %s", (_c, cambiar, aviso) => {
    const editVale = vi.fn();
    render(<Vales tasa={100} vales={[luis]} saldar={() => {}} editVale={editVale} />);
    fireEvent.click(screen.getByRole("button", { name: "editar o abonar: Luis" }));
    cambiar();
    fireEvent.click(screen.getByRole("button", { name: "Guardar cambios" }));
    screen.getByText(aviso);
    expect(editVale).not.toHaveBeenCalled();
  });
});
