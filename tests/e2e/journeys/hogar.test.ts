// The household's own shape in the real window, from Ajustes to the next month's envelope: a bank
// account in bolívares and a category "Colegio" added, last month's school fee recorded in both, the
// category's envelope planned for that month, and this month's envelope holding what was left of it,
// each step checked against what the database holds.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, Installation, journey, SHOTS_ROOT, sleep, storedText, until } from "./harness";
import { MESES } from "../../../src/app/core/meses";

const dos = (n: number) => String(n).padStart(2, "0");

describe.sequential("the household's own account and category, carried into the next month", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = async (name: string) => {
    await sleep(300); // the display shows the page's last paint a moment after it
    win.screenshot(join(SHOTS_ROOT, `hogar-${name}.png`));
  };
  const stored = <T>(slice: string): T => JSON.parse(storedText(inst, `kivoFin_${slice}`) ?? "[]") as T;
  const field = (label: string) => win.waitFor(`//label[span[normalize-space(.)="${label}"]]//input`);

  // One rate and no history: a bolívar of any day is worth 1/50 of a dollar.
  journey({ shots: { prefix: "hogar-" }, open: true, seed: { movs: [], sobres: [], tasa: 50, tasas: [] } }, (j) => {
    ({ inst, win } = j);
  });

  const hoy = new Date();
  const antes = new Date(hoy.getFullYear(), hoy.getMonth() - 1, 12);
  const mesAntes = MESES[antes.getMonth()];
  const claveAntes = `${antes.getFullYear()}-${dos(antes.getMonth() + 1)}`;

  it("adds a bank account in Bs and the category Colegio in Ajustes", async () => {
    await win.clickText("Ajustes");
    await win.waitFor(byText("🗂️ Cuentas y categorías"));
    await win.clickText("＋ Nueva cuenta");
    await win.click(await field("Nombre de la cuenta"));
    await win.type("Bancamiga");
    await win.clickText("Bolívares (Bs)");
    await win.clickText("Guardar");
    await win.waitFor(byText("Cuenta agregada"));
    await until("the account to be stored", async () => {
      const c = stored<{ name: string; cur: string; tipo: string }[]>("cuentas");
      return c.length === 1 && c[0].name === "Bancamiga" && c[0].cur === "BS";
    });

    await win.clickText("＋ Nueva categoría");
    await win.click(await field("Nombre de la categoría"));
    await win.type("Colegio");
    await win.clickText("Guardar");
    await until("the category to be stored", async () => {
      const c = stored<{ label: string; tipo: string }[]>("categorias");
      return c.length === 1 && c[0].label === "Colegio" && c[0].tipo === "gasto";
    });
    await screenshot("ajustes");
  });

  it("records last month's school fee in Bs from the new account, in Colegio", async () => {
    const cuenta = stored<{ key: string }[]>("cuentas")[0].key;
    const colegio = stored<{ key: string }[]>("categorias")[0].key;
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    await win.clickText("\u{1F3F7}\u{FE0F} Colegio");
    await win.click(await win.waitFor('//input[@aria-label="Descripción"]'));
    await win.type("Mensualidad");
    // The new account is the sixth of the list, five below Efectivo.
    await win.key("Tab", "Down", "Down", "Down", "Down", "Down");
    expect(await win.exec<string>(`return document.querySelector('select[aria-label="Cuenta"]').value`)).toBe(cuenta);
    await win.click(await win.waitFor('//input[@placeholder="Monto en Bs"]'));
    await win.type("1500");
    const fecha = await win.waitFor('//input[@placeholder="dd/mm/aaaa"]');
    await win.selectAllIn(fecha);
    await win.type(`${dos(antes.getDate())}/${dos(antes.getMonth() + 1)}/${antes.getFullYear()}`);
    await screenshot("gasto");
    await win.clickText("Guardar");
    // The note says the new account went below zero, under its own name.
    await win.waitFor(byText("Movimiento anotado \u00B7 Bancamiga queda en \u2212Bs 1.500,00"));
    await screenshot("lista");

    const inicioMes = new Date(antes.getFullYear(), antes.getMonth(), 1).getTime();
    const finMes = new Date(hoy.getFullYear(), hoy.getMonth(), 1).getTime();
    await until("the fee to be stored in last month, with its account, category and currency", async () => {
      const m =
        stored<{ desc: string; cuenta: string; cat: string; cur: string; monto: number; ts: number }[]>("movs")[0];
      return (
        m?.desc === "Mensualidad" &&
        m.cuenta === cuenta &&
        m.cat === colegio &&
        m.cur === "BS" &&
        m.monto === 1500 &&
        m.ts >= inicioMes &&
        m.ts < finMes
      );
    });
    expect(JSON.parse(storedText(inst, "kivoFin_saldos") ?? "{}")[cuenta]).toBe(-1500);
  });

  it("plans Colegio's envelope for last month and carries what was left into this one", async () => {
    const colegio = stored<{ key: string }[]>("categorias")[0].key;
    await win.clickText("Sobres");
    await win.click(await win.waitFor('//button[@aria-label="Mes anterior"]'));
    await win.waitFor(byText(`${mesAntes} ${antes.getFullYear()}`));
    const campo = await win.waitFor('//input[@aria-label="Presupuesto de Colegio"]');
    await win.selectAllIn(campo);
    await win.type("50");
    await win.click(await win.waitFor("//h1")); // leave the field
    // Bs 1.500 at 50 a dollar: $30 of the $50.
    await win.waitFor(byText("quedan $20,00"));
    await screenshot("sobre-antes");

    await win.click(await win.waitFor('//button[@aria-label="Mes siguiente"]'));
    const linea = `Este mes tienes $70,00: $50,00 + $20,00 que sobraron de ${mesAntes}`;
    await win.waitFor(`//*[normalize-space(.)="${linea}"]`);
    expect(await win.pageText()).toContain("quedan $70,00");
    await screenshot("sobre-arrastre");

    // The plan is kept by the month it was set in, and only Colegio got a record.
    expect(stored<unknown[]>("sobres")).toEqual([{ id: colegio, budget: 0, desde: { [claveAntes]: 50 } }]);
  });
});
