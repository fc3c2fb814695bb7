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
    ["as filled in", null, { monto: 3903.75, cuenta: "pm", programado: 3, ocurrencia: "2020-02-05", precioUSD: 45 }],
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
    if (otraCuenta) fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: otraCuenta } });
    fireEvent.click(screen.getByRole("button", { name: "Guardar" }));
    expect(addMov).toHaveBeenCalledTimes(1);
    const m = addMov.mock.calls[0][0] as Movimiento & Record<string, unknown>;
    expect(m).toMatchObject({ desc: "Condominio", tipo: "gasto", cat: "servicios", ...esperado });
    if (otraCuenta) expect(m).not.toHaveProperty("precioUSD");
  });
});
