// IOU payments and goal deposits that move an account's money, in both themes and both layouts:
// what the screen says, what is stored, axe clean, nothing wider than the window, and a screenshot.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

// Luis owes the $60 he was lent; the household owes 1.500 Bs.
const VALES = [
  { id: 1, tipo: "me_deben", persona: "Luis", monto: 60, cur: "USD", nota: "Repuesto", dias: 3 },
  { id: 2, tipo: "debo", persona: "Mi hermana", monto: 1500, cur: "BS", nota: "Mercado", dias: 5 },
];

describe("money that moves with IOUs and goals", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: { kivoFin_theme: JSON.stringify(tema), kivoFin_vales: JSON.stringify(VALES) },
      });
      const main = page.locator("#root");
      const saldos = async () => JSON.parse((await tienda(page)).kivoFin_saldos) as Record<string, number>;
      const antes = await saldos();

      await page.getByRole("button", { name: "Vales", exact: true }).click();
      await page.getByRole("button", { name: "editar o abonar: Luis" }).click();
      await page.getByRole("combobox", { name: "Cuenta donde entra el abono" }).selectOption("zelle");
      await page.getByRole("textbox", { name: /^Abono/ }).fill("25");
      await page.getByRole("button", { name: "Registrar abono" }).click();
      await expect.poll(() => main.innerText()).toContain("de $60,00");
      expect(await main.innerText()).toContain("Abono (falta $35,00)");
      // Owed to the household: $35; owed by it: 1.500 Bs at the example rate of 92,47.
      expect(await main.innerText()).toMatch(/Te deben\s*\$35,00/);
      expect(await main.innerText()).toMatch(/Debes\s*\$16,22/);
      await expect.poll(async () => (await saldos()).zelle).toBe(antes.zelle + 25);
      // More than is left is refused, with the reason.
      await page.getByRole("textbox", { name: /^Abono/ }).fill("40");
      await page.getByRole("button", { name: "Registrar abono" }).click();
      await page.getByText("El abono pasa de lo que falta ($35,00).").waitFor();
      expect(await axe(page), `vales ${tema} ${disposicion}`).toEqual([]);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(width);
      await page.evaluate(() => document.fonts.ready);
      await page.screenshot({ path: join(SHOTS, `vale-abonos-${tema}-${disposicion}.png`), fullPage: true });

      await page.getByRole("button", { name: "Metas", exact: true }).click();
      await page.getByRole("button", { name: "otro monto o historial: Teléfono nuevo" }).click();
      await page.getByRole("combobox", { name: "Cuenta de donde sale o a donde vuelve" }).selectOption("efectivo");
      await page.getByRole("textbox", { name: /^Monto en \$/ }).fill("12,5");
      await page.getByRole("button", { name: "Depositar en Teléfono nuevo" }).click();
      await expect.poll(() => main.innerText()).toContain("$92,50");
      await page.getByRole("list", { name: "Historial de Teléfono nuevo" }).waitFor();
      await expect.poll(async () => (await saldos()).efectivo).toBe(antes.efectivo - 12.5);
      expect(await axe(page), `metas ${tema} ${disposicion}`).toEqual([]);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(width);
      await page.screenshot({ path: join(SHOTS, `meta-historial-${tema}-${disposicion}.png`), fullPage: true });

      // The goal's movement shows in the list as neither income nor spending.
      await page.getByRole("button", { name: width < 860 ? "Movs" : "Movimientos", exact: true }).click();
      await expect.poll(() => main.innerText()).toContain("A la meta: Teléfono nuevo");
      expect(await main.innerText()).toContain("Abono de Luis");
    });
  }
});
