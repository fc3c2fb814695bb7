import { describe, expect } from "vitest";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

describe("IOUs screen in the browser", () => {
  test("shows the example IOUs and settles the only one the user owes", async ({ openPage }) => {
    const { page } = await openPage({ width: 390, height: 844 });
    await page.getByRole("button", { name: "Vales", exact: true }).click();
    const main = page.locator("#root");
    await expect.poll(() => main.innerText()).toContain("ME DEBEN (2)");
    const texto = await main.innerText();
    expect(texto).toContain("YO DEBO (1)");
    expect(texto.indexOf("Luis (kivo del trabajo)")).toBeLessThan(texto.indexOf("Carla"));
    expect(texto.indexOf("Carla")).toBeLessThan(texto.indexOf("YO DEBO (1)"));
    expect(texto).toContain("Le presté para el repuesto · hace 12 días");
    const bs = page.getByText("Bs 1.500,00");
    expect(await bs.evaluate((el) => getComputedStyle(el).color)).toBe("rgb(245, 166, 35)");

    const antes = await tienda(page);
    await page.getByRole("button", { name: /marcar saldado: Mi hermana/ }).click();
    await expect.poll(() => main.innerText()).toContain("YO DEBO (0)");
    expect(await main.innerText()).toContain("No debes nada. Respira tranquilo. 😌");
    expect(await main.innerText()).toContain("ME DEBEN (2)");
    const despues = await tienda(page);
    expect(JSON.parse(despues.kivoFin_vales).map((v: { id: number }) => v.id)).toEqual([1, 3]);
    expect(despues.kivoFin_saldos).toBe(antes.kivoFin_saldos);
  });
});
