// A rate typed with a typo in the real window: the app asks first, the person says yes anyway, an
// expense of that day is valued at it; correcting the day's rate revalues the expense and its month,
// says so, and one "Deshacer" takes the correction back.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, journey, storedText, until, type Installation, SHOTS_ROOT } from "./harness";

const dos = (n: number) => String(n).padStart(2, "0");
const ahora = new Date();
const haceDias = (n: number) => new Date(ahora.getFullYear(), ahora.getMonth(), ahora.getDate() - n, 12);
// The rate of four days ago is known; three days ago gets the typo, and the expense.
const antes = haceDias(4);
const dia = haceDias(3);
const escrito = (f: Date) => `${dos(f.getDate())}/${dos(f.getMonth() + 1)}/${f.getFullYear()}`;
const clave = (f: Date) => `${f.getFullYear()}-${dos(f.getMonth() + 1)}-${dos(f.getDate())}`;
const corto = (f: Date) =>
  `${dos(f.getDate())}/${dos(f.getMonth() + 1)}${f.getFullYear() === ahora.getFullYear() ? "" : "/" + f.getFullYear()}`;

describe.sequential("a typo in a day's rate, corrected, in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");
  const shot = (name: string) => win.screenshot(join(SHOTS_ROOT, `valor-${name}.png`));
  const muestra = (texto: string) =>
    until(`the page to show ${JSON.stringify(texto)}`, async () =>
      (await win.pageText()).replace(/\s+/g, " ").includes(texto),
    );

  async function typeInto(field: string, text: string): Promise<void> {
    await win.selectAllIn(await win.waitFor(field));
    win.press("BackSpace");
    await win.type(text);
  }

  journey(
    {
      shots: { prefix: "valor-" },
      open: true,
      seed: {
        tasa: 92.85,
        tasas: [{ fecha: clave(antes), tasa: 91.3 }],
        movs: [],
        saldos: { efectivo: 100, zelle: 0, binance: 0, pm: 50000, bsBanco: 0 },
      },
    },
    (j) => ({ inst, win } = j),
  );

  it("a rate far from the day before asks first, and is kept when the person says yes", async () => {
    await win.clickText("Ajustes");
    await typeInto('//input[@placeholder="día/mes/año"]', escrito(dia));
    await typeInto('//input[@placeholder="36,50"]', "913");
    await win.clickText("Guardar tasa del día");
    await muestra("¿Seguro? Es un 900 % más que el día anterior");
    shot("pregunta");
    await win.clickText("Sí, guardar");
    await until("the typo stored", async () => (stored("tasas") ?? []).some((e: { tasa: number }) => e.tasa === 913));
  });

  it("an expense of that day is valued at the typo, as the form's hint says", async () => {
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    await win.click(await win.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
    await win.type("Mercado");
    // Pago Móvil is three below Efectivo in the account list.
    await win.key("Tab", "Down", "Down", "Down");
    await win.click(await win.waitFor('//input[@placeholder="Monto en Bs"]'));
    await win.type("1000");
    await typeInto('//input[@placeholder="dd/mm/aaaa"]', escrito(dia));
    await muestra(`≈ $1,10 a la tasa del ${corto(dia)} (Bs 913,00)`);
    shot("pista");
    await win.clickText("Guardar");
    await until("the expense stored", async () => (stored("movs") ?? []).length === 1);
    // Stored without a copy of the day's rate: it follows the history.
    expect(stored("movs")[0]).toMatchObject({ monto: 1000, cur: "BS", cuenta: "pm" });
    expect(stored("movs")[0].tasa).toBeUndefined();
    await muestra("salió $1,10");
  });

  it("correcting the day's rate revalues the expense and its month, and one undo takes it back", async () => {
    await win.clickText("Ajustes");
    await win.click(await win.waitFor(`//button[@aria-label="Corregir la tasa del ${escrito(dia)}"]`));
    await typeInto('//input[@placeholder="36,50"]', "91,30");
    await win.clickText("Guardar tasa del día");
    await muestra("Tasa del día guardada · Cambia el valor en $ de 1 movimiento");
    shot("corregida");
    await until("the correction stored", async () =>
      (stored("tasas") ?? []).some((e: { fecha: string; tasa: number }) => e.fecha === clave(dia) && e.tasa === 91.3),
    );
    await win.clickText("Movimientos");
    await muestra("salió $10,95");
    shot("mes-corregido");
    // "Deshacer" is still there: the correction goes, the typo and its $1,10 come back.
    await win.clickText("Deshacer");
    await muestra("salió $1,10");
    await until("the typo stored again", async () =>
      (stored("tasas") ?? []).some((e: { fecha: string; tasa: number }) => e.fecha === clave(dia) && e.tasa === 913),
    );
  });
});
