// The reports screen with thirteen months of data, in both themes and both layouts, axe-clean, with
// screenshots into build/test-shots/ for a look by eye: its charts drawn by the library loaded on
// demand, their values on hover and on keyboard focus, and a category or a month opening Movements.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2026, 11, 16, 10, 0);
const dia = (i: number, d: number) => new Date(2025, 11 + i, d, 12).getTime();
const fecha = (i: number) => {
  const f = new Date(2025, 11 + i, 1);
  return `${f.getFullYear()}-${String(f.getMonth() + 1).padStart(2, "0")}-01`;
};
// Month i of thirteen (December 2025 … December 2026): the rate rises by 5 on its first day; a salary
// in dollars, groceries in bolívares worth $(50 + i) at that day's rate, and $10 of bus fares.
const TASAS = Array.from({ length: 13 }, (_, i) => ({ fecha: fecha(i), tasa: 40 + 5 * i }));
let id = 0;
const MOVS = Array.from({ length: 13 }, (_, i) => [
  {
    id: ++id,
    tipo: "gasto",
    cat: "transporte",
    desc: `Pasajes ${i}`,
    monto: 10,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "",
    ts: dia(i, 12),
  },
  {
    id: ++id,
    tipo: "gasto",
    cat: "comida",
    desc: `Mercado ${i}`,
    monto: (40 + 5 * i) * (50 + i),
    cur: "BS",
    cuenta: "pm",
    fecha: "",
    ts: dia(i, 10),
  },
  {
    id: ++id,
    tipo: "ingreso",
    cat: "sueldo",
    desc: `Sueldo ${i}`,
    monto: 300,
    cur: "USD",
    cuenta: "zelle",
    fecha: "",
    ts: dia(i, 2),
  },
])
  .reverse()
  .flat();
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "100",
  kivoFin_tasas: JSON.stringify(TASAS),
  kivoFin_movs: JSON.stringify(MOVS),
  kivoFin_saldos: JSON.stringify({ efectivo: 500, zelle: 2000, binance: 0, pm: 50000, bsBanco: 0 }),
});

const texto = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("reports", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: STORE(tema),
        prepare: (p) => p.clock.setFixedTime(AHORA),
      });
      const pedidos: string[] = [];
      page.on("request", (r) => pedidos.push(new URL(r.url()).pathname));
      await expect.poll(() => texto(page)).toContain("Tasa BCV");
      // The chart library is not part of the start.
      expect(pedidos.filter((p) => p.includes("uplot"))).toEqual([]);

      await page.getByRole("button", { name: "Informes", exact: true }).click();
      await expect.poll(() => page.locator('[data-grafico="listo"]').count()).toBe(6);
      expect(pedidos.filter((p) => p.includes("uplot")).sort()).toEqual(["/vendor/uplot.css", "/vendor/uplot.js"]);
      const t = await texto(page);
      expect(t).toContain("Cada movimiento en bolívares valorado a la tasa de su día");
      // December: groceries $62 beside November's $61 and the average of Sep–Nov, $60.
      const fila = page.getByRole("row", { name: /Comida y mercado/ });
      expect((await fila.innerText()).replace(/\s+/g, " ")).toBe("🛒 Comida y mercado $62,00 $61,00 $60,00");
      expect(t).toContain("Balance de diciembre 2026: +$228,00");
      expect(t).toContain("Cambió +150,00% en estos meses (de Bs 40,00 a Bs 100,00 por $)");
      // The same figures as tables for screen readers.
      const flujo = page.getByRole("table", { name: "Ingresos, gastos y balance por mes" });
      expect(await flujo.getByRole("row").count()).toBe(14);
      expect((await flujo.getByRole("row").nth(1).innerText()).replace(/\s+/g, " ")).toBe(
        "diciembre 2025 $300,00 $60,00 +$240,00",
      );

      // Values on keyboard focus and on hover.
      const grafico = page.getByRole("group", { name: /^Ingresos y gastos por mes/ });
      const lectura = grafico.locator("xpath=preceding-sibling::p[1]");
      await grafico.focus();
      await expect.poll(() => lectura.innerText()).toContain("diciembre 2026: Ingresos $300,00 · Gastos $72,00");
      await page.keyboard.press("ArrowLeft");
      await expect.poll(() => lectura.innerText()).toContain("noviembre 2026: Ingresos $300,00 · Gastos $71,00");
      const caja = await grafico.locator(".u-over").boundingBox();
      if (!caja) throw new Error("no chart");
      await page.mouse.move(caja.x + caja.width / 2, caja.y + caja.height / 2);
      await page.mouse.move(caja.x + 4, caja.y + caja.height / 2, { steps: 4 });
      await expect.poll(() => lectura.innerText()).toContain("diciembre 2025:");

      expect(await axe(page), `informes ${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `informes-${tema}-${disposicion}.png`), fullPage: true });

      // Everything at today's rate: December's groceries were bought at 100 already, November's at 95.
      await page.getByLabel("Ver todo a la tasa de hoy").check();
      await expect.poll(() => texto(page)).toContain("Todo en bolívares valorado a la tasa de hoy (Bs 100,00 por $)");
      expect((await fila.innerText()).replace(/\s+/g, " ")).toContain("$62,00 $57,95");

      // A category opens Movements filtered to it and to the month.
      await page.getByRole("button", { name: /Comida y mercado/ }).click();
      await expect.poll(() => texto(page)).toContain("Mercado 12");
      const lista = await texto(page);
      expect(lista).not.toContain("Mercado 11");
      expect(lista).not.toContain("Pasajes 12");
    });
  }

  test("exports the month and the filtered list as spreadsheet files (a download in a plain browser)", async ({
    openPage,
  }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: "Informes", exact: true }).click();
    await page.getByRole("button", { name: "Mes anterior" }).click();
    const descarga = page.waitForEvent("download");
    await page.getByRole("button", { name: "Exportar CSV" }).click();
    const d = await descarga;
    expect(d.suggestedFilename()).toBe("movimientos-noviembre-2026.csv");
    const bytes = readFileSync((await d.path())!);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(bytes.toString("utf8").slice(1).split("\r\n")).toEqual([
      "fecha;tipo;categoría;descripción;cuenta;moneda;monto;tasa;monto en $;tasa propia;cuenta destino;moneda destino;monto destino;precio en $",
      "12/11/2026;Gasto;Transporte;Pasajes 11;Efectivo $;$;10;;10;;;;;",
      "10/11/2026;Gasto;Comida y mercado;Mercado 11;Pago Móvil;Bs;5795;95;61;;;;;",
      "02/11/2026;Ingreso;Sueldo / quincena;Sueldo 11;Zelle;$;300;;300;;;;;",
      "",
    ]);
    await expect.poll(() => texto(page)).toContain("Archivo CSV guardado ✓");

    // Movements with a category chosen: only what the list shows.
    await page.getByRole("button", { name: /Transporte/ }).click();
    await expect.poll(() => texto(page)).toContain("Pasajes 11");
    const otra = page.waitForEvent("download");
    await page.getByRole("button", { name: "Exportar CSV" }).click();
    const f = await otra;
    expect(f.suggestedFilename()).toBe("movimientos-filtrados.csv");
    const lineas = readFileSync((await f.path())!, "utf8").split("\r\n");
    expect(lineas.slice(1, -1)).toEqual(["12/11/2026;Gasto;Transporte;Pasajes 11;Efectivo $;$;10;;10;;;;;"]);
  });

  test("a month opens Movements with that month", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: "Informes", exact: true }).click();
    await page.getByRole("button", { name: "Mes anterior" }).click();
    await expect.poll(() => texto(page)).toContain("Gastos por categoría · noviembre 2026");
    const grafico = page.getByRole("group", { name: /^Ingresos y gastos por mes/ });
    await expect.poll(() => page.locator('[data-grafico="listo"]').count()).toBe(6);
    await grafico.focus();
    // The first of the thirteen is November 2025, a month with nothing: one step on is December.
    await page.keyboard.press("Home");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    await expect.poll(() => texto(page)).toContain("Sueldo 0");
    expect(await texto(page)).not.toContain("Sueldo 11");
  });
});

describe("keyboard", () => {
  test("shortcuts go to screens, open and close the form, and list themselves; none fires while typing", async ({
    openPage,
  }) => {
    const { page } = await openPage({ store: STORE("light"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await expect.poll(() => texto(page)).toContain("Tasa BCV");
    await page.keyboard.press("Control+3");
    await expect.poll(() => texto(page)).toContain("Dónde se fue el dinero");
    await page.keyboard.press("Control+n");
    await expect.poll(() => page.getByRole("button", { name: "✕ Cancelar" }).count()).toBe(1);
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("button", { name: "＋ Anotar movimiento" }).count()).toBe(1);
    await page.keyboard.press("Control+1");
    await expect.poll(() => texto(page)).toContain("Tasa BCV");
    await page.keyboard.press("Control+f");
    await expect
      .poll(() => page.evaluate(() => (document.activeElement as HTMLInputElement | null)?.type))
      .toBe("search");
    // "?" in the search field is typed, not a shortcut.
    await page.keyboard.type("¿qué?");
    expect(await page.getByRole("dialog").count()).toBe(0);
    expect(await page.locator('input[type="search"]').inputValue()).toBe("¿qué?");
    await page.keyboard.press("F1");
    await expect.poll(() => page.getByRole("dialog", { name: "Atajos de teclado" }).count()).toBe(1);
    expect(await axe(page), "atajos").toEqual([]);
    await page.keyboard.press("Escape");
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
  });
});
