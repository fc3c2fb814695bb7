// The condominio priced at $45, paid from Pago Móvil in the real window: the Bs at the day's rate,
// recorded with the price and that rate as its own; then "¿Me alcanza?" on the dashboard names the
// account it leaves short, and opens the forecast.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, journey, storedText, until, type Installation, SHOTS_ROOT } from "./harness";

const dos = (n: number) => String(n).padStart(2, "0");
const hoy = new Date();
const diaMes = `${dos(hoy.getDate())}/${dos(hoy.getMonth() + 1)}`;

describe.sequential("a bill priced in dollars and the forecast, in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");
  const shot = (name: string) => win.screenshot(join(SHOTS_ROOT, `pronostico-${name}.png`));
  const muestra = (texto: string) =>
    until(`the page to show ${JSON.stringify(texto)}`, async () =>
      (await win.pageText()).replace(/\s+/g, " ").includes(texto),
    );

  journey(
    {
      shots: { prefix: "pronostico-" },
      open: true,
      seed: {
        tasa: 86.75,
        tasas: [],
        movs: [],
        sobres: [],
        saldos: { efectivo: 100, zelle: 0, binance: 0, pm: 3000, bsBanco: 0 },
      },
    },
    (j) => ({ inst, win } = j),
  );

  it("the condominio at $45 from Pago Móvil is paid in Bs at the day's rate", async () => {
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    await win.clickText("💡 Servicios y casa");
    await win.click(await win.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
    await win.type("Condominio");
    // Pago Móvil is three below Efectivo in the account list.
    await win.key("Tab", "Down", "Down", "Down");
    await win.clickText("Precio en $");
    await win.click(await win.waitFor('//input[@placeholder="Precio en $ (se paga en Bs)"]'));
    await win.type("45");
    await muestra("= Bs 3.903,75 a la tasa de hoy (Bs 86,75)");
    shot("precio");
    await win.clickText("Guardar");
    await until("the condominio stored", async () => (stored("movs") ?? []).length === 1);
    expect(stored("movs")[0]).toMatchObject({
      desc: "Condominio",
      cat: "servicios",
      monto: 3903.75,
      cur: "BS",
      cuenta: "pm",
      tasa: 86.75,
      tasaPropia: true,
      precioUSD: 45,
    });
    expect(stored("saldos").pm).toBe(-903.75);
    await muestra("Bs 3.903,75 · $45,00 a 86,75");
    shot("lista");
  });

  it("the dashboard's card names the shortfall and opens the forecast", async () => {
    await win.clickText("Mi dinero");
    await muestra(`Pago Móvil se queda corto el ${diaMes}: faltan Bs 903,75`);
    shot("tarjeta");
    await win.clickText("¿Me alcanza?");
    await muestra("Día a día, en $");
    await muestra("Los montos en Bs por venir se valoran a la tasa de hoy (Bs 86,75 por $1).");
    await win.waitFor('//*[@data-grafico="listo"]');
    await win.clickText("90 días");
    await muestra(`Se queda corto el ${diaMes}: faltan Bs 903,75`);
    shot("pantalla");
  });
});
