import { describe, expect } from "vitest";
import { test } from "./harness";

// A long history: movement i is "Mov i", newest (0) first, four a day back from the end of November 2026.
const FIN = new Date(2026, 10, 30, 20).getTime();
const tsDe = (i: number) => FIN - i * 6 * 3600_000;
function historia(n: number): string {
  const movs = Array.from({ length: n }, (_, i) => ({
    id: n - i,
    tipo: i % 5 === 0 ? "ingreso" : "gasto",
    cat: i % 5 === 0 ? "sueldo" : "comida",
    desc: `Mov ${i}`,
    monto: 1 + (i % 7),
    cur: "USD",
    cuenta: "efectivo",
    fecha: "1 ene.",
    ts: tsDe(i),
  }));
  return JSON.stringify(movs);
}
const meses = (n: number) =>
  new Set(Array.from({ length: n }, (_, i) => new Date(tsDe(i)).getFullYear() * 12 + new Date(tsDe(i)).getMonth()))
    .size;

describe("a long movement list", () => {
  test.for([
    { n: 299, windowed: false },
    { n: 3000, windowed: true },
  ])("$n movements: every one reachable by scrolling, windowed=$windowed", async ({ n, windowed }, { openPage }) => {
    const { page } = await openPage({ store: { kivoFin_movs: historia(n) } });
    await page.getByRole("button", { name: "Movimientos" }).click();
    const filas = page.locator("[data-lista-movs] li");
    await expect.poll(() => filas.first().innerText()).toContain("Mov 0");
    expect(await page.getByRole("heading", { level: 2 }).first().innerText()).toBe("noviembre 2026");
    const enPagina = await filas.count();
    if (windowed) expect(enPagina).toBeLessThan(200);
    else expect(enPagina).toBe(n);
    // The list is as tall as all its rows and month headers, so the page scrolls to the oldest movement.
    const alto = await page.locator("[data-lista-movs]").evaluate((el) => el.getBoundingClientRect().height);
    expect(alto).toBeCloseTo(n * 61 + meses(n) * 84, -1);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await expect.poll(() => filas.last().innerText()).toContain(`Mov ${n - 1}`);
    // Halfway down, the rows on screen are where they belong: no gap and no overlap around a header.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight / 2));
    await expect
      .poll(() =>
        page.evaluate(() => {
          const tops = [...document.querySelectorAll("[data-lista-movs] li, [data-lista-movs] h2")]
            .map((e) => e.getBoundingClientRect())
            .filter((r) => r.bottom > 0 && r.top < innerHeight);
          return tops.length > 5 && tops.every((r, i) => i === 0 || r.top >= tops[i - 1].bottom - 1);
        }),
      )
      .toBe(true);
    // Saving puts the new movement on top, under this month's header, and keeps every old one.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    await page.getByLabel("Descripción").fill("Nuevo");
    await page.getByLabel("Monto").fill("5");
    await page.getByRole("button", { name: "Guardar" }).click();
    await expect.poll(() => filas.first().innerText()).toContain("Nuevo");
    expect(await page.getByRole("heading", { level: 2 }).count()).toBeGreaterThan(1);
    const guardados = await page.evaluate(() => JSON.parse(localStorage.getItem("kivoFin_movs") ?? "[]").length);
    expect(guardados).toBe(n + 1);
  });
});
