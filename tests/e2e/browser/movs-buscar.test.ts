// The month-grouped list, the search and the filters of the Movements screen in Chromium: both themes,
// both layouts (a 380 px phone), axe clean, with screenshots into build/test-shots/ to look at.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

const dia = (m: number, d: number) => new Date(2026, m - 1, d, 12).getTime();
let id = 0;
const mov = (desc: string, tipo: string, cat: string, monto: number, cuenta: string, ts: number) => ({
  id: ++id,
  tipo,
  cat,
  desc,
  monto,
  cur: cuenta === "pm" || cuenta === "bsBanco" ? "BS" : "USD",
  cuenta,
  fecha: new Date(ts).getDate() + " " + ["oct", "nov", "dic"][new Date(ts).getMonth() - 9],
  ts,
});
const HOGAR = [
  mov("Café y cachitos", "gasto", "antojos", 3.5, "efectivo", dia(12, 10)),
  mov("Mercado del mes", "gasto", "comida", 4200, "pm", dia(12, 6)),
  mov("Quincena", "ingreso", "sueldo", 250, "zelle", dia(12, 1)),
  mov("Plomero", "gasto", "servicios", 1234.56, "bsBanco", dia(11, 20)),
  mov("Cafetería del centro", "gasto", "antojos", 36.5, "pm", dia(11, 12)),
  mov("Remesa de mi tía", "ingreso", "remesa", 60, "binance", dia(11, 3)),
  mov("Farmacia", "gasto", "salud", 18, "efectivo", dia(10, 28)),
];

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "phone", 380, 800],
  ["light", "phone", 380, 800],
] as const;

const descripciones = (page: Page) =>
  page
    .locator("[data-lista-movs] li")
    .evaluateAll((lis) => lis.map((li) => li.querySelector("span span")?.textContent));

describe("searching the movements", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}: months, search, filters, totals`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: { kivoFin_theme: JSON.stringify(tema), kivoFin_movs: JSON.stringify(HOGAR), kivoFin_tasa: "40" },
      });
      await page.getByRole("button", { name: width < 860 ? "Movs" : "Movimientos", exact: true }).click();
      await expect
        .poll(() => page.getByRole("heading", { level: 2 }).allInnerTexts())
        .toEqual(["diciembre 2026", "noviembre 2026", "octubre 2026"]);
      const diciembre = page.locator("[data-lista-movs] > div").first();
      expect((await diciembre.innerText()).replace(/\s+/g, " ")).toContain(
        "diciembre 2026 ＋$141,50 entró $250,00 · salió $108,50 en Bs: entró Bs 0,00 · salió Bs 4.200,00 · −Bs 4.200,00",
      );
      await page.evaluate(() => document.fonts.ready);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(width);
      // Screenshots of the viewport only: a full-page capture resizes the view while the test goes on.
      await page.screenshot({ path: join(SHOTS, `movs-meses-${tema}-${disposicion}.png`) });

      // Ctrl+F, then an accent left out.
      await page.locator("h1").click();
      await page.keyboard.press("Control+f");
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Buscar");
      await page.keyboard.type("cafe");
      await expect.poll(() => descripciones(page)).toEqual(["Café y cachitos", "Cafetería del centro"]);
      const resumen = page.getByRole("search");
      expect((await resumen.innerText()).replace(/\s+/g, " ")).toContain(
        "2 movimientos −$4,41 entró $0,00 · salió $4,41 en Bs: entró Bs 0,00 · salió Bs 36,50 · −Bs 36,50",
      );

      // A filter on top of the search, with the panel open, checked by axe.
      await page.getByRole("button", { name: "Filtros", exact: true }).click();
      await page.getByLabel("Moneda").selectOption("BS");
      await expect.poll(() => descripciones(page)).toEqual(["Cafetería del centro"]);
      expect(await page.getByRole("button", { name: "Filtros (1)" }).count()).toBe(1);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(width);
      expect(await axe(page), `${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `movs-filtro-${tema}-${disposicion}.png`) });

      // An amount typed the es-VE way, then Esc twice: the text, then the filters.
      await page.getByLabel("Moneda").selectOption("");
      await page.getByRole("searchbox", { name: "Buscar" }).fill("1.234,56");
      await expect.poll(() => descripciones(page)).toEqual(["Plomero"]);
      await page.getByRole("searchbox", { name: "Buscar" }).press("Escape");
      await expect.poll(() => descripciones(page)).toHaveLength(7);
      await page.getByLabel("Tipo").selectOption("ingreso");
      await expect.poll(() => descripciones(page)).toEqual(["Quincena", "Remesa de mi tía"]);
      await page.getByRole("button", { name: "Quitar búsqueda y filtros" }).click();
      await expect.poll(() => descripciones(page)).toHaveLength(7);
      expect(await page.getByLabel("Tipo").inputValue()).toBe("");
    });
  }

  for (const width of [380, 1100])
    test(`at ${width} px every filter list shows its longest choice whole`, async ({ openPage }) => {
      const { page } = await openPage({ width, height: 800 });
      await page.getByRole("button", { name: width < 860 ? "Movs" : "Movimientos", exact: true }).click();
      await page.getByRole("button", { name: "Filtros", exact: true }).click();
      await page.evaluate(() => document.fonts.ready);
      // Per list: the widest choice as its font draws it, and the room the closed list gives it (its
      // width less the padding and the arrow).
      const medidas = await page.locator("#kivo-filtros-movs select").evaluateAll((selects) =>
        selects.map((el) => {
          const s = el as HTMLSelectElement;
          const css = getComputedStyle(s);
          const ctx = document.createElement("canvas").getContext("2d")!;
          ctx.font = `${css.fontWeight} ${css.fontSize} ${css.fontFamily}`;
          const texto = Math.max(...[...s.options].map((o) => ctx.measureText(o.text).width));
          const sitio = s.clientWidth - parseFloat(css.paddingLeft) - parseFloat(css.paddingRight) - 20;
          return { lista: s.labels[0]?.firstChild?.textContent, texto: Math.ceil(texto), sitio: Math.floor(sitio) };
        }),
      );
      expect(medidas).toHaveLength(4);
      for (const m of medidas) expect(m.texto, JSON.stringify(m)).toBeLessThanOrEqual(m.sitio);
    });
});
