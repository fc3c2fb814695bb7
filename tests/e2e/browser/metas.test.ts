import { describe, expect } from "vitest";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

describe("goals screen in the browser", () => {
  test("shows the example goals and adds $20 to one without touching the balances", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Metas", exact: true }).click();
    const main = page.locator("#root");
    await expect.poll(() => main.innerText()).toContain("🎯 Metas de ahorro");
    const texto = await main.innerText();
    for (const t of [
      "★ KIVO la calcula por ti",
      "3 meses de tus gastos = $347,00",
      "$145,00",
      "42%",
      "Meta: $220,00",
      "36%",
      "20%",
    ]) {
      expect(texto).toContain(t);
    }
    const antes = await tienda(page);
    await page.getByRole("button", { name: "+$20 a Teléfono nuevo" }).click();
    await expect.poll(() => main.innerText()).toContain("$100,00");
    // 100 of 220 is 45.45 %.
    expect(await main.innerText()).toContain("45%");
    const despues = await tienda(page);
    expect(JSON.parse(despues.kivoFin_metas)[1]).toMatchObject({ id: 2, saved: 100 });
    expect(despues.kivoFin_saldos).toBe(antes.kivoFin_saldos);
  });
});
