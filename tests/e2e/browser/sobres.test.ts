import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { test } from "./harness";
import { tienda } from "./paginaConFake";
import { mesDe } from "../../../src/app/core/figuras";
import { presupuestoEn } from "../../../src/app/core/sobresMes";

const comida = (page: Page) => page.getByLabel("Presupuesto de Comida y mercado");
// The card holding the field: the nearest ancestor with the envelope's chip in it.
const tarjeta = (page: Page) => comida(page).locator("xpath=ancestor::div[.//span[text()='Comida y mercado']][1]");
// The budget the stored envelope plans for the current month.
const presupuesto = async (page: Page) =>
  presupuestoEn(JSON.parse((await tienda(page)).kivoFin_sobres)[0], mesDe(new Date()));

async function teclear(page: Page, texto: string) {
  await comida(page).click();
  await comida(page).press("ControlOrMeta+a");
  if (texto === "") await comida(page).press("Backspace");
  else await comida(page).pressSequentially(texto);
}

describe("envelopes in the browser", () => {
  // The example "comida" envelope has $42 spent this month.
  const UMBRALES: [string, number, string, string][] = [
    ["52.5", 52.5, "Al día", "quedan $10,50"], // exactly 80 %
    ["52.49", 52.49, "Casi lleno", "quedan $10,49"],
    ["42", 42, "Casi lleno", "quedan $0,00"], // exactly 100 %
    ["41.99", 41.99, "Excedido", "−$0,01 de más"],
  ];

  test("shows the state chip at the 80 % and 100 % thresholds as the budget is typed", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Sobres" }).click();
    const vistos: [string, number, string, string][] = [];
    for (const [texto] of UMBRALES) {
      await teclear(page, texto);
      expect(await comida(page).inputValue()).toBe(texto);
      // The budget is taken after a pause in the typing; the card follows it.
      await expect.poll(() => presupuesto(page)).toBe(Number(texto));
      const t = (await tarjeta(page).innerText()).replace(/\s+/g, " ");
      const chip = ["Excedido", "Casi lleno", "Al día"].find((c) => t.includes(c))!;
      const resto = /(quedan \$[\d.,]+|−\$[\d.,]+ de más)/.exec(t)![1];
      vistos.push([texto, await presupuesto(page), chip, resto]);
    }
    expect(vistos).toEqual(UMBRALES);
    const relleno = tarjeta(page).locator("div[style*='transition']");
    expect(await relleno.evaluate((e) => [e.style.width, getComputedStyle(e).backgroundColor])).toEqual([
      "100%",
      "rgb(255, 107, 107)",
    ]);
  });

  test("a cleared budget field is a budget of 0; 35,5 typed key by key is 35.5, shown as 35,50 on leaving", async ({
    openPage,
  }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Sobres" }).click();
    expect(await comida(page).inputValue()).toBe("120,00");
    await teclear(page, "");
    expect(await comida(page).inputValue()).toBe("");
    await expect.poll(() => presupuesto(page)).toBe(0);
    await expect.poll(async () => (await tarjeta(page).innerText()).replace(/\s+/g, " ")).toContain("−$42,00 de más");
    // Had the comma been dropped, this would read 355.
    await comida(page).pressSequentially("35,5", { delay: 20 });
    expect(await comida(page).inputValue()).toBe("35,5");
    await expect.poll(() => presupuesto(page)).toBe(35.5);
    await expect.poll(async () => (await tarjeta(page).innerText()).replace(/\s+/g, " ")).toContain("−$6,50 de más");
    await page.getByRole("heading", { level: 1 }).click(); // leave the field
    expect(await comida(page).inputValue()).toBe("35,50");
  });
});
