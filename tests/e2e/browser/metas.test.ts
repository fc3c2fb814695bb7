import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openApp, startHarness, type Harness } from "./harness";
import { tienda } from "./hostFalso";

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

describe("goals screen in the browser", () => {
  it("shows the example goals and adds $20 to one without touching the balances", async () => {
    const { ctx, page } = await openApp(h);
    try {
      await page.getByRole("button", { name: "Metas", exact: true }).click();
      const main = page.locator("#root");
      await expect.poll(() => main.innerText()).toContain("🎯 Metas de ahorro");
      const texto = await main.innerText();
      for (const t of ["★ KIVO la calcula por ti", "3 meses de tus gastos = $347,00", "$145,00", "42%", "Meta: $220,00", "36%", "20%"]) {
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
    } finally {
      await ctx.close();
    }
  });
});
