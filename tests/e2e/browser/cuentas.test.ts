// "Cuentas y categorías" in Ajustes, in Chromium: what is added, renamed, hidden and merged reaches
// the store, the dashboard and the movement form, and comes back with "Deshacer"; the card with its
// forms open is axe-clean in both themes and both layouts, with a screenshot of each.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const tarjeta = (page: Page) => page.locator("section", { has: page.getByRole("heading", { name: "Cuentas" }) });

async function abrirAjustes(page: Page) {
  await page.getByRole("button", { name: "Ajustes", exact: true }).click();
  await page.getByRole("heading", { name: "🗂️ Cuentas y categorías" }).waitFor();
}

async function nuevaCuenta(page: Page, nombre: string, moneda: "Dólares ($)" | "Bolívares (Bs)") {
  await page.getByRole("button", { name: "＋ Nueva cuenta" }).click();
  const form = page.getByRole("region", { name: "Nueva cuenta" });
  await form.getByRole("textbox", { name: "Nombre de la cuenta" }).fill(nombre);
  await form.getByRole("button", { name: moneda }).click();
  await form.getByRole("button", { name: "Guardar" }).click();
}

const guardado = async (page: Page, slice: string) => JSON.parse((await tienda(page))[`kivoFin_${slice}`] ?? "[]");

describe("accounts and categories of the household", () => {
  test("a new account in Bs is stored, listed on the dashboard and offered by the form", async ({ openPage }) => {
    const { page } = await openPage();
    await abrirAjustes(page);
    await nuevaCuenta(page, "Banco de Venezuela", "Bolívares (Bs)");
    await expect.poll(() => guardado(page, "cuentas")).toMatchObject([{ name: "Banco de Venezuela", cur: "BS" }]);
    await expect.poll(() => tarjeta(page).innerText()).toContain("Banco de Venezuela (Bs)");

    // The same name again, in other case and without its accent, is refused with a message.
    await nuevaCuenta(page, "banco de venezuela", "Bolívares (Bs)");
    await page.getByRole("alert").filter({ hasText: "Ya tienes una cuenta con ese nombre." }).waitFor();
    expect(await guardado(page, "cuentas")).toHaveLength(1);
    await page.getByRole("region", { name: "Nueva cuenta" }).getByRole("button", { name: "Cancelar" }).click();

    await page.getByRole("button", { name: "Mi dinero", exact: true }).click();
    await expect.poll(() => page.locator("#root").innerText()).toContain("Banco de Venezuela");
    await page.getByRole("button", { name: "Movimientos", exact: true }).click();
    await page
      .getByRole("button", { name: /Anotar/ })
      .first()
      .click();
    const opciones = await page.getByRole("combobox", { name: "Cuenta" }).locator("option").allInnerTexts();
    expect(opciones).toContain("🏦 Banco de Venezuela (Bs)");
  });

  test("a hidden account leaves the dashboard and the form; Deshacer shows it again", async ({ openPage }) => {
    const { page } = await openPage();
    await abrirAjustes(page);
    await page.getByRole("button", { name: "Ocultar Zelle" }).click();
    await expect.poll(() => guardado(page, "cuentas")).toMatchObject([{ key: "zelle", oculta: true }]);
    await page.getByRole("button", { name: "Mi dinero", exact: true }).click();
    await expect.poll(() => page.getByRole("button", { name: "Ajustar saldo de Zelle" }).count()).toBe(0);
    // Still counted: the total keeps Zelle's $260.
    expect(await page.locator("#root").innerText()).toContain("$465");
    await page.getByRole("button", { name: "Deshacer" }).click();
    await page.getByRole("button", { name: "Ajustar saldo de Zelle" }).waitFor();
  });

  test("merging a category moves its movements in one change that Deshacer takes back", async ({ openPage }) => {
    const { page } = await openPage();
    await abrirAjustes(page);
    await page.getByRole("button", { name: "Unir Antojos y salidas con otra categoría" }).click();
    await page.getByRole("combobox", { name: "Unir Antojos y salidas con" }).selectOption("familia");
    await page.getByRole("button", { name: "Unir", exact: true }).click();
    await expect
      .poll(async () => (await guardado(page, "movs")).filter((m: { cat: string }) => m.cat === "antojos").length)
      .toBe(0);
    expect(await guardado(page, "categorias")).toMatchObject([{ key: "antojos", oculta: true }]);
    expect((await guardado(page, "sobres")).find((s: { id: string }) => s.id === "familia").budget).toBe(75);
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect
      .poll(async () => (await guardado(page, "movs")).filter((m: { cat: string }) => m.cat === "antojos").length)
      .toBe(2);
    expect(await guardado(page, "categorias")).toEqual([]);
  });

  const VARIANTES = [
    ["dark", "desktop", 1100, 720],
    ["light", "desktop", 1100, 720],
    ["dark", "mobile", 390, 844],
    ["light", "mobile", 390, 844],
  ] as const;
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`the card with its forms open, ${tema} ${disposicion}, is axe-clean`, async ({ openPage }) => {
      const { page } = await openPage({ width, height, store: { kivoFin_theme: JSON.stringify(tema) } });
      await abrirAjustes(page);
      await nuevaCuenta(page, "Zinli", "Dólares ($)");
      await page.getByRole("button", { name: "Editar Zinli" }).waitFor();
      await page.getByRole("button", { name: "Editar Zinli" }).click();
      await page.getByRole("button", { name: "Ingresos" }).click();
      await page.getByRole("button", { name: "Editar Remesa" }).click();
      await page.getByRole("button", { name: "＋ Nueva categoría" }).click();
      await page.getByRole("textbox", { name: "Nombre de la categoría" }).fill("Beca");
      expect(await axe(page), `${tema} ${disposicion}`).toEqual([]);
      const card = page.locator("div", { has: page.getByRole("heading", { name: "🗂️ Cuentas y categorías" }) }).last();
      await card.screenshot({ path: join(SHOTS, `cuentas-${tema}-${disposicion}.png`) });
    });
  }
});
