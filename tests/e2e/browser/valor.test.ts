// The rate a bolívar movement is valued at, in the browser: the form's hint says which rate, a rate
// far from a near day's asks first (typed and imported), and a correction of a day's rate says how
// many movements change value and is undone in one step. Screenshots into build/test-shots/.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2027, 0, 2, 10, 0);
const TASAS = [
  { fecha: "2026-12-15", tasa: 88.1 },
  { fecha: "2026-12-28", tasa: 91.3 },
  { fecha: "2027-01-02", tasa: 92.85 },
];
const MOV = {
  id: 7,
  tipo: "gasto",
  cat: "comida",
  desc: "Mercado",
  monto: 1000,
  cur: "BS",
  cuenta: "pm",
  fecha: "",
  ts: new Date(2026, 11, 29, 12).getTime(),
};
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "92.85",
  kivoFin_tasas: JSON.stringify(TASAS),
  kivoFin_movs: JSON.stringify([MOV]),
});
const texto = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "mobile", 390, 844],
] as const;

describe("the rate a bolívar movement is valued at", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`the form's hint says which rate (${tema} ${disposicion})`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: STORE(tema),
        prepare: (p) => p.clock.setFixedTime(AHORA),
      });
      await page
        .getByRole("button", { name: /Movimientos|Movs/ })
        .first()
        .click();
      await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
      await page.getByLabel("Cuenta").selectOption("pm");
      await page.getByLabel("Descripción").fill("Farmacia");
      await page.getByLabel("Monto").pressSequentially("9.250");
      await expect.poll(() => texto(page)).toContain("≈ $99,62 a la tasa de hoy (Bs 92,85)");
      await page.getByLabel("Fecha (día/mes/año)").fill("16/12/2026");
      await expect.poll(() => texto(page)).toContain("≈ $104,99 a la tasa del 15/12/2026 (Bs 88,10)");
      expect(await axe(page), `form ${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `tasa-pista-${tema}-${disposicion}.png`), fullPage: true });
      await page.getByLabel("Tasa de esta operación").pressSequentially("100");
      await expect.poll(() => texto(page)).toContain("≈ $92,50 a la tasa de esta operación (Bs 100,00)");
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      await expect.poll(async () => JSON.parse((await tienda(page)).kivoFin_movs).length).toBe(2);
      const nuevo = JSON.parse((await tienda(page)).kivoFin_movs).find((m: { desc: string }) => m.desc === "Farmacia");
      expect(nuevo).toMatchObject({ monto: 9250, tasa: 100, tasaPropia: true });
    });
  }

  test("a typo asks first; its correction revalues the expense of that day, in one undo", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("dark"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    // December's spending: Bs 1.000 on the 29th at the 28th's 91,30.
    await page.getByRole("button", { name: "Mes anterior" }).click();
    await expect.poll(() => texto(page)).toContain("salió $10,95");
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    await page.getByLabel("Día", { exact: true }).fill("29/12/2026");
    await page.getByLabel("Tasa (Bs por $)").fill("913");
    await page.getByRole("button", { name: "Guardar tasa del día" }).click();
    const pregunta = page.getByRole("alertdialog");
    await expect.poll(() => pregunta.innerText()).toContain("¿Seguro? Es un 900 % más que el día anterior");
    expect(await axe(page), "the question").toEqual([]);
    await pregunta.screenshot({ path: join(SHOTS, "tasa-pregunta.png") });
    await page.getByRole("button", { name: "Sí, guardar" }).click();
    await expect
      .poll(() => page.getByRole("status").last().innerText())
      .toContain("Tasa del día guardada · Cambia el valor en $ de 1 movimiento");
    await expect.poll(async () => JSON.parse((await tienda(page)).kivoFin_tasas).length).toBe(4);

    // The correction: 91,30 for the 29th. No question (in line with the 28th), one movement revalued.
    await page.getByLabel("Corregir la tasa del 29/12/2026").click();
    await page.getByLabel("Tasa (Bs por $)").fill("91,30");
    await page.getByRole("button", { name: "Guardar tasa del día" }).click();
    expect(await page.getByRole("alertdialog").count()).toBe(0);
    await expect
      .poll(() => page.getByRole("status").last().innerText())
      .toContain("Tasa del día guardada · Cambia el valor en $ de 1 movimiento");
    await page.screenshot({ path: join(SHOTS, "tasa-revaluados.png") });
    await page.getByRole("button", { name: "Mi dinero" }).first().click();
    await expect.poll(() => texto(page)).toContain("salió $10,95");
    // One undo takes the correction back: the typo's $1,10 again.
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect.poll(() => texto(page)).toContain("salió $1,10");
  });

  test("an import marks a rate far from its neighbours, unticked", async ({ openPage }) => {
    const { page } = await openPage({ store: STORE("light"), prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    await page.getByRole("button", { name: "Pegar o importar" }).click();
    await page.getByLabel("Días y tasas para importar").fill("29/12/2026;913\n30/12/2026;91,5");
    const dudosa = page.getByRole("checkbox", { name: /29\/12\/2026: Bs 913,00/ });
    await expect.poll(() => dudosa.isChecked()).toBe(false);
    expect(await texto(page)).toContain("¿Seguro? Es un 900 % más que el día anterior");
    expect(await axe(page), "import preview").toEqual([]);
    await page
      .getByRole("heading", { name: "📈 Historial de la tasa" })
      .locator("..")
      .screenshot({
        path: join(SHOTS, "tasa-importar-dudosa.png"),
      });
    await page.getByRole("button", { name: "Importar 1 tasa" }).click();
    await expect
      .poll(async () => JSON.parse((await tienda(page)).kivoFin_tasas).map((e: { fecha: string }) => e.fecha))
      .toEqual(["2026-12-15", "2026-12-28", "2026-12-30", "2027-01-02"]);
  });
});
