import { describe, expect } from "vitest";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

describe("frame in the browser", () => {
  test("switches layout at 860/859 px keeping the screen, and drops the screen's form state", async ({ openPage }) => {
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
    // The screen was created anew: the form is folded again, and empty when unfolded.
    expect(await page.getByLabel("Descripción").count()).toBe(0);
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    expect(await page.getByLabel("Descripción").inputValue()).toBe("");

    await page.setViewportSize({ width: 860, height: 720 });
    await expect.poll(() => page.getByRole("complementary").count()).toBe(1);
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe("💸 Movimientos");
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
