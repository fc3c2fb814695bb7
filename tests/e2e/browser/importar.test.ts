// "Importar CSV" in a plain browser (a file input gives the file): the preview of a small file with
// one bad row and one likely duplicate, in both themes and both layouts, axe-clean, with screenshots
// into build/test-shots/ for a look by eye; the parser is loaded only when a file is read.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2026, 11, 16, 10, 0);
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "100",
  kivoFin_movs: JSON.stringify([
    {
      id: 1,
      tipo: "gasto",
      cat: "comida",
      desc: "Panadería",
      monto: 2.5,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "14 dic",
      ts: new Date(2026, 11, 14, 8, 0).getTime(),
    },
  ]),
  kivoFin_saldos: JSON.stringify({ efectivo: 100, zelle: 500, binance: 0, pm: 10000, bsBanco: 0 }),
});
// A spreadsheet set to Spanish: BOM, ";" and decimal commas; an export of another program's headings.
export const ARCHIVO =
  "\uFEFFFecha;Concepto;Monto;Moneda;Cuenta;Categoría\r\n" +
  "15/12/2026;Mercado de la semana;-1.234,56;Bs;Pago Móvil;Comida y mercado\r\n" +
  "2026-12-13;Pasaje en autobús;-3,50;$;Efectivo $;Transporte\r\n" +
  "14/12/2026;Panadería;-2,50;$;Efectivo $;\r\n" +
  "12/12/2026;Farmacia;-abc;$;Efectivo $;Salud\r\n" +
  "01/12/2026;Quincena;300;$;Zelle;Sueldo / quincena\r\n";

const texto = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");

async function elegir(page: Page, contenido: string | Buffer) {
  const eleccion = page.waitForEvent("filechooser");
  await page.getByRole("button", { name: "Importar CSV" }).click();
  await (
    await eleccion
  ).setFiles({ name: "banco.csv", mimeType: "text/csv", buffer: Buffer.from(contenido as string) });
}

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("importing a spreadsheet", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`the preview, ${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: STORE(tema),
        prepare: (p) => p.clock.setFixedTime(AHORA),
      });
      const pedidos: string[] = [];
      page.on("request", (r) => pedidos.push(new URL(r.url()).pathname));
      await page.getByRole("button", { name: /^(Movimientos|Movs)$/ }).click();
      expect(pedidos.filter((p) => p.includes("papaparse"))).toEqual([]);
      await elegir(page, ARCHIVO);
      await expect
        .poll(() => texto(page))
        .toContain("5 filas: 3 para importar · 1 con problemas · 1 posible duplicado");
      expect(pedidos.filter((p) => p.includes("papaparse"))).toEqual(["/vendor/papaparse.js"]);

      // The columns as guessed from the heading.
      const columnas = page.getByRole("group", { name: "Columnas del archivo" });
      for (const [campo, columna] of [
        ["Fecha", "Fecha"],
        ["Descripción", "Concepto"],
        ["Monto", "Monto"],
        ["Cuenta", "Cuenta"],
        ["Tipo", "— ninguna —"],
      ]) {
        const elegida = columnas.getByLabel(campo, { exact: true });
        expect(await elegida.evaluate((s: HTMLSelectElement) => s.selectedOptions[0].text), campo).toBe(columna);
      }
      const fila = (n: number) => page.getByRole("listitem").filter({ has: page.getByLabel(`Importar la línea ${n}`) });
      expect((await fila(2).innerText()).replace(/\s+/g, " ")).toBe(
        "✓ 15/12/2026 · Mercado de la semana Línea 2 · Pago Móvil · Gasto · Comida y mercado −Bs 1.234,56",
      );
      expect(await fila(4).innerText()).toContain("Posible duplicado");
      expect(await fila(5).innerText()).toContain("No se entiende el monto «-abc».");
      expect(await fila(6).innerText()).toContain("\uFF0B$300,00");
      expect(await page.getByLabel("Importar la línea 4").isChecked()).toBe(false);
      expect(await page.getByLabel("Importar la línea 5").isDisabled()).toBe(true);
      expect(await page.getByRole("button", { name: "Importar 3 movimientos" }).isEnabled()).toBe(true);

      expect(await axe(page), `importar ${tema} ${disposicion}`).toEqual([]);
      await page.getByRole("heading", { name: /Importar CSV/ }).scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(SHOTS, `importar-${tema}-${disposicion}.png`), fullPage: true });
    });
  }

  test("imports the chosen rows as one change and one undo takes them all back; the mapping is remembered", async ({
    openPage,
  }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: /^(Movimientos|Movs)$/ }).click();
    await elegir(page, "Día;Qué;Cuánto\n15/12/2026;Café;2,00\n14/12/2026;Té;1,50\n");
    await expect.poll(() => texto(page)).toContain("Elige qué columna tiene la fecha");
    const columnas = page.getByRole("group", { name: "Columnas del archivo" });
    await columnas.getByLabel("Fecha", { exact: true }).selectOption({ label: "Día" });
    await columnas.getByLabel("Descripción", { exact: true }).selectOption({ label: "Qué" });
    await columnas.getByLabel("Monto", { exact: true }).selectOption({ label: "Cuánto" });
    await columnas.getByLabel("Cuenta si no dice").selectOption({ label: "Zelle" });
    await expect.poll(() => texto(page)).toContain("2 filas: 2 para importar");
    await page.getByLabel("Importar la línea 3").uncheck();
    await page.getByRole("button", { name: "Importar 1 movimiento" }).click();
    await expect.poll(() => texto(page)).toContain("Movimientos importados");
    const t = await texto(page);
    expect(t).toContain("Café");
    expect(t).not.toContain("Té");
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("kivoFin_saldos")!).zelle)).toBe(498);
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect.poll(() => texto(page)).not.toContain("Café");
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("kivoFin_saldos")!).zelle)).toBe(500);

    // The next file of the same kind opens with those columns; its account is asked again (a file
    // that names none may be of any account), and nothing is ticked until it is chosen.
    await elegir(page, "Cuánto;Día;Qué\n4;15/12/2026;Jugo\n");
    await expect.poll(() => texto(page)).toContain("1 fila: 0 para importar · 1 con problemas");
    expect(await texto(page)).toContain("Elige la cuenta de las filas que no dicen cuál es.");
    await page
      .getByRole("group", { name: "Columnas del archivo" })
      .getByLabel("Cuenta si no dice")
      .selectOption({ label: "Zelle" });
    await expect.poll(() => texto(page)).toContain("1 fila: 1 para importar");
    expect(await page.getByRole("listitem").filter({ hasText: "Jugo" }).innerText()).toContain("Zelle");
  });

  test("a file that is no text changes nothing and says why", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: /^(Movimientos|Movs)$/ }).click();
    await elegir(page, "\x89PNG\r\n\x1a\n\0\0\0");
    await expect.poll(() => texto(page)).toContain("El archivo no es de texto: elige un archivo CSV.");
    expect(await page.getByRole("heading", { name: /Importar CSV/ }).count()).toBe(0);
  });
});
