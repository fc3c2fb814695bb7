// Screenshots of the money screens in both themes and layouts, to be looked at, into build/test-shots/.
// The check they carry: no screen is wider than the window (nothing scrolls sideways).
import { expect } from "vitest";
import { mkdirSync } from "node:fs";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

const LAYOUTS = [
  ["desktop", 1100, 720],
  ["mobile", 390, 844],
] as const;

test.for(["dark", "light"])(
  "money screens in the %s theme fit the window in both layouts",
  async (theme, { openPage }) => {
    for (const [layout, width, height] of LAYOUTS) {
      const { page } = await openPage({ width, height, store: { kivoFin_theme: JSON.stringify(theme) } });
      const anchos: Record<string, number> = {};
      for (const [id, boton] of [
        ["home", "Mi dinero"],
        ["movs", width < 860 ? "Movs" : "Movimientos"],
        ["sobres", "Sobres"],
      ]) {
        await page.getByRole("button", { name: boton, exact: true }).click();
        if (id === "movs") await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
        await page.evaluate(() => document.fonts.ready);
        anchos[id] = await page.evaluate(() => document.documentElement.scrollWidth);
        await page.screenshot({ path: `${SHOTS}${id}-${theme}-${layout}.png`, fullPage: true });
      }
      expect(anchos).toEqual({ home: width, movs: width, sobres: width });
    }
  },
);

test("large figures still fit a 390 px window", async ({ openPage }) => {
  const grande = 123456789.12;
  const store = {
    kivoFin_saldos: JSON.stringify({
      efectivo: grande,
      zelle: grande,
      binance: grande,
      pm: grande * 100,
      bsBanco: -grande,
    }),
    kivoFin_movs: JSON.stringify([
      {
        id: 1,
        tipo: "gasto",
        cat: "comida",
        desc: "Una descripción muy larga ".repeat(6),
        monto: grande,
        cur: "BS",
        cuenta: "pm",
        fecha: "1 jul",
      },
      {
        id: 2,
        tipo: "ingreso",
        cat: "sueldo",
        desc: "x",
        monto: grande * 3,
        cur: "USD",
        cuenta: "zelle",
        fecha: "1 jul",
      },
    ]),
    kivoFin_sobres: JSON.stringify([
      { id: "comida", budget: grande },
      { id: "mascotas", budget: 0.5 },
    ]),
  };
  const { page } = await openPage({ width: 390, height: 844, store });
  const anchos: Record<string, number> = {};
  for (const [id, boton] of [
    ["home", "Mi dinero"],
    ["movs", "Movs"],
    ["sobres", "Sobres"],
  ]) {
    await page.getByRole("button", { name: boton, exact: true }).click();
    await page.evaluate(() => document.fonts.ready);
    anchos[id] = await page.evaluate(() => document.documentElement.scrollWidth);
    expect(await page.locator("#root").innerText()).not.toMatch(/NaN|Infinity/);
    await page.screenshot({ path: `${SHOTS}${id}-grandes-mobile.png`, fullPage: true });
  }
  expect(anchos).toEqual({ home: 390, movs: 390, sobres: 390 });
});
