// What an envelope carries into the next month, across the year's end, as a person sees it: the line
// saying where the figure comes from, the debt carried once marked, undo, and the month before as it
// was; in both themes and both layouts, axe clean, with a screenshot of each.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const dic = (d: number) => new Date(2026, 11, d, 12).getTime();
const gasto = (id: number, cat: string, monto: number, ts: number) => ({
  id,
  tipo: "gasto",
  cat,
  desc: "Gasto " + id,
  monto,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "",
  ts,
});
// December 2026: food leaves $18 of its $120, transport goes $5 over its $25.
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_movs: JSON.stringify([gasto(2, "comida", 102, dic(20)), gasto(1, "transporte", 30, dic(5))]),
  kivoFin_sobres: JSON.stringify([
    { id: "comida", budget: 120, desde: { "2026-12": 120 } },
    { id: "transporte", budget: 25, desde: { "2026-12": 25 } },
  ]),
});
// Mid-January 2027.
const ENERO = (p: Page) => p.clock.setFixedTime(new Date(2027, 0, 15, 10));

const tarjeta = (page: Page, nombre: string) =>
  page.getByLabel(`Presupuesto de ${nombre}`).locator(`xpath=ancestor::div[.//span[text()='${nombre}']][1]/..`);
const texto = async (page: Page, nombre: string) => (await tarjeta(page, nombre).innerText()).replace(/\s+/g, " ");

describe("envelopes carrying over", () => {
  const VARIANTES = [
    ["dark", "desktop", 1100, 720],
    ["light", "desktop", 1100, 720],
    ["dark", "mobile", 390, 844],
    ["light", "mobile", 390, 844],
  ] as const;
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`say where January's figure comes from: ${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({ width, height, store: STORE(tema), prepare: ENERO });
      await page.getByRole("button", { name: "Sobres", exact: true }).click();
      await page.getByText("que sobraron de diciembre").waitFor();
      expect(await texto(page, "Comida y mercado")).toContain(
        "Este mes tienes $138,00: $120,00 + $18,00 que sobraron de diciembre",
      );
      // Every expense category has its envelope, those without a budget empty.
      for (const n of ["Servicios y casa", "Salud", "Antojos y salidas", "Familia", "Otros"])
        expect(await page.getByLabel(`Presupuesto de ${n}`).inputValue()).toBe("0,00");
      expect(await axe(page), `${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `sobres-arrastre-${tema}-${disposicion}.png`), fullPage: true });
    });
  }

  test("a debt is carried once marked, undone in one step; December shows its own month", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: ENERO });
    await page.getByRole("button", { name: "Sobres", exact: true }).click();
    // Unmarked, January starts clean after December's overspending.
    expect(await texto(page, "Transporte")).not.toContain("faltaron");
    expect(await texto(page, "Transporte")).toContain("quedan $25,00");
    const marca = page.getByRole("checkbox", { name: "Lo que falte pasa al mes siguiente: Transporte" });
    await marca.check();
    await expect
      .poll(() => texto(page, "Transporte"))
      .toContain("Este mes tienes $20,00: $25,00 \u2212 $5,00 que faltaron en diciembre");
    expect(await texto(page, "Transporte")).toContain("quedan $20,00");
    await expect.poll(async () => JSON.parse((await tienda(page)).kivoFin_sobres)[1].arrastraDeuda).toBe(true);
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect.poll(() => texto(page, "Transporte")).not.toContain("faltaron");
    expect(await marca.isChecked()).toBe(false);

    await page.getByRole("button", { name: "Mes anterior" }).click();
    await page.getByText("diciembre 2026").waitFor();
    const comida = await texto(page, "Comida y mercado");
    expect(comida).toContain("Gastado $102,00");
    expect(comida).toContain("quedan $18,00");
    expect(comida).not.toContain("sobraron");
    expect(await texto(page, "Transporte")).toContain("\u2212$5,00 de más");
  });
});
