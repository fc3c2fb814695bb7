// One rounding rule for every figure: half-céntimo figures read the same on the dashboard, in
// Informes, in the CSV file and on the printed month (half away from zero on the decimal value).
import React from "react";
import { cleanup, render } from "@testing-library/react";
import type { Movimiento, Saldos } from "../../src/app/core/catalog";
import { csvMovimientos } from "../../src/app/core/csv";
import { alDolar, tasaEn } from "../../src/app/core/tasas";
import { Home } from "../../src/app/screens/inicio/Home";
import { Informes } from "../../src/app/screens/informes/Informes";
import { Impreso } from "../../src/app/screens/informes/Impreso";

const AHORA = new Date(2026, 11, 16, 10);
const TASA = 92.85;
const gasto = (id: number, monto: number, cur = "USD", cuenta = "efectivo"): Movimiento => ({
  id,
  tipo: "gasto",
  cat: "comida",
  desc: `Gasto ${id}`,
  monto,
  cur,
  cuenta,
  fecha: "",
  ts: new Date(2026, 11, 10 + id, 12).getTime(),
});
const SALDOS: Saldos = { efectivo: 1324.5, zelle: 0, binance: 0, pm: 29623.75, bsBanco: 0 };

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(AHORA);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const texto = (el: Element | null) => (el?.textContent ?? "").replace(/\s+/g, " ");

describe("half-céntimo figures on every path", () => {
  // [the figure as stored, what every path writes]: the binary float lies below the half in the
  // first, above it in none, on it in the third.
  it.each<[string, Movimiento[], RegExp]>([
    ["1,005 (binary 1.00499…)", [gasto(1, 1.005)], /1,01/],
    ["2,675 (binary 2.67499…)", [gasto(1, 2.675)], /2,68/],
    ["0,125 (exactly a half)", [gasto(1, 0.125)], /0,13/],
    ["45,35 with an earlier version's noise", [gasto(1, 45.35000000000001)], /45,35/],
  ])("dollars %s", (_c, movs, cifra) => {
    const valor = alDolar([], TASA, AHORA);
    // The dashboard's month spending.
    const home = render(
      <Home saldos={SALDOS} tasa={TASA} movs={movs} sobresCalc={[]} metas={[]} valor={valor} go={() => {}} />,
    );
    expect(texto(home.container)).toMatch(new RegExp("salió \\$" + cifra.source));
    home.unmount();
    // Informes: the month's spending.
    const inf = render(
      <Informes
        movs={movs}
        saldos={SALDOS}
        sobres={[]}
        tasas={[]}
        tasa={TASA}
        theme="dark"
        verMovs={() => {}}
        now={AHORA}
      />,
    );
    expect(texto(inf.container)).toMatch(new RegExp("\\$" + cifra.source));
    inf.unmount();
    // The CSV: the amount and its dollars.
    const csv = csvMovimientos(movs, valor, tasaEn([]), TASA).split("\r\n")[1].split(";");
    expect([csv[6], csv[8]]).toEqual([cifra.source, cifra.source]);
    // The printed month's list of movements.
    render(
      <Impreso
        movs={movs}
        saldos={SALDOS}
        sobres={[]}
        tasas={[]}
        tasa={TASA}
        vista={{ mes: { y: 2026, m: 11 }, aTasaDeHoy: false }}
        valor={valor}
        terminar={() => {}}
        imprimir={() => new Promise(() => {})}
        now={AHORA}
      />,
    );
    expect(texto(document.getElementById("impreso"))).toContain(
      `Efectivo $\u2212$${cifra.source}\u2212$${cifra.source}`,
    );
  });

  it("writes everything held in bolívares the same on the dashboard, in Informes and in print", () => {
    // 1.324,50 × 92,85 + 29.623,75 = 152.603,575: "152.603,58" everywhere.
    const valor = alDolar([], TASA, AHORA);
    const home = render(
      <Home saldos={SALDOS} tasa={TASA} movs={[]} sobresCalc={[]} metas={[]} valor={valor} go={() => {}} />,
    );
    expect(texto(home.container)).toContain("= Bs 152.603,58");
    home.unmount();
    const inf = render(
      <Informes
        movs={[]}
        saldos={SALDOS}
        sobres={[]}
        tasas={[]}
        tasa={TASA}
        theme="dark"
        verMovs={() => {}}
        now={AHORA}
      />,
    );
    expect(texto(inf.container)).toContain("Bs 152.603,58");
    expect(texto(inf.container)).not.toContain("152.603,57");
    inf.unmount();
    render(
      <Impreso
        movs={[]}
        saldos={SALDOS}
        sobres={[]}
        tasas={[]}
        tasa={TASA}
        vista={{ mes: { y: 2026, m: 11 }, aTasaDeHoy: false }}
        valor={valor}
        terminar={() => {}}
        imprimir={() => new Promise(() => {})}
        now={AHORA}
      />,
    );
    expect(texto(document.getElementById("impreso"))).toContain("Bs 152.603,58");
  });
});
