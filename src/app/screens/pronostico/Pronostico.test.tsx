import React from "react";
import { fireEvent, render, screen, within } from "@testing-library/react";
import type { MovFuturo } from "../../core/pronostico";
import { TarjetaPronostico } from "../inicio/TarjetaPronostico";
import { Pronostico } from "./Pronostico";

const HOY = "2027-01-02";
const SALDOS = { efectivo: 100, zelle: 500, binance: 0, pm: 2000, bsBanco: 0 };
const CONDOMINIO: MovFuturo = { fecha: "2027-01-12", tipo: "gasto", cuenta: "pm", cur: "BS", monto: 3200 };
const QUINCENA: MovFuturo = { fecha: "2027-01-15", tipo: "ingreso", cuenta: "zelle", cur: "USD", monto: 180 };

const pantalla = (futuros: MovFuturo[], sobresRestantes = 0) =>
  render(
    <Pronostico
      saldos={SALDOS}
      tasa={100}
      futuros={futuros}
      sobresRestantes={sobresRestantes}
      theme="dark"
      hoy={HOY}
    />,
  );
const resumen = () => screen.getByRole("region", { name: "Resumen del pronóstico" }).textContent;

describe("the forecast screen", () => {
  it.each([
    ["nothing to come: it lasts the 30 days shown", [], "Te alcanza hasta el 01/02"],
    ["until the next income", [QUINCENA], "Te alcanza hasta el 15/01"],
    [
      "the account that falls short first",
      [CONDOMINIO, QUINCENA],
      "Pago Móvil se queda corto el 12/01: faltan Bs 1.200",
    ],
  ] as [string, MovFuturo[], string][])("%s", (_c, futuros, frase) => {
    pantalla(futuros);
    expect(resumen()).toContain(frase);
  });

  it("says when there is no income ahead, and how Bs to come are valued", () => {
    pantalla([CONDOMINIO]);
    expect(resumen()).toContain("No hay ingresos por venir: se muestran los próximos 30 días.");
    expect(
      screen.getByText(/Los montos en Bs por venir se valoran a la tasa de hoy \(Bs 100,00 por \$1\)/),
    ).toBeTruthy();
  });

  it("a longer horizon looks further, and each account's row names its shortfall", () => {
    pantalla([
      CONDOMINIO,
      QUINCENA,
      { ...CONDOMINIO, fecha: "2027-02-20", cuenta: "efectivo", cur: "USD", monto: 150 },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "60 días" }));
    expect(screen.getByRole("button", { name: "60 días" }).getAttribute("aria-pressed")).toBe("true");
    expect(resumen()).toContain("El 03/03/2027 tendrías $618,00 (= Bs 61.800,00) en total.");
    const filas = within(screen.getByRole("region", { name: "Por cuenta" })).getAllByRole("row");
    const fila = (nombre: string) => filas.find((f) => f.textContent!.includes(nombre))!.textContent;
    expect(fila("Pago Móvil")).toContain("Se queda corto el 12/01: faltan Bs 1.200");
    expect(fila("Efectivo $")).toContain("Se queda corto el 20/02: faltan $50");
    expect(fila("Zelle")).not.toContain("corto");
  });

  it("the envelopes' remainder counts in the total and says so", () => {
    pantalla([], 1000);
    expect(resumen()).toContain("Tu dinero se queda corto");
    expect(screen.getByText(/Lo que queda en tus sobres este mes \(\$1\.000,00\) cuenta en el total/)).toBeTruthy();
  });
});

describe("the dashboard's card", () => {
  it("says the first shortfall and opens the forecast", () => {
    const abrir = vi.fn();
    render(
      <TarjetaPronostico
        saldos={SALDOS}
        tasa={100}
        futuros={[CONDOMINIO]}
        sobresRestantes={0}
        abrir={abrir}
        hoy={HOY}
      />,
    );
    const card = screen.getByRole("button", { name: /¿Me alcanza\?/ });
    expect(card.textContent).toContain("Pago Móvil se queda corto el 12/01: faltan Bs 1.200");
    fireEvent.keyDown(card, { key: "Enter" });
    expect(abrir).toHaveBeenCalledTimes(1);
  });
});
