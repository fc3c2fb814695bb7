// The rate history in Settings and the month switcher of the dashboard and the envelopes, in both
// themes and both layouts, axe-clean, with screenshots into build/test-shots/ for a look by eye.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2026, 11, 16, 10, 0);
const noon = (m: number, d: number) => new Date(2026, m, d, 12).getTime();
const TASAS = [
  { fecha: "2026-11-02", tasa: 36 },
  { fecha: "2026-11-20", tasa: 40 },
  { fecha: "2026-12-01", tasa: 60 },
  { fecha: "2026-12-16", tasa: 92.47 },
];
const mov = (id: number, ts: number, c: Record<string, unknown>) => ({
  id,
  tipo: "gasto",
  cat: "comida",
  desc: "Mercado",
  cur: "BS",
  cuenta: "pm",
  fecha: "",
  ts,
  ...c,
});
const MOVS = [
  mov(3, noon(11, 10), { desc: "Pan", monto: 600 }), // 600 / 60 = $10 this month
  mov(2, noon(10, 21), { desc: "Mercado", monto: 3600, tasa: 36, tasaPropia: true }), // its own rate: $100
  mov(1, noon(10, 5), { tipo: "ingreso", cat: "sueldo", desc: "Sueldo", monto: 200, cur: "USD", cuenta: "zelle" }),
];
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "92.47",
  kivoFin_tasas: JSON.stringify(TASAS),
  kivoFin_movs: JSON.stringify(MOVS),
});

const texto = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("rate history and past months", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: STORE(tema),
        prepare: (p) => p.clock.setFixedTime(AHORA),
      });
      // The dashboard: today's rate in its line, this month's figures, then November by click and key.
      await expect.poll(() => texto(page)).toContain("Tasa BCV: Bs 92,47");
      expect(await texto(page)).toContain("diciembre 2026");
      expect(await texto(page)).toContain("entró $0,00 · salió $10,00");
      await page.getByRole("button", { name: "Mes anterior" }).click();
      await expect.poll(() => texto(page)).toContain("noviembre 2026");
      expect(await texto(page)).toContain("entró $200,00 · salió $100,00");
      expect(await texto(page)).toContain("Tasa BCV: Bs 92,47");
      await page.keyboard.press("ArrowLeft");
      await expect.poll(() => texto(page)).toContain("octubre 2026");
      await page.keyboard.press("ArrowRight");
      await expect.poll(() => texto(page)).toContain("noviembre 2026");
      expect(await axe(page), `home ${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `mes-pasado-${tema}-${disposicion}.png`), fullPage: true });

      // The envelopes show the same month.
      await page.getByRole("button", { name: "Sobres", exact: true }).click();
      await expect.poll(() => texto(page)).toContain("noviembre 2026");
      expect(await texto(page)).toContain("Gastado $100,00");
      await page.getByRole("button", { name: "Mes siguiente" }).click();
      await expect.poll(() => texto(page)).toContain("diciembre 2026");
      expect(await page.getByRole("button", { name: "Mes siguiente" }).getAttribute("aria-disabled")).toBe("true");
      expect(await axe(page), `sobres ${tema} ${disposicion}`).toEqual([]);

      // Settings: the history newest first, a refused rate, a typed earlier day, and its undo.
      await page.getByRole("button", { name: "Ajustes", exact: true }).click();
      const filas = page.getByRole("list", { name: "📈 Historial de la tasa" }).getByRole("listitem");
      await expect.poll(() => filas.count()).toBe(4);
      expect((await filas.first().innerText()).replace(/\s+/g, " ")).toMatch(/^16\/12\/2026 Bs 92,47 \+54,12 %/);
      await page.getByLabel("Día", { exact: true }).fill("10/12/2026");
      await page.getByLabel("Tasa (Bs por $)").fill("abc");
      await page.getByRole("button", { name: "Guardar tasa del día" }).click();
      expect(await page.getByRole("alert").innerText()).toBe("Escribe una tasa mayor que 0, por ejemplo 36,50.");
      await page.getByLabel("Tasa (Bs por $)").fill("70,5");
      await page.keyboard.press("Enter");
      await expect.poll(() => filas.count()).toBe(5);
      await expect.poll(async () => JSON.parse((await tienda(page)).kivoFin_tasas).length).toBe(5);
      await page.getByRole("button", { name: "Deshacer" }).click();
      await expect.poll(() => filas.count()).toBe(4);
      await page.getByRole("button", { name: "Pegar o importar" }).click();
      await page.getByLabel("Días y tasas para importar").fill("01/12/2026\t61\n03/12/2026\t62,5\n20/12/2026\t99");
      await expect.poll(() => texto(page)).toContain("Se agrega 1 día · se reemplaza 1 día · se rechaza 1 línea");
      expect(await axe(page), `ajustes ${tema} ${disposicion}`).toEqual([]);
      const historial = page.getByRole("heading", { name: "📈 Historial de la tasa" }).locator("..");
      await historial.screenshot({ path: join(SHOTS, `historial-tasas-${tema}-${disposicion}.png`) });
      await page.getByRole("button", { name: "Importar 2 tasas" }).click();
      await expect.poll(() => filas.count()).toBe(5);
    });
  }

  test("a CSV file chosen fills the import, and a refused list imports nothing", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    await page.getByRole("button", { name: "Pegar o importar" }).click();
    // In a plain browser the file is chosen as "Importar CSV" chooses one (with the desktop host, its dialog).
    const eleccion = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Elegir archivo CSV" }).click();
    await (
      await eleccion
    ).setFiles({
      name: "tasas.csv",
      mimeType: "text/csv",
      buffer: Buffer.from('fecha;tasa\r\n"04/12/2026";"63,25"\r\n05/12/2026;abc\r\n'),
    });
    await expect.poll(() => texto(page)).toContain("Se agrega 1 día · se reemplazan 0 días · se rechaza 1 línea");
    expect(await texto(page)).toContain("Línea 3 («05/12/2026;abc»): Escribe una tasa mayor que 0, por ejemplo 36,50.");
    await page.getByLabel("Días y tasas para importar").fill("ayer;5\n17/12/2026;5");
    await expect.poll(() => texto(page)).toContain("se rechazan 2 líneas");
    expect(await page.getByRole("button", { name: "Importar 0 tasas" }).isDisabled()).toBe(true);
    expect(JSON.parse((await tienda(page)).kivoFin_tasas)).toEqual(TASAS);
  });
});
