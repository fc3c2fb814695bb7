import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { test } from "./harness";

/** Title and chip of every advice card, in screen order. */
async function tarjetas(page: Page): Promise<string[][]> {
  await page.getByText("KIVO es educación financiera, no asesoría de inversión regulada.").waitFor();
  return page
    .locator("#root h2")
    .evaluateAll((hs) => hs.map((h) => [h.textContent ?? "", h.nextElementSibling?.textContent ?? ""]));
}

describe("advisor screen in the browser", () => {
  test("lists the example advice in order, and one urgent card after a reset", async ({ openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Asesor", exact: true }).click();
    expect(await tarjetas(page)).toEqual([
      ["Tu colchón todavía está flaco", "Ojo con esto"],
      ["Gasto hormiga detectado", "Ojo con esto"],
      ["Escudo cambiario sano", "Vas bien"],
      ["Estás guardando el 50% de tus ingresos", "Vas bien"],
    ]);

    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    page.once("dialog", (d) => void d.accept());
    await page.getByRole("button", { name: "Borrar todo" }).click();
    await page.getByRole("button", { name: "Asesor", exact: true }).click();
    expect(await tarjetas(page)).toEqual([["Tu colchón todavía está flaco", "Atiende ya"]]);
    const borde = await page
      .locator("#root h2")
      .evaluate((el) => getComputedStyle(el.closest('div[style*="border-left"]')!).borderLeft);
    expect(borde).toBe("3px solid rgb(255, 107, 107)");
  });

  test("keeps each card invisible until its turn in the staggered entry", async ({ openPage }) => {
    const { page } = await openPage({ reducedMotion: false });
    await page.getByRole("button", { name: "Asesor", exact: true }).click();
    await page.locator("#root h2").nth(3).waitFor();
    // Every animation frozen 30 ms in: the first two cards are rising, the third (40 ms) and fourth
    // (60 ms) not yet shown; at 150 ms every one has risen (nothing moves after it).
    const opacidadesEn = (ms: number) =>
      page.evaluate((t) => {
        for (const a of document.getAnimations()) {
          a.pause();
          a.currentTime = t;
        }
        return Array.from(document.querySelectorAll("#root h2")).map((h) =>
          Number(getComputedStyle(h.closest('div[style*="border-left"]')!).opacity),
        );
      }, ms);
    const opacidades = await opacidadesEn(30);
    expect(opacidades[0]).toBeGreaterThan(0);
    expect(opacidades[1]).toBeGreaterThan(0);
    expect(opacidades[2]).toBe(0);
    expect(opacidades[3]).toBe(0);
    expect(new Set(await opacidadesEn(150))).toEqual(new Set([1]));
    const retrasos = await page
      .locator("#root h2")
      .evaluateAll((hs) => hs.map((h) => getComputedStyle(h.closest('div[style*="border-left"]')!).animationDelay));
    expect(retrasos).toEqual(["0s", "0.02s", "0.04s", "0.06s"]);
  });
});
