// Informes' figures as text: a month that ends in the red reads with the list's minus, never "$-…".
import React from "react";
import { render } from "@testing-library/react";
import { D_SALDOS } from "../../core/catalog";
import { Informes } from "./Informes";

it.each([
  ["dollars in the red", { ...D_SALDOS, efectivo: -900, zelle: 0, binance: 0 }, "\u2212$"],
  ["bolívares in the red", { ...D_SALDOS, pm: -90000, bsBanco: 0 }, "\u2212Bs "],
])("month-end wealth with %s keeps the minus before the currency", (_c, saldos, signo) => {
  const { container } = render(
    <Informes
      movs={[]}
      saldos={saldos}
      sobres={[]}
      tasas={[]}
      tasa={90}
      theme="dark"
      verMovs={() => {}}
      now={new Date(2027, 0, 20, 12)}
    />,
  );
  const text = container.textContent ?? "";
  expect(text).toContain(signo);
  expect(text).not.toMatch(/\$-|Bs -/);
});
