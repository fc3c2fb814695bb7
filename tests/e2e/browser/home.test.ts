import { describe, expect } from "vitest";
import { test } from "./harness";

describe("dashboard in the browser", () => {
  test("is drawn still at start, its entry animations over, and later screens still rise", async ({ openPage }) => {
    const { page } = await openPage({ reducedMotion: false });
    await page.getByText("Todo tu dinero hoy").waitFor();
    const enCurso = () => page.evaluate(() => document.getAnimations().filter((a) => a.playState === "running").length);
    expect(await enCurso()).toBe(0);
    await page.getByRole("button", { name: "Asesor", exact: true }).click();
    await page.locator("#root h2").first().waitFor();
    expect(await enCurso()).toBeGreaterThan(0);
  });

  test("keeps a repeating animation of the first screen running, and starts all the same", async ({ openPage }) => {
    const { page } = await openPage({
      reducedMotion: false,
      // In force before the app's first drawing.
      initScript: `const s = new CSSStyleSheet();
        s.replaceSync("h1{animation:pulse 1s infinite}");
        document.adoptedStyleSheets = [s];`,
    });
    await page.getByText("Todo tu dinero hoy").waitFor();
    const enCurso = await page.evaluate(() =>
      document
        .getAnimations()
        .filter((a) => a.playState === "running")
        .map((a) => (a as CSSAnimation).animationName),
    );
    expect(enCurso).toEqual(["pulse"]);
  });

  test("shows the example figures on a first start", async ({ openPage }) => {
    const { page } = await openPage();
    const root = page.locator("#root");
    await expect.poll(() => root.innerText()).toContain("Todo tu dinero hoy".toUpperCase());
    const texto = (await root.innerText()).replace(/\s+/g, " ");
    for (const t of [
      "$527,18",
      "= Bs 48.748,55",
      "💵 $465,00 en divisas",
      "🇻🇪 Bs 5.750,00 ($62,18)",
      "Protegido",
      "88% en divisas (protegido)",
      "12% en Bs (pierde con la tasa)",
      "77/100",
      "+$114,29",
      "entró $230,00 · salió $115,71",
      "$120,00",
      "$260,00",
      "$85,00",
      "Bs 3.900,00",
      "Bs 1.850,00",
    ])
      expect(texto).toContain(t);
    const fecha = await page.evaluate(() =>
      new Date().toLocaleDateString("es-VE", { weekday: "long", day: "numeric", month: "long" }),
    );
    expect(await page.locator("h1 + p").innerText()).toBe(`${fecha} • Tasa BCV: Bs 92,47`);
    expect(fecha).toMatch(/^[a-záéíóú]+, \d{1,2} de [a-z]+$/);
    const color = (t: string) => page.getByText(t, { exact: true }).evaluate((e) => getComputedStyle(e).color);
    const cifra = page.getByText("/100", { exact: true }).locator("..");
    expect(await cifra.evaluate((e) => [e.textContent, getComputedStyle(e).color])).toEqual([
      "77/100",
      "rgb(46, 216, 163)",
    ]);
    expect(await color("+$114,29")).toBe("rgb(46, 216, 163)");

    await page.getByRole("button", { name: /Salud financiera/ }).click();
    await expect.poll(() => page.getByRole("heading", { level: 1 }).innerText()).not.toBe("¡Épale! 👋");
    expect(await page.locator("button[aria-current=page]").innerText()).toContain("Asesor");
  });
});
