// An account's register in Chromium: the running balance, a dated opening balance, the reconciliation
// with the bank and its undo, a long register windowed; axe and screenshots in both themes and layouts.
import { mkdirSync } from "node:fs";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";

mkdirSync(SHOTS, { recursive: true });

// Last month, in the local days of this machine (the page runs on the same clock and zone).
const hoy = new Date();
const y = hoy.getMonth() === 0 ? hoy.getFullYear() - 1 : hoy.getFullYear();
const mes = (hoy.getMonth() + 11) % 12;
const dia = (d: number, h = 12) => new Date(y, mes, d, h).getTime();
const dd = (n: number) => String(n).padStart(2, "0");
const texto = (d: number) => `${dd(d)}/${dd(mes + 1)}/${y}`;

const mov = (id: number, o: Record<string, unknown>) => ({
  id,
  cat: "comida",
  cur: "USD",
  cuenta: "zelle",
  fecha: `${id} x`,
  ...o,
});
// Zelle opened with $500 on the 1st; $120 spent on the 5th, $40 sent to cash on the 10th, $200 in
// on the 20th: $540 today.
const MOVS = [
  mov(4, { tipo: "ingreso", cat: "sueldo", desc: "Quincena", monto: 200, ts: dia(20) }),
  mov(3, { tipo: "transferencia", cat: "transferencia", desc: "Para la calle", monto: 40, ts: dia(10) }),
  mov(2, { tipo: "gasto", desc: "Mercado", monto: 120, ts: dia(5) }),
  mov(1, { tipo: "ajuste", cat: "ajuste", desc: "Ajuste de saldo", monto: 500, ts: dia(1, 0) }),
];
Object.assign(MOVS[1], { destino: "efectivo", montoDestino: 40, curDestino: "USD" });
const SALDOS = { efectivo: 40, zelle: 540, binance: 0, pm: 0, bsBanco: 0 };
const store = (theme: string) => ({
  kivoFin_theme: JSON.stringify(theme),
  kivoFin_movs: JSON.stringify(MOVS),
  kivoFin_saldos: JSON.stringify(SALDOS),
});

const raiz = (page: Page) => page.locator("#root").innerText();
const filas = (page: Page) => page.locator("[data-registro] li").allInnerTexts();
const guardados = async (page: Page) => JSON.parse((await page.evaluate(() => localStorage.getItem("kivoFin_movs")))!);

const LAYOUTS = [
  ["desktop", 1100, 760],
  ["mobile", 390, 844],
] as const;

describe("an account's register", () => {
  test.for(["dark", "light"])(
    "in the %s theme: running balance, reconciliation recorded once and undone whole, axe clean",
    async (theme, { openPage }) => {
      for (const [layout, width, height] of LAYOUTS) {
        const { page } = await openPage({ width, height, store: store(theme) });
        await page.getByRole("button", { name: /^Zelle \$540,00/ }).click();
        await page.getByRole("heading", { name: "🏦 Zelle" }).waitFor();
        const antes = (await filas(page)).map((t) => t.replace(/\s+/g, " "));
        expect(antes).toHaveLength(4);
        for (const [i, partes] of [
          [0, ["Quincena", "＋$200,00", "saldo $540,00"]],
          [1, ["Para la calle", "Transferencia a Efectivo $", "−$40,00", "saldo $340,00"]],
          [2, ["Mercado", "−$120,00", "saldo $380,00"]],
          [3, ["Ajuste de saldo", "＋$500,00", "saldo $500,00"]],
        ] as const)
          for (const p of partes) expect(antes[i]).toContain(p);
        expect(await raiz(page)).toContain("Antes de todo lo anotado: $0,00");
        expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBe(width);
        expect(await axe(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}registro-${theme}-${layout}.png`, fullPage: true });

        await page.getByRole("button", { name: "Ajustar saldo" }).click();
        await page.getByLabel("Fecha del saldo").waitFor();
        expect(await axe(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}registro-ajustar-${theme}-${layout}.png`, fullPage: true });
        await page.getByRole("button", { name: "Cancelar" }).click();
        await page.getByRole("button", { name: "Conciliar con el banco" }).click();
        const dia = page.getByLabel("Día del estado de cuenta");
        const saldo = page.getByLabel("Saldo del banco ($)");
        const comparar = page.getByRole("button", { name: "Comparar" });
        const manana = new Date(hoy.getFullYear(), hoy.getMonth(), hoy.getDate() + 1);
        for (const [d, s, aviso] of [
          [
            `${dd(manana.getDate())}/${dd(manana.getMonth() + 1)}/${manana.getFullYear()}`,
            "10",
            "La fecha no puede ser futura.",
          ],
          ["el doce", "10", "Escribe la fecha como día/mes/año, por ejemplo 05/03/2026."],
          [texto(12), "trescientos", "Escribe el saldo con números, por ejemplo 120,50."],
        ]) {
          await dia.fill(d);
          await saldo.fill(s);
          await comparar.click();
          expect(await page.getByRole("alert").innerText()).toBe(aviso);
        }
        expect(await guardados(page)).toHaveLength(4);
        // The bank says $335,50 at the end of the 12th; the app holds $340,00 then.
        await dia.fill(texto(12));
        await saldo.fill("335,50");
        await comparar.click();
        const estado = page.getByRole("status", { name: "Comparación con el banco" });
        await expect.poll(() => estado.innerText()).toContain("Diferencia");
        const dicho = (await estado.innerText()).replace(/\s+/g, " ");
        expect(dicho).toContain(`En la app al ${texto(12)} $340,00`);
        expect(dicho).toContain("−$4,50");
        expect(await raiz(page)).toContain(`1 movimiento después del ${texto(12)}`);
        expect((await filas(page)).map((t) => t.split("\n")[1])).toEqual(["Quincena"]);
        expect(await axe(page)).toEqual([]);
        await page.screenshot({ path: `${SHOTS}conciliar-${theme}-${layout}.png`, fullPage: true });

        await page.getByRole("button", { name: "Anotar la diferencia como ajuste" }).click();
        await expect.poll(() => estado.innerText()).toContain("Cuadra con el banco ✓");
        const despues = await guardados(page);
        expect(despues).toHaveLength(5);
        expect(
          despues.filter((m: { tipo: string }) => m.tipo === "ajuste").map((m: { monto: number }) => m.monto),
        ).toEqual([-4.5, 500]);
        expect(await raiz(page)).toContain("saldo de hoy $535,50");
        await page.getByRole("button", { name: "Deshacer", exact: true }).click();
        await expect.poll(() => raiz(page)).toContain("saldo de hoy $540,00");
        expect(await guardados(page)).toEqual(MOVS);
        await page.context().close();
      }
    },
  );

  test("takes an opening balance on the 1st of last month, and a wrong date changes nothing", async ({ openPage }) => {
    const { page } = await openPage({
      width: 390,
      height: 844,
      store: {
        kivoFin_movs: JSON.stringify(MOVS.slice(0, 3)),
        kivoFin_saldos: JSON.stringify({ ...SALDOS, zelle: 40 }),
      },
    });
    await page.getByRole("button", { name: "Ajustar saldo de Zelle" }).click();
    await page.getByLabel("Saldo real de Zelle").fill("500");
    const fecha = page.getByLabel("Fecha del saldo");
    expect(await fecha.inputValue()).toBe(`${dd(hoy.getDate())}/${dd(hoy.getMonth() + 1)}/${hoy.getFullYear()}`);
    await fecha.fill("31/02/2026");
    await page.getByRole("button", { name: "Ajustar", exact: true }).click();
    expect(await page.getByRole("alert").innerText()).toBe(
      "Escribe la fecha como día/mes/año, por ejemplo 05/03/2026.",
    );
    await fecha.fill(texto(1));
    await page.getByRole("button", { name: "Ajustar", exact: true }).click();
    // The day opened with $500 before any of its movements: today's balance moves by the same $500.
    await expect.poll(() => raiz(page)).toContain("$540,00");
    const g = await guardados(page);
    expect(g[g.length - 1]).toMatchObject({ tipo: "ajuste", monto: 500, cuenta: "zelle", ts: dia(1, 0) });
    await page.getByRole("button", { name: /^Zelle \$540,00/ }).click();
    expect((await filas(page)).map((t) => t.split("\n")[1])).toEqual([
      "Quincena",
      "Para la calle",
      "Mercado",
      "Ajuste de saldo",
    ]);
  });

  test("a register of 3,000 movements is windowed and its oldest row reached by scrolling", async ({ openPage }) => {
    const n = 3000;
    const fin = dia(28);
    const movs = Array.from({ length: n }, (_, i) => ({
      id: n - i,
      tipo: "gasto",
      cat: "comida",
      desc: `Mov ${i}`,
      monto: 1,
      cur: "USD",
      cuenta: i % 2 === 0 ? "zelle" : "efectivo",
      fecha: "x",
      ts: fin - i * 3600_000,
    }));
    const { page } = await openPage({
      store: { kivoFin_movs: JSON.stringify(movs), kivoFin_saldos: JSON.stringify({ ...SALDOS, zelle: 10 }) },
    });
    await page.getByRole("button", { name: /^Zelle / }).click();
    const li = page.locator("[data-registro] li");
    await expect.poll(() => li.first().innerText()).toContain("Mov 0");
    expect(await li.count()).toBeLessThan(100);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await expect.poll(() => li.last().innerText()).toContain(`Mov ${n - 2}`);
    // 1,500 dollars went out of Zelle: after the oldest it held 10 + 1,499.
    expect(await li.last().innerText()).toContain("saldo $1.509,00");
  });
});
