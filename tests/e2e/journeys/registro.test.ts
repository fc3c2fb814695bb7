// An account's register in the real window: recording starts with the cash held on 1 December, the
// month's expenses are entered with their days, and the register is reconciled against a typed balance.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

const CEROS = { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 };
const ahora = new Date();
// The last 1 December that is not ahead; the month's days stay behind today when it is December now.
const y = ahora.getMonth() === 11 ? ahora.getFullYear() : ahora.getFullYear() - 1;
const enDiciembre = ahora.getMonth() === 11 && ahora.getFullYear() === y;
const [d1, d2, d3] = enDiciembre && ahora.getDate() < 20 ? [1, 1, 1] : [5, 10, 20];
const fecha = (d: number) => `${String(d).padStart(2, "0")}/12/${y}`;
const campo = (etiqueta: string) => `//label[.//span[normalize-space(.)="${etiqueta}"]]//input`;

describe.sequential("an account's register in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS_ROOT, `registro-${name}.png`));
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");

  journey({ open: true, seed: { movs: [], saldos: CEROS } }, (j) => ({ inst, win } = j));

  it("takes the cash held on 1 December as the opening balance", async () => {
    await win.click(await win.waitFor('//button[@aria-label="Ajustar saldo de Efectivo $"]'));
    await win.click(await win.waitFor('//input[@aria-label="Saldo real de Efectivo $"]'));
    await win.type("200");
    await win.selectAllIn(await win.waitFor(campo("Fecha del saldo")));
    await win.type(fecha(1));
    await win.clickText("Ajustar");
    await until("the opening balance to be stored", async () => stored("movs").length === 1);
    expect(stored("movs")[0]).toMatchObject({ tipo: "ajuste", monto: 200, ts: new Date(y, 11, 1).getTime() });
    expect(stored("saldos").efectivo).toBe(200);
  });

  it("enters the month's expenses with their days", async () => {
    await win.clickText("Movimientos");
    for (const [desc, monto, d] of [
      ["Mercado", "45", d1],
      ["Pasaje", "5", d2],
      ["Arepas", "12,5", d3],
    ] as const) {
      await win.clickText("\uFF0B Anotar movimiento");
      await win.click(await win.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
      await win.type(desc);
      await win.click(await win.waitFor('//input[@placeholder="Monto en $"]'));
      await win.type(monto);
      await win.selectAllIn(await win.waitFor(campo("Fecha (día/mes/año)")));
      await win.type(fecha(d));
      await win.clickText("Guardar");
      await until(`${desc} to be stored`, async () => stored("movs").some((m: { desc: string }) => m.desc === desc));
    }
    expect(stored("saldos").efectivo).toBe(137.5);
  });

  it("opens the register from the dashboard with the balance after each movement", async () => {
    await win.clickText("Mi dinero");
    await win.click(await win.waitFor('//button[@title="Ver sus movimientos"][.//span[text()="Efectivo $"]]'));
    await win.waitFor(byText("Antes de todo lo anotado: $0,00"));
    const filas = await win.exec<string[]>(
      `return [...document.querySelectorAll("[data-registro] li")].map((li) => li.innerText.replace(/\\s+/g, " "))`,
    );
    expect(filas.map((f) => f.match(/saldo \$[\d.,]+/)?.[0])).toEqual([
      "saldo $137,50",
      "saldo $150,00",
      "saldo $155,00",
      "saldo $200,00",
    ]);
    expect(filas[3]).toContain("Ajuste de saldo");
    screenshot("efectivo");
  });

  it("reconciles with a typed balance, recording the difference once", async () => {
    await win.clickText("Conciliar con el banco");
    await win.selectAllIn(await win.waitFor(campo("Día del estado de cuenta")));
    await win.type(fecha(d2));
    await win.click(await win.waitFor(campo("Saldo del banco ($)")));
    await win.type("148");
    await win.clickText("Comparar");
    await win.waitFor(byText("\u2212$2,00"));
    const texto = await win.pageText();
    expect(texto).toContain(`En la app al ${fecha(d2)}`);
    expect(texto).toContain(d3 > d2 ? `1 movimiento después del ${fecha(d2)}` : `Nada anotado después de ese día.`);
    screenshot("conciliar");
    await win.clickText("Anotar la diferencia como ajuste");
    await win.waitFor(byText("Cuadra con el banco ✓"));
    await until("the difference to be stored", async () => stored("movs").length === 5);
    const ajustes = stored("movs").filter((m: { tipo: string }) => m.tipo === "ajuste");
    expect(ajustes.map((m: { monto: number }) => m.monto)).toEqual([-2, 200]);
    expect(stored("saldos").efectivo).toBe(135.5);
    screenshot("conciliado");
  });
});
