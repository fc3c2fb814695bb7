// The rate of every day in the real window: three days' rates typed in Settings, last month's
// groceries valued at their day's rate, and today's rate changing without touching their dollars.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

const SHOTS = SHOTS_ROOT;

const dos = (n: number) => String(n).padStart(2, "0");
const ahora = new Date();
// Days of last month: the 5th and the 20th have rates; the groceries are of the 12th.
const dia = (d: number) => new Date(ahora.getFullYear(), ahora.getMonth() - 1, d, 12);
const escrito = (f: Date) => `${dos(f.getDate())}/${dos(f.getMonth() + 1)}/${f.getFullYear()}`;
const clave = (f: Date) => `${f.getFullYear()}-${dos(f.getMonth() + 1)}-${dos(f.getDate())}`;
const MESES = "enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre".split(" ");
const mesPasado = `${MESES[dia(1).getMonth()]} ${dia(1).getFullYear()}`;

describe.sequential("the rate of every day in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");

  async function typeInto(field: string, text: string): Promise<void> {
    await win.click(await win.waitFor(field));
    win.press("ctrl+a");
    win.press("BackSpace");
    await win.type(text);
  }

  journey(
    {
      shots: { prefix: "tasas-" },
      open: true,
      // Groceries of last month written by an earlier version: no rate of their own.
      seed: {
        tasa: 36,
        movs: [
          {
            id: 1,
            tipo: "gasto",
            cat: "comida",
            desc: "Mercado",
            monto: 3600,
            cur: "BS",
            cuenta: "pm",
            fecha: "",
            ts: dia(12).getTime(),
          },
        ],
      },
    },
    (j) => ({ inst, win } = j),
  );

  it("three days' rates typed in Settings are stored, one per day", async () => {
    await win.clickText("Ajustes");
    for (const [f, t] of [
      [dia(5), "40"],
      [dia(20), "45,5"],
    ] as const) {
      await typeInto('//input[@placeholder="día/mes/año"]', escrito(f));
      await typeInto('//input[@placeholder="36,50"]', t);
      await win.clickText("Guardar tasa del día");
      await win.waitFor(byText(escrito(f)));
    }
    // Today's, through the "Tasa BCV" field as always (a rate other than the stored one: typing the same
    // rate again changes nothing).
    await typeInto('//input[@aria-labelledby="kivo-tasa-titulo"]', "37");
    await until("three days in the history", async () => (stored("tasas") ?? []).length === 3);
    expect(stored("tasas").map((e: { fecha: string }) => e.fecha)).toEqual([
      clave(dia(5)),
      clave(dia(20)),
      clave(ahora),
    ]);
    win.screenshot(join(SHOTS, "tasas-historial.png"));
  });

  it("last month's groceries keep their dollars when today's rate changes", async () => {
    const verMesPasado = async () => {
      await win.clickText("Mi dinero");
      // The month chosen stays while other screens are visited.
      const anterior = await win.waitFor('//button[@aria-label="Mes anterior"]');
      if (!(await win.find(byText(mesPasado)))) await win.click(anterior);
      await win.waitFor(byText(mesPasado));
    };
    await verMesPasado();
    // 3.600 Bs on the 12th, at the rate in force since the 5th (40): $90.
    await win.waitFor(byText("entró $0,00 · salió $90,00"));
    await win.clickText("Ajustes");
    await typeInto('//input[@aria-labelledby="kivo-tasa-titulo"]', "92");
    await until("today's rate 92 stored", async () => stored("tasa") === 92);
    await verMesPasado();
    await win.waitFor(byText("entró $0,00 · salió $90,00"));
    win.screenshot(join(SHOTS, "tasas-mes-pasado.png"));
    expect(await win.pageText()).toContain("Tasa BCV: Bs 92,00");
  });
});
