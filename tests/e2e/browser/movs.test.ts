import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

const limpio = async (page: Page) => (await page.locator("#root").innerText()).replace(/\s+/g, " ");

async function anotar(
  page: Page,
  o: { tipo?: "− Gasto" | "＋ Ingreso"; desc: string; cuenta?: string; monto: string },
) {
  if ((await page.getByRole("button", { name: "Guardar" }).count()) === 0) {
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
  }
  if (o.tipo) await page.getByRole("button", { name: o.tipo }).click();
  await page.getByLabel("Descripción").fill(o.desc);
  if (o.cuenta) await page.getByLabel("Cuenta").selectOption(o.cuenta);
  // Key by key, as a person types: the field must hand over the text exactly as typed.
  await page.getByLabel("Monto").fill("");
  await page.getByLabel("Monto").pressSequentially(o.monto);
  await page.getByRole("button", { name: "Guardar" }).click();
}

describe("movements in the browser", () => {
  test("a saved expense and income reach the list, the balances and the dashboard", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Movimientos" }).click();
    await anotar(page, { desc: "Mercado", monto: "42" });
    await expect.poll(() => page.getByRole("listitem").first().innerText()).toContain("−$42,00");
    expect(await page.getByLabel("Descripción").count()).toBe(0);
    await anotar(page, { tipo: "＋ Ingreso", desc: "Cobro", cuenta: "pm", monto: "3900" });
    await expect.poll(() => page.getByRole("listitem").first().innerText()).toContain("＋Bs 3.900,00");
    const filas = await page.getByRole("listitem").allInnerTexts();
    expect(filas).toHaveLength(10);
    expect(filas[0].replace(/\s+/g, " ")).toContain(`Sueldo / quincena · Pago Móvil · `);
    expect(filas[1].replace(/\s+/g, " ")).toContain("Mercado Comida y mercado · Efectivo $ ·");

    const st = await tienda(page);
    expect(JSON.parse(st.kivoFin_saldos)).toEqual({ efectivo: 78, zelle: 260, binance: 85, pm: 7800, bsBanco: 1850 });

    await page.getByRole("button", { name: "Mi dinero" }).click();
    const t = await limpio(page);
    for (const s of [
      "$527,36",
      "$78,00",
      "Bs 7.800,00",
      "+$114,46",
      "entró $272,18 · salió $157,71",
      "$423,00 en divisas",
    ])
      expect(t).toContain(s);
  });

  // What the amount field reads, as typed into the real field; null = nothing is saved.
  const LECTURAS: [string, number | null][] = [
    ["12,5", 12.5],
    ["36,5", 36.5],
    ["1.234,56", 1234.56],
    ["2.200", 2200],
    ["12.5", 12.5],
    ["1,5,3", null],
    ["7 dólares", null],
    ["1e3", null],
    ["", null],
    ["0", null],
    ["0,00", null],
    ["-5", null],
    ["abc", null],
    ["1e400", null],
  ];

  test("reads the typed amount as the table says", async ({ openPage }) => {
    const { page } = await openPage({ store: { kivoFin_movs: "[]" } });
    await page.getByRole("button", { name: "Movimientos" }).click();
    const leidos: [string, number | null][] = [];
    for (const [texto] of LECTURAS) {
      const antes = JSON.parse((await tienda(page)).kivoFin_movs ?? "[]").length;
      await anotar(page, { desc: `caso ${texto}`, monto: texto });
      const guardado = (await page.getByRole("button", { name: "Guardar" }).count()) === 0;
      const movs = JSON.parse((await tienda(page)).kivoFin_movs ?? "[]");
      if (guardado) {
        await expect.poll(async () => JSON.parse((await tienda(page)).kivoFin_movs).length).toBe(antes + 1);
        const m = JSON.parse((await tienda(page)).kivoFin_movs)[0];
        expect(m.desc).toBe(`caso ${texto}`);
        leidos.push([texto, m.monto]);
      } else {
        expect(movs.length).toBe(antes);
        expect(await page.getByLabel("Monto").inputValue()).toBe(texto);
        leidos.push([texto, null]);
      }
    }
    expect(leidos).toEqual(LECTURAS);
    expect(JSON.parse((await tienda(page)).kivoFin_saldos).efectivo).toBeCloseTo(
      120 - 12.5 - 36.5 - 1234.56 - 2200 - 12.5,
      9,
    );
  });

  test("a bolívar account shows the conversion as one types", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Movimientos" }).click();
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    await page.getByLabel("Cuenta").selectOption("pm");
    expect(await page.getByLabel("Monto").getAttribute("placeholder")).toBe("Monto en Bs");
    expect(await page.getByLabel("Monto").getAttribute("inputmode")).toBe("decimal");
    await page.getByLabel("Monto").pressSequentially("925");
    await expect.poll(() => limpio(page)).toContain("≈ $10,00 a la tasa de hoy (Bs 92,47)");
  });
});
