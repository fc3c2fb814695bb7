// Any amount into or out of a goal on its card, from or to an account, and the goal's history.
import React from "react";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { D_METAS, type Meta } from "../../core/catalog";
import { Metas } from "./Metas";

afterEach(cleanup);

const TS = new Date(2027, 0, 2, 10).getTime();
const telefono: Meta = {
  ...D_METAS[1],
  historial: [
    { monto: 100, ts: TS - 86400000, fecha: "1 ene", cuenta: "zelle", mov: 1 },
    { monto: -20, ts: TS, fecha: "2 ene" },
  ],
};

function abrir(metas: Meta[] = [telefono]) {
  const abonar = vi.fn();
  const retirar = vi.fn();
  render(<Metas metas={metas} abonar={abonar} retirar={retirar} gastoMesUSD={0} />);
  fireEvent.click(screen.getByRole("button", { name: "otro monto o historial: Teléfono nuevo" }));
  return { abonar, retirar };
}

describe("a goal's deposits and withdrawals on its card", () => {
  it.each<
    [string, string, string, string, [number, string | null] | null, [number, string | null] | null, string | null]
  >([
    ["a deposit from Zelle", "15,5", "zelle", "Depositar en Teléfono nuevo", [15.5, "zelle"], null, null],
    ["a deposit that moves no money", "7", "", "Depositar en Teléfono nuevo", [7, null], null, null],
    ["a withdrawal into cash", "80", "efectivo", "Retirar de Teléfono nuevo", null, [80, "efectivo"], null],
    [
      "a withdrawal larger than saved",
      "80,01",
      "",
      "Retirar de Teléfono nuevo",
      null,
      null,
      "Solo hay $80,00 en la meta.",
    ],
    [
      "no amount",
      "",
      "zelle",
      "Depositar en Teléfono nuevo",
      null,
      null,
      "Escribe el monto en dólares, por ejemplo 15 o 7,50.",
    ],
  ])("%s", (_c, monto, cuenta, boton, deposito, retiro, aviso) => {
    const { abonar, retirar } = abrir();
    const lista = screen.getByRole("combobox", { name: "Cuenta de donde sale o a donde vuelve" });
    // A goal is in dollars: only the dollar accounts are offered.
    expect(
      within(lista)
        .getAllByRole("option")
        .map((o) => o.getAttribute("value")),
    ).toEqual(["", "efectivo", "zelle", "binance"]);
    fireEvent.change(lista, { target: { value: cuenta } });
    fireEvent.change(screen.getByRole("textbox", { name: /^Monto en \$/ }), { target: { value: monto } });
    fireEvent.click(screen.getByRole("button", { name: boton }));
    expect(abonar.mock.calls).toEqual(deposito ? [[2, ...deposito]] : []);
    expect(retirar.mock.calls).toEqual(retiro ? [[2, ...retiro]] : []);
    if (aviso) screen.getByText(aviso);
  });

  it("shows the history newest first, with the account of each", () => {
    abrir();
    const h = screen.getByRole("list", { name: "Historial de Teléfono nuevo" });
    expect(
      within(h)
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual(["02/01/2027\u2212$20,00", "01/01/2027 · de Zelle\uFF0B$100,00"]);
  });

  it("a goal of an earlier version shows no history, and the quick buttons stay", () => {
    abrir([D_METAS[1]]);
    expect(screen.queryByRole("list")).toBeNull();
    screen.getByRole("button", { name: "+$5 a Teléfono nuevo" });
  });

  it("the edit form's withdrawal refuses more than is saved too", () => {
    const retirar = vi.fn();
    render(<Metas metas={[telefono]} abonar={() => {}} retirar={retirar} editMeta={() => {}} gastoMesUSD={0} />);
    fireEvent.click(screen.getByRole("button", { name: "editar o sacar dinero: Teléfono nuevo" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Sacar dinero (hay $80,00)" }), { target: { value: "81" } });
    fireEvent.click(screen.getByRole("button", { name: "Retirar de Teléfono nuevo" }));
    screen.getByText("Solo hay $80,00 en la meta.");
    expect(retirar).not.toHaveBeenCalled();
  });
});
