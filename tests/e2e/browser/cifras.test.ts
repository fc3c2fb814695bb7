// Figures that leave nothing out, as a person meets them: spending in categories without a budget in
// Sobres (an empty envelope for each, overspent) and Informes, an overdrawn account on the
// dashboard and in the movement form. Both themes and both layouts, axe-clean, with screenshots
// into build/test-shots/ for a look by eye.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2027, 0, 20, 10, 0);
const dia = (d: number) => new Date(2027, 0, d, 12).getTime();
const gasto = (id: number, d: number, cat: string, desc: string, monto: number) => ({
  id,
  tipo: "gasto",
  cat,
  desc,
  monto,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "",
  ts: dia(d),
});
const STORE = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "92.85",
  kivoFin_movs: JSON.stringify([
    gasto(4, 12, "otros", "Importado", 21.28),
    gasto(3, 11, "salud", "Farmacia", 12.5),
    gasto(2, 10, "antojos", "Helado", 6),
    gasto(1, 9, "comida", "Mercado", 40),
  ]),
  kivoFin_sobres: JSON.stringify([
    { id: "comida", budget: 120 },
    { id: "antojos", budget: 0 },
  ]),
  kivoFin_saldos: JSON.stringify({ efectivo: -375.5, zelle: 260, binance: 85, pm: 3900, bsBanco: 1850 }),
});

const texto = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");
const ir = (page: Page, nombre: RegExp) => page.getByRole("button", { name: nombre }).first().click();

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("figures that leave nothing out", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: STORE(tema),
        prepare: (p) => p.clock.setFixedTime(AHORA),
      });
      const foto = async (nombre: string) => {
        expect(await axe(page), `${nombre} ${tema} ${disposicion}`).toEqual([]);
        await page.screenshot({ path: join(SHOTS, `${nombre}-${tema}-${disposicion}.png`), fullPage: true });
      };

      // The dashboard: cash overdrawn reads red, and the shield is not "Protegido".
      const t = await texto(page);
      expect(t).toContain("Saldo en rojo");
      expect(t).not.toContain("Protegido");
      const efectivo = page.getByText("\u2212$375,50", { exact: true });
      expect(await efectivo.evaluate((e) => e.style.color)).toBe("var(--red)");
      expect(t).toContain("Salud financiera de hoy");
      await foto("saldo-en-rojo");

      // Sobres: every category has its envelope; the empty ones that were spent in are overspent.
      await ir(page, /^(✉️ )?Sobres$/);
      const tarjeta = (n: string) =>
        page
          .locator("div", { has: page.getByText(n, { exact: true }) })
          .filter({ hasText: "Gastado" })
          .last();
      await expect.poll(() => tarjeta("Salud").innerText()).toContain("\u2212$12,50 de más");
      for (const [n, resto] of [
        ["Antojos y salidas", "\u2212$6,00 de más"],
        ["Otros", "\u2212$21,28 de más"],
      ]) {
        expect(await tarjeta(n).innerText()).toContain("Excedido");
        expect((await tarjeta(n).innerText()).replace(/\s+/g, " ")).toContain(resto);
      }
      expect(await texto(page)).not.toContain("Sin sobre");
      await foto("sobres-sin-sobre");
      // A budget typed into an empty envelope makes it one of the person's.
      await page.getByLabel("Presupuesto de Salud").fill("20");
      await page.getByLabel("Presupuesto de Salud").press("Enter");
      await expect
        .poll(async () => (await tarjeta("Salud").innerText()).replace(/\s+/g, " "))
        .toContain("quedan $7,50");

      // Informes: the chosen month's spending without an envelope beside the envelopes.
      await ir(page, /^(📊 )?Informes$/);
      await expect.poll(() => texto(page)).toContain("enero 2027: Sin sobre: Otros $21,28");
      await page.getByRole("region", { name: "Sobres: planificado y gastado" }).scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(SHOTS, `informes-sin-sobre-${tema}-${disposicion}.png`) });

      // The form says when an expense takes an account below zero, and still saves it.
      await ir(page, /^(💸 )?(Movimientos|Movs)$/);
      await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
      await page.getByLabel("Descripción").fill("Gasolina");
      await page.getByLabel("Monto").fill("10");
      await expect.poll(() => texto(page)).toContain("Efectivo $ queda en \u2212$385,50");
      await foto("aviso-saldo");
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      await expect.poll(() => texto(page)).toContain("Movimiento anotado · Efectivo $ queda en \u2212$385,50");
    });
  }
});
