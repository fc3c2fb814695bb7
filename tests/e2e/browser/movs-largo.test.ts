import { describe, expect } from "vitest";
import { test } from "./harness";

// A long history: movement i is "Mov i", newest (0) first.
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
    ts: null,
  }));
  return JSON.stringify(movs);
}

describe("a long movement list", () => {
  test.for([
    { n: 299, windowed: false },
    { n: 3000, windowed: true },
  ])("$n movements: every one reachable by scrolling, windowed=$windowed", async ({ n, windowed }, { openPage }) => {
    const { page } = await openPage({ store: { kivoFin_movs: historia(n) } });
    await page.getByRole("button", { name: "Movimientos" }).click();
    const lista = page.getByRole("list").last();
    await expect.poll(() => lista.getByRole("listitem").first().innerText()).toContain("Mov 0");
    const enPagina = await lista.getByRole("listitem").count();
    if (windowed) expect(enPagina).toBeLessThan(200);
    else expect(enPagina).toBe(n);
    // The list is as tall as all its rows, so the page scrolls to the oldest movement.
    const alto = await lista.evaluate((el) => el.getBoundingClientRect().height);
    expect(alto).toBeCloseTo(n * 61, -1);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await expect.poll(() => lista.getByRole("listitem").last().innerText()).toContain(`Mov ${n - 1}`);
    // Saving puts the new movement on top and keeps every old one.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.getByRole("button", { name: "＋ Anotar movimiento" }).click();
    await page.getByLabel("Descripción").fill("Nuevo");
    await page.getByLabel("Monto").fill("5");
    await page.getByRole("button", { name: "Guardar" }).click();
    await expect.poll(() => lista.getByRole("listitem").first().innerText()).toContain("Nuevo");
    const guardados = await page.evaluate(() => JSON.parse(localStorage.getItem("kivoFin_movs") ?? "[]").length);
    expect(guardados).toBe(n + 1);
  });
});
