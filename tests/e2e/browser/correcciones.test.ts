// Correcting and deleting movements, transfers, balance adjustments, undo, and the person's own goals
// and IOUs, in Chromium; axe in both themes and layouts, with screenshots of each new form.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { axe } from "./axe";
import { SHOTS, openApp, startHarness, type Harness } from "./harness";
import { tienda } from "./paginaConFake";

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
  mkdirSync(SHOTS, { recursive: true });
});
afterAll(async () => {
  await h?.close();
});

// The movements entry reads "Movimientos" in the side bar and "Movs" in the bottom bar.
const ir = (page: Page, nombre: string) =>
  page
    .getByRole("button", nombre === "Movimientos" ? { name: /^Mov(imiento)?s$/ } : { name: nombre, exact: true })
    .click();
const texto = (page: Page) => page.locator("#root").innerText();
const guardado = async (page: Page, k: string) => JSON.parse((await tienda(page))["kivoFin_" + k]);

describe("movements: correct, delete, undo", () => {
  it("edits the seed's Mercado semanal, undoes it, deletes it with Enter and undoes with Ctrl+Z", async () => {
    const { ctx, page } = await openApp(h, { width: 390, height: 844 });
    try {
      await ir(page, "Movimientos");
      await page.getByRole("button", { name: /Mercado semanal/ }).click();
      const monto = page.getByLabel("Monto", { exact: true });
      expect(await monto.inputValue()).toBe("42");
      expect(await page.getByLabel("Descripción").inputValue()).toBe("Mercado semanal");
      await monto.fill("24");
      await page.getByRole("button", { name: "Guardar cambios" }).click();
      await expect.poll(() => texto(page)).toContain("\u2212$24,00");
      expect((await guardado(page, "movs"))[1]).toMatchObject({ id: 2, monto: 24 });
      expect((await guardado(page, "saldos")).efectivo).toBe(138);
      await page.getByRole("status").getByText("Movimiento corregido").waitFor();
      await page.getByRole("button", { name: "Deshacer" }).click();
      await expect.poll(() => texto(page)).toContain("\u2212$42,00");
      await expect.poll(async () => (await guardado(page, "saldos")).efectivo).toBe(120);
      expect(await page.getByRole("button", { name: "Deshacer" }).count()).toBe(0);

      await page.getByRole("button", { name: /Mercado semanal/ }).focus();
      await page.keyboard.press("Enter");
      await page.getByRole("button", { name: "Eliminar" }).click();
      await expect.poll(() => texto(page)).not.toContain("Mercado semanal");
      expect((await guardado(page, "saldos")).efectivo).toBe(162);
      await page.keyboard.press("Control+z");
      await expect.poll(() => texto(page)).toContain("Mercado semanal");
      await expect.poll(async () => (await guardado(page, "movs")).length).toBe(8);
    } finally {
      await ctx.close();
    }
  });

  it("refuses a future date and dates an earlier one into its month", async () => {
    const { ctx, page } = await openApp(h, { width: 1100, height: 720 });
    try {
      await ir(page, "Movimientos");
      await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
      const fecha = page.getByLabel("Fecha (día/mes/año)");
      expect(await fecha.inputValue()).toMatch(/^\d\d\/\d\d\/\d{4}$/);
      await page.getByLabel("Descripción").fill("Pan");
      await page.getByLabel("Monto", { exact: true }).fill("3");
      await fecha.fill("01/01/2999");
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      await page.getByRole("alert").getByText("La fecha no puede ser futura.").waitFor();
      expect((await guardado(page, "movs")).length).toBe(8);
      await fecha.fill("02/01/2020");
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      await expect.poll(async () => (await guardado(page, "movs")).length).toBe(9);
      const m = (await guardado(page, "movs"))[0];
      expect(new Date(m.ts).getFullYear()).toBe(2020);
      expect(m.fecha).toMatch(/^2 ene/);
    } finally {
      await ctx.close();
    }
  });
});

describe("transfers and adjustments", () => {
  it("buys $20 with Bs 7.300 at the operation's rate; the month's figures stay as they were", async () => {
    const { ctx, page } = await openApp(h, { width: 1100, height: 720 });
    try {
      await page.getByText("+$114,29").waitFor();
      await ir(page, "Movimientos");
      await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
      await page.getByRole("button", { name: "\u21C4 Transferencia" }).click();
      await page.getByLabel("Sale de").selectOption("pm");
      await page.getByLabel("Entra a").selectOption("efectivo");
      await page.getByLabel("Sale", { exact: true }).fill("7.300");
      await page.getByLabel("Entra", { exact: true }).fill("20");
      await page.getByText("Tasa de la operación: Bs 365,00 por $1").waitFor();
      await page.getByLabel("Entra", { exact: true }).fill("");
      await page.getByLabel("Tasa de la operación").fill("365");
      await page.getByText("entran $20,00").waitFor();
      await page.getByRole("button", { name: "Guardar", exact: true }).click();
      await expect.poll(() => texto(page)).toContain("Pago Móvil → Efectivo $");
      const t = (await guardado(page, "movs"))[0];
      expect(t).toMatchObject({
        tipo: "transferencia",
        cuenta: "pm",
        monto: 7300,
        cur: "BS",
        destino: "efectivo",
        montoDestino: 20,
        curDestino: "USD",
      });
      expect(await guardado(page, "saldos")).toMatchObject({ pm: 3900 - 7300, efectivo: 140 });
      await ir(page, "Mi dinero");
      await page.getByText("+$114,29").waitFor();
      expect(await texto(page)).toContain("entró $230,00 · salió $115,71");
    } finally {
      await ctx.close();
    }
  });

  it("adjusts Zelle to what is really there and records the difference", async () => {
    const { ctx, page } = await openApp(h, { width: 390, height: 844 });
    try {
      await page.getByRole("button", { name: "Ajustar saldo de Zelle" }).click();
      const campo = page.getByLabel("Saldo real de Zelle");
      await campo.fill("doscientos");
      await page.getByRole("button", { name: "Ajustar", exact: true }).click();
      await page.getByRole("alert").waitFor();
      await campo.fill("250,5");
      await page.getByRole("button", { name: "Ajustar", exact: true }).click();
      await expect.poll(() => texto(page)).toContain("$250,50");
      expect((await guardado(page, "movs"))[0]).toMatchObject({ tipo: "ajuste", monto: -9.5, cuenta: "zelle" });
      expect(await texto(page)).toContain("+$114,29");
    } finally {
      await ctx.close();
    }
  });
});

describe("own goals and IOUs", () => {
  it("adds a goal, takes money out of another, and never offers to delete the fund", async () => {
    const { ctx, page } = await openApp(h, { width: 1100, height: 720 });
    try {
      await ir(page, "Metas");
      await page.getByRole("button", { name: "＋ Nueva meta" }).click();
      await page.getByLabel("Emoji").fill("🏍️");
      await page.getByLabel("Nombre de la meta").fill("Moto");
      await page.getByLabel("Meta en dólares").fill("1.200");
      await page.getByRole("button", { name: "Crear meta" }).click();
      await expect.poll(() => texto(page)).toContain("Meta: $1.200,00");
      await page.getByRole("button", { name: "editar o sacar dinero: Teléfono nuevo" }).click();
      // More than is saved is refused with the reason; all of it comes out.
      await page.getByLabel(/Sacar dinero/).fill("100");
      await page.getByRole("button", { name: "Retirar de Teléfono nuevo" }).click();
      await page.getByText("Solo hay $80,00 en la meta.").waitFor();
      await page.getByLabel(/Sacar dinero/).fill("80");
      await page.getByRole("button", { name: "Retirar de Teléfono nuevo" }).click();
      await expect.poll(async () => (await guardado(page, "metas"))[1].saved).toBe(0);
      await page.getByRole("button", { name: "Cancelar" }).click();
      await page.getByRole("button", { name: "editar o sacar dinero: Fondo de emergencia" }).click();
      expect(await page.getByRole("button", { name: /Eliminar/ }).count()).toBe(0);
      await page.getByLabel("Nombre de la meta").fill("Colchón");
      await page.getByRole("button", { name: "Guardar cambios" }).click();
      await expect.poll(() => texto(page)).toContain("Colchón");
      expect(await texto(page)).toContain("3 meses de tus gastos = $347,00");
    } finally {
      await ctx.close();
    }
  });

  it("adds an IOU dated today and records a payment of half", async () => {
    const { ctx, page } = await openApp(h, { width: 390, height: 844 });
    try {
      await ir(page, "Vales");
      await page.getByRole("button", { name: "＋ Anotar vale" }).click();
      await page.getByLabel("Persona").fill("Ana");
      await page.getByLabel("Monto").fill("40");
      await page.getByLabel("Nota").fill("Taxi");
      await page.getByRole("button", { name: "Anotar vale" }).click();
      await expect.poll(() => texto(page)).toContain("ME DEBEN (3)");
      expect(await texto(page)).toContain("Taxi · hace 0 días");
      await page.getByRole("button", { name: "editar o abonar: Ana" }).click();
      await page.getByLabel(/Abono/).fill("20");
      await page.getByRole("button", { name: "Registrar abono" }).click();
      // The amount lent stays; the payment is kept beside it and the row shows what is still owed.
      await expect.poll(async () => (await guardado(page, "vales"))[3].pagos?.[0]?.monto).toBe(20);
      expect((await guardado(page, "vales"))[3].monto).toBe(40);
      expect(await texto(page)).toContain("Abono (falta $20,00)");
      await page.getByRole("status").getByText("Abono al vale").waitFor();
    } finally {
      await ctx.close();
    }
  });
});

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("accessibility and screenshots of the new controls", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    it(`${tema} ${disposicion}`, async () => {
      const { ctx, page } = await openApp(h, { width, height, store: { kivoFin_theme: JSON.stringify(tema) } });
      const foto = async (nombre: string) => {
        expect(await axe(page), `${nombre} ${tema} ${disposicion}`).toEqual([]);
        await page.screenshot({ path: join(SHOTS, `${nombre}-${tema}-${disposicion}.png`) });
      };
      try {
        await page.getByRole("button", { name: "Ajustar saldo de Efectivo $" }).click();
        await foto("ajustar-saldo");
        await ir(page, "Movimientos");
        await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
        await page.getByRole("button", { name: "\u21C4 Transferencia" }).click();
        await page.getByLabel("Sale", { exact: true }).fill("20");
        await page.getByLabel("Entra", { exact: true }).fill("7300");
        await foto("transferencia-form");
        await page.getByRole("button", { name: "Guardar", exact: true }).click();
        await page.getByRole("status").getByText("Transferencia anotada").waitFor();
        await foto("transferencia-fila-deshacer");
        await page.getByRole("button", { name: /Mercado semanal/ }).click();
        await foto("movimiento-editar");
        await ir(page, "Metas");
        await page.getByRole("button", { name: "editar o sacar dinero: Teléfono nuevo" }).click();
        await foto("meta-editar");
        await page.getByRole("button", { name: "Cancelar" }).click();
        await page.getByRole("button", { name: "＋ Nueva meta" }).click();
        await page.getByRole("button", { name: "Crear meta" }).click();
        await page.getByRole("alert").waitFor();
        await page.getByRole("button", { name: "Crear meta" }).scrollIntoViewIfNeeded();
        await foto("meta-nueva");
        await ir(page, "Vales");
        await page.getByRole("button", { name: "＋ Anotar vale" }).click();
        await page.getByRole("button", { name: "Anotar vale" }).scrollIntoViewIfNeeded();
        await foto("vale-nuevo");
        await page.getByRole("button", { name: "Cancelar" }).click();
        await page.getByRole("button", { name: "editar o abonar: Mi hermana" }).click();
        await page.getByRole("button", { name: "Registrar abono" }).scrollIntoViewIfNeeded();
        await foto("vale-editar");
      } finally {
        await ctx.close();
      }
    });
  }
});
