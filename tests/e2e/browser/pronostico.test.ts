// A bill priced in dollars paid from a bolívar account, and "¿Me alcanza?", in the browser: both
// themes and layouts, nothing wider than the window, axe clean, screenshots into build/test-shots/.
import { mkdirSync } from "node:fs";
import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { SHOTS, test } from "./harness";
import { axe } from "./axe";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const LAYOUTS = [
  ["desktop", 1100, 720],
  ["mobile", 390, 844],
] as const;

// Pago Móvil already below zero and envelopes with more left than the money: both shortfalls show.
const store = (theme: string) => ({
  kivoFin_theme: JSON.stringify(theme),
  kivoFin_tasa: JSON.stringify(86.75),
  kivoFin_saldos: JSON.stringify({ efectivo: 120, zelle: 260, binance: 85, pm: -1200, bsBanco: 1850 }),
  kivoFin_sobres: JSON.stringify([
    { id: "comida", budget: 600 },
    { id: "servicios", budget: 45 },
  ]),
});

const ancho = (page: Page) => page.evaluate(() => document.documentElement.scrollWidth);

describe("priced in dollars, paid in bolívares", () => {
  test.for(LAYOUTS)(
    "the condominio priced in dollars from Pago Móvil, %s",
    async ([layout, width, height], { openPage }) => {
      const { page } = await openPage({ width, height, store: store("dark") });
      await page.getByRole("button", { name: width < 860 ? "Movs" : "Movimientos", exact: true }).click();
      await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
      await page.getByRole("button", { name: "💡 Servicios y casa", exact: true }).click();
      await page.getByLabel("Descripción").fill("Condominio");
      await page.getByLabel("Cuenta").selectOption("pm");
      await page.getByRole("button", { name: "Precio en $" }).click();
      await page.getByLabel("Precio en $").fill("45");
      await expect.poll(() => page.getByText("= Bs 3.903,75 a la tasa de hoy (Bs 86,75)").count()).toBe(1);
      expect(await axe(page)).toEqual([]);
      await page.screenshot({ path: `${SHOTS}precio-en-dolares-${layout}.png`, fullPage: true });
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      const fila = page.getByRole("button", { name: /Condominio/ });
      expect((await fila.innerText()).replace(/\s+/g, " ")).toContain("−Bs 3.903,75 · $45,00 a 86,75");
      const [m] = JSON.parse((await tienda(page)).kivoFin_movs);
      expect(m).toMatchObject({
        monto: 3903.75,
        cur: "BS",
        cuenta: "pm",
        tasa: 86.75,
        tasaPropia: true,
        precioUSD: 45,
      });
      expect(await ancho(page)).toBe(width);
      await fila.scrollIntoViewIfNeeded();
      await page.screenshot({ path: `${SHOTS}precio-lista-${layout}.png` });
    },
  );
});

describe("¿Me alcanza?", () => {
  test.for(["dark", "light"])(
    "the card and the forecast in the %s theme, both layouts",
    async (theme, { openPage }) => {
      for (const [layout, width, height] of LAYOUTS) {
        const { page } = await openPage({ width, height, store: store(theme) });
        const card = page.getByRole("button", { name: /¿Me alcanza\?/ });
        expect(await card.innerText()).toContain("Pago Móvil se queda corto el");
        expect(await axe(page)).toEqual([]);
        await card.click();
        await expect.poll(() => page.locator("[data-grafico]").getAttribute("data-grafico")).toBe("listo");
        const resumen = (await page.getByRole("region", { name: "Resumen del pronóstico" }).innerText()).replace(
          /\s+/g,
          " ",
        );
        expect(resumen).toMatch(/Pago Móvil se queda corto el \d\d\/\d\d: faltan Bs 1\.200/);
        expect(resumen).toMatch(/Tu dinero se queda corto el \d\d\/\d\d: faltan \$/);
        expect(await page.locator("#root").innerText()).not.toMatch(/NaN|Infinity/);
        await page.getByRole("button", { name: "90 días" }).click();
        await page.evaluate(() => document.fonts.ready);
        expect(await ancho(page)).toBe(width);
        expect(await axe(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}pronostico-${theme}-${layout}.png`, fullPage: true });
        await page.getByRole("button", { name: "‹ Mi dinero" }).click();
        await page.screenshot({ path: `${SHOTS}home-pronostico-${theme}-${layout}.png` });
      }
    },
  );
});
