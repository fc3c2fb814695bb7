// The household's own accounts and categories in the real window: a bank account in bolívares and a
// category "Colegio" added in Ajustes, an expense recorded in both, and the dashboard and the list
// showing it under their names.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

describe.sequential("own accounts and categories in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS_ROOT, `cuentas-${name}.png`));
  const stored = <T>(slice: string): T => JSON.parse(storedText(inst, `kivoFin_${slice}`) ?? "[]") as T;
  const field = (label: string) => win.waitFor(`//label[span[normalize-space(.)="${label}"]]//input`);

  journey({ shots: { prefix: "cuentas-" }, open: true, seed: { movs: [] } }, (j) => ({ inst, win } = j));

  it("a bank account in Bs and a category Colegio are added in Ajustes", async () => {
    await win.clickText("Ajustes");
    await win.waitFor(byText("🗂️ Cuentas y categorías"));
    await win.clickText("＋ Nueva cuenta");
    await win.click(await field("Nombre de la cuenta"));
    await win.type("Banco de Venezuela");
    await win.clickText("Bolívares (Bs)");
    await win.clickText("Guardar");
    await until("the account to be stored", async () => {
      const c = stored<{ name: string; cur: string }[]>("cuentas");
      return c.length === 1 && c[0].name === "Banco de Venezuela" && c[0].cur === "BS";
    });
    await win.waitFor(byText("Cuenta agregada"));

    await win.clickText("＋ Nueva categoría");
    await win.click(await field("Nombre de la categoría"));
    await win.type("Colegio");
    await win.clickText("Guardar");
    await until("the category to be stored", async () => {
      const c = stored<{ label: string; tipo: string }[]>("categorias");
      return c.length === 1 && c[0].label === "Colegio" && c[0].tipo === "gasto";
    });
    screenshot("agregadas");
  });

  it("an expense in both shows on the dashboard's account and in the list", async () => {
    const cuenta = stored<{ key: string }[]>("cuentas")[0].key;
    const categoria = stored<{ key: string }[]>("categorias")[0].key;
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    await win.clickText("\u{1F3F7}\u{FE0F} Colegio");
    await win.click(await win.waitFor('//input[@aria-label="Descripción"]'));
    await win.type("Mensualidad");
    // The new account is the sixth of the list, five below Efectivo.
    await win.key("Tab", "Down", "Down", "Down", "Down", "Down");
    expect(await win.exec<string>(`return document.querySelector('select[aria-label="Cuenta"]').value`)).toBe(cuenta);
    await win.click(await win.waitFor('//input[@placeholder="Monto en Bs"]'));
    await win.type("1200");
    screenshot("gasto");
    await win.clickText("Guardar");
    await win.waitFor(byText("Mensualidad"));
    await until("the expense to be stored with its account and category", async () => {
      const m = stored<{ desc: string; cuenta: string; cat: string; cur: string }[]>("movs")[0];
      return m?.desc === "Mensualidad" && m.cuenta === cuenta && m.cat === categoria && m.cur === "BS";
    });
    expect(await win.pageText()).toContain("Banco de Venezuela");
    screenshot("lista");

    await win.clickText("Mi dinero");
    const row = await win.waitFor(`${byText("Banco de Venezuela")}/..`);
    expect((await win.text(row)).replace(/\s+/g, " ")).toContain("\u2212Bs 1.200,00");
    expect(JSON.parse(storedText(inst, "kivoFin_saldos") ?? "{}")[cuenta]).toBe(-1200);
    screenshot("inicio");
  });
});
