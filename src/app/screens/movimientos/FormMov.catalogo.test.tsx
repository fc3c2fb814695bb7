// The movement form under the household's own catalogue: what it offers for a new movement and for
// one being corrected that names a hidden account or category.
import React from "react";
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Movimiento } from "../../core/catalog";
import { catalogoDe } from "../../core/catalogo";
import { CatalogoContexto } from "../../ui/catalogo";
import { FormMov } from "./FormMov";
import { formDe, formInicial } from "./campos";

const CATALOGO = catalogoDe({
  cuentas: [
    { key: "efectivo", name: "Efectivo $", icon: "💵", cur: "USD", tipo: "efectivo", oculta: true },
    { key: "c1", name: "Banesco", icon: "🏦", cur: "BS", tipo: "banco" },
  ],
  categorias: [
    { key: "comida", tipo: "gasto", label: "Comida y mercado", icon: "🛒", color: "#F5A623", oculta: true },
    { key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#0984E3" },
  ],
});

const enComida: Movimiento = {
  id: 1,
  tipo: "gasto",
  cat: "comida",
  desc: "Pan",
  monto: 2,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "2 ene",
  ts: new Date(2027, 0, 2, 9).getTime(),
};

function dibujar(original: Movimiento | null) {
  const form = original ? formDe(original, CATALOGO) : formInicial(new Date(2027, 0, 2), CATALOGO);
  render(
    <CatalogoContexto.Provider value={CATALOGO}>
      <FormMov form={form} setForm={() => {}} tasa={50} original={original} guardar={() => {}} />
    </CatalogoContexto.Provider>,
  );
  const cuentas = within(screen.getByRole("combobox", { name: "Cuenta" }))
    .getAllByRole("option")
    .map((o) => o.textContent);
  const categorias = screen
    .getAllByRole("button")
    .map((b) => b.textContent ?? "")
    .filter((t) => /Comida|Colegio|Salud/.test(t));
  return { cuentas, categorias, cuenta: (screen.getByRole("combobox", { name: "Cuenta" }) as HTMLSelectElement).value };
}

afterEach(cleanup);

describe("the movement form with the household's own accounts and categories", () => {
  it.each<[string, Movimiento | null, (r: ReturnType<typeof dibujar>) => void]>([
    [
      "a new movement: hidden ones are not offered, added ones are, and it starts on one in view",
      null,
      (r) => {
        expect(r.cuentas).toEqual([
          "🏦 Zelle ($)",
          "🪙 Binance USDT ($)",
          "📱 Pago Móvil (Bs)",
          "🏛️ Cuenta en Bs (Bs)",
          "🏦 Banesco (Bs)",
        ]);
        expect(r.cuenta).toBe("zelle");
        expect(r.categorias).toEqual(["💊 Salud", "🎒 Colegio"]);
      },
    ],
    [
      "a movement of a hidden account and category: both still offered, so it keeps them",
      enComida,
      (r) => {
        expect(r.cuentas).toContain("💵 Efectivo $ ($)");
        expect(r.cuenta).toBe("efectivo");
        expect(r.categorias).toEqual(["💊 Salud", "🎒 Colegio", "🛒 Comida y mercado"]);
      },
    ],
  ])("%s", (_c, original, ver) => {
    ver(dibujar(original));
  });
});
