import { describe, expect } from "vitest";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

describe("frame in the browser", () => {
  test("switches layout at 860/859 px keeping the screen and what was typed in it", async ({ openPage }) => {
    const { page } = await openPage({ width: 860 });
    const nav = page.getByRole("navigation", { name: "Navegación" });
    await expect.poll(() => nav.getByRole("button").allInnerTexts()).toHaveLength(8);
    const textos = (await nav.getByRole("button").allInnerTexts()).map((t) => t.replace(/\s+/g, " ").trim());
    expect(textos[1]).toContain("Movimientos");
    expect(textos[7]).toContain("Ajustes");
    expect(await page.getByRole("complementary").count()).toBe(1);

    await nav.getByRole("button", { name: "Movimientos" }).click();
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    await page.getByLabel("Descripción").fill("pasaje");
    await nav.getByRole("button", { name: "Sobres" }).click();
    await nav.getByRole("button", { name: "Movimientos" }).click();
    expect(await page.getByLabel("Descripción").count()).toBe(0);
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    expect(await page.getByLabel("Descripción").inputValue()).toBe("");
    await page.getByLabel("Descripción").fill("pasaje");

    await page.setViewportSize({ width: 859, height: 720 });
    await expect.poll(() => page.getByRole("complementary").count()).toBe(0);
    const abajo = page.getByRole("navigation", { name: "Navegación" }).getByRole("button");
    expect(await abajo.count()).toBe(7);
    expect((await abajo.nth(1).innerText()).replace(/\s+/g, " ")).toContain("Movs");
    expect(await page.locator("button[aria-current=page]").innerText()).toContain("Movs");
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe("💸 Movimientos");
    // The screen is the same one: the form is still open with what was typed.
    expect(await page.getByLabel("Descripción").inputValue()).toBe("pasaje");

    await page.setViewportSize({ width: 860, height: 720 });
    await expect.poll(() => page.getByRole("complementary").count()).toBe(1);
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe("💸 Movimientos");
    expect(await page.getByLabel("Descripción").inputValue()).toBe("pasaje");
  });

  test("a search and its filters stay, with the focus, when the window crosses 860 px either way", async ({
    openPage,
  }) => {
    const { page } = await openPage({ width: 1100 });
    await page.getByRole("navigation", { name: "Navegación" }).getByRole("button", { name: "Movimientos" }).click();
    await page.getByRole("button", { name: "Filtros" }).click();
    await page.getByLabel("Tipo").selectOption("gasto");
    const buscar = page.getByRole("searchbox", { name: "Buscar" });
    await buscar.fill("cafe");
    const resumen = page.locator("[data-consulta] [role=status]");
    await expect.poll(() => page.locator("[data-consulta]").getAttribute("data-consulta")).toBe("cafe");
    const encontrado = await resumen.innerText();
    for (const width of [500, 1100]) {
      await page.setViewportSize({ width, height: 720 });
      await expect.poll(() => page.getByRole("complementary").count()).toBe(width >= 860 ? 1 : 0);
      expect(await buscar.inputValue()).toBe("cafe");
      expect(await buscar.evaluate((e) => e === document.activeElement)).toBe(true);
      expect(await page.getByLabel("Tipo").inputValue()).toBe("gasto");
      expect(await page.getByRole("button", { name: "Filtros (1)" }).count()).toBe(1);
      expect(await resumen.innerText()).toBe(encontrado);
    }
  });

  test("mobile gear: 0.55 opacity elsewhere, full on the settings screen, bottom bar unmarked", async ({
    openPage,
  }) => {
    const { page } = await openPage({ width: 390, height: 844 });
    const gear = page.getByRole("button", { name: "Ajustes" });
    const opacidad = () => gear.evaluate((e) => getComputedStyle(e).opacity);
    expect(await opacidad()).toBe("0.55");
    await gear.click();
    await expect.poll(opacidad).toBe("1");
    expect(await page.getByRole("navigation").locator("button[aria-current=page]").count()).toBe(0);
    await page.getByRole("button", { name: "Sobres" }).click();
    await expect.poll(opacidad).toBe("0.55");
    // The content keeps 96 px free under the last line, clear of the fixed bottom bar.
    const pad = await page.getByRole("main").evaluate((e) => getComputedStyle(e).paddingBottom);
    expect(pad).toBe("96px");
  });

  test("the theme button flips data-theme, the stored theme and its own emoji, in both layouts", async ({
    openPage,
  }) => {
    for (const width of [1100, 390]) {
      const { page } = await openPage({ width });
      const html = page.locator("html");
      await expect.poll(() => html.getAttribute("data-theme")).toBe("dark");
      await expect.poll(async () => (await tienda(page)).kivoFin_theme).toBe('"dark"');
      const btn = page.getByRole("button", { name: "Cambiar tema" });
      expect(await btn.innerText()).toBe("☀️");
      await btn.click();
      await expect.poll(() => html.getAttribute("data-theme")).toBe("light");
      await expect.poll(async () => (await tienda(page)).kivoFin_theme).toBe('"light"');
      expect(await btn.innerText()).toBe("🌙");
      expect(await page.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe("rgb(238, 241, 246)");
      await btn.click();
      await expect.poll(() => html.getAttribute("data-theme")).toBe("dark");
    }
  });

  test("a reload opens the dashboard whichever screen was shown", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Vales" }).click();
    await expect.poll(() => page.getByRole("heading", { level: 1 }).innerText()).not.toContain("¡Épale!");
    await page.reload();
    await expect.poll(() => page.getByRole("heading", { level: 1 }).innerText()).toBe("¡Épale! 👋");
    expect(await page.locator("button[aria-current=page]").innerText()).toContain("Mi dinero");
  });

  test.for([
    { width: 1100, to: "Movimientos" },
    { width: 390, to: "Movs" },
  ])(
    "a screen opens at its top after the last one was scrolled (width $width)",
    async ({ width, to }, { openPage }) => {
      const { page } = await openPage({ width, height: 600 });
      await page.getByRole("heading", { level: 1 }).waitFor();
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      await expect.poll(() => page.evaluate(() => window.scrollY)).toBeGreaterThan(100);
      await page.getByRole("navigation", { name: "Navegación" }).getByRole("button", { name: to }).click();
      await expect.poll(() => page.getByRole("heading", { level: 1 }).innerText()).toBe("💸 Movimientos");
      expect(await page.evaluate(() => window.scrollY)).toBe(0);
    },
  );
});
