import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import type { Movimiento } from "../../core/catalog";
import type { Programado } from "../../core/programados";
import { registroDe } from "../programados/registrar";
import { Movs } from "./Movs";

const condominio: Programado = {
  id: 3,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: null,
  precioUSD: 45,
  cur: "BS",
  cuenta: "pm",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  inicio: "2020-01-05",
};

describe("a due schedule recorded from the movement form", () => {
  it.each<[string, string | null, Partial<Movimiento> & Record<string, unknown>]>([
    [
      "as filled in: the Bs at the day's rate, the price and that rate its own",
      null,
      { monto: 3903.75, cuenta: "pm", programado: 3, ocurrencia: "2020-02-05", precioUSD: 45, tasaPropia: true },
    ],
    ["moved to a dollar account: no price in $ left", "efectivo", { cuenta: "efectivo", cur: "USD", programado: 3 }],
  ])("%s", (_, otraCuenta, esperado) => {
    const addMov = vi.fn();
    const registro = registroDe(
      { programado: condominio, fecha: "2020-02-05", ocurrencia: "2020-02-05", vencido: true },
      86.75,
      "2020-02-10",
    );
    render(<Movs movs={[]} addMov={addMov} tasa={86.75} pedido={{ modo: "nuevo", n: 1, registro }} />);
    expect(screen.getByRole("status").textContent).toBe("Registrando «Condominio» del 05/02.");
    if (otraCuenta) {
      fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: otraCuenta } });
      fireEvent.change(screen.getByPlaceholderText("Monto en $"), { target: { value: "45" } });
    }
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(addMov).toHaveBeenCalledTimes(1);
    const m = addMov.mock.calls[0][0] as Movimiento & Record<string, unknown>;
    expect(m).toMatchObject({ desc: "Condominio", tipo: "gasto", cat: "servicios", ...esperado });
    if (otraCuenta) expect(m).not.toHaveProperty("precioUSD");
  });
});

it("a due schedule's form given up leaves an empty form for the next movement", () => {
  const registro = registroDe(
    { programado: condominio, fecha: "2020-02-05", ocurrencia: "2020-02-05", vencido: true },
    86.75,
    "2020-02-10",
  );
  render(<Movs movs={[]} addMov={vi.fn()} tasa={86.75} pedido={{ modo: "nuevo", n: 1, registro }} />);
  fireEvent.click(screen.getByRole("button", { name: "\u2715 Cancelar" }));
  fireEvent.click(screen.getByRole("button", { name: "\uFF0B Anotar movimiento" }));
  expect((screen.getByLabelText("Descripción") as HTMLInputElement).value).toBe("");
  expect(screen.queryByRole("status")).toBeNull();
});

describe("Repetir… on a movement open in the form", () => {
  it("hands the movement as it is stored to make a schedule of it; an adjustment offers none", () => {
    const repetir = vi.fn();
    const internet = {
      id: 5,
      tipo: "gasto",
      cat: "servicios",
      desc: "Internet",
      monto: 20,
      cur: "USD",
      cuenta: "zelle",
      fecha: "5 ene",
      ts: new Date(2027, 0, 5, 12).getTime(),
    } as Movimiento;
    const ajuste = { ...internet, id: 6, tipo: "ajuste", cat: "ajuste", desc: "Ajuste de saldo" } as Movimiento;
    render(<Movs movs={[internet, ajuste]} addMov={vi.fn()} tasa={86.75} repetir={repetir} />);
    fireEvent.click(screen.getByText("Ajuste de saldo"));
    expect(screen.queryByRole("button", { name: "🔁 Repetir…" })).toBeNull();
    fireEvent.click(screen.getByText("Internet"));
    fireEvent.click(screen.getByRole("button", { name: "🔁 Repetir…" }));
    expect(repetir).toHaveBeenCalledWith(internet);
  });
});
