// Undo and edits in the real window, typed on the real keyboard: undoing right after typing the rate
// brings back the rate of before the edit, and an IOU paid in part keeps the payment when its form is
// saved afterwards.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

const SHOTS = SHOTS_ROOT;

describe.sequential("undo and edits in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS, `deshacer-${name}.png`));
  const stored = async (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");
  const valueOf = async (xpath: string) =>
    win.exec<string>("return arguments[0].value", win.ref(await win.waitFor(xpath)));
  const RATE = '//input[@aria-labelledby="kivo-tasa-titulo"]';

  journey({ open: true }, (j) => ({ inst, win } = j));

  it('"Deshacer" right after typing 36,5 over the rate brings back 92,47, not a keystroke of it', async () => {
    await win.clickText("Ajustes");
    await win.click(await win.waitFor(RATE));
    win.press("ctrl+a");
    await win.type("36,5");
    // The example data's two bolívar movements are undated: a new rate today revalues them.
    await win.waitFor(byText("Tasa cambiada · Cambia el valor en $ de 2 movimientos"));
    await until("the rate 36.5 to be stored", async () => (await stored("tasa")) === 36.5);
    screenshot("tasa-cambiada");
    await win.clickText("Deshacer");
    await until("the rate of before to be stored again", async () => (await stored("tasa")) === 92.47);
    expect(await valueOf(RATE)).toBe("92,47");
  });

  it("Ctrl+Z after typing the rate and leaving the field with Tab brings back the rate of before", async () => {
    await win.click(await win.waitFor(RATE));
    win.press("ctrl+a");
    await win.type("41,25");
    await win.key("Tab");
    // The example data's two bolívar movements are undated: a new rate today revalues them.
    await win.waitFor(byText("Tasa cambiada · Cambia el valor en $ de 2 movimientos"));
    await until("the rate 41.25 to be stored", async () => (await stored("tasa")) === 41.25);
    // Tab lands in the rate history's day field, where Ctrl+Z undoes typing: undo from the page.
    await win.click(await win.waitFor("//h1"));
    await win.key("ctrl+z");
    await until("the rate of before to be stored again", async () => (await stored("tasa")) === 92.47);
    expect(await valueOf(RATE)).toBe("92,47");
  });

  it("Ctrl+Z in a text field undoes its typing, Ctrl+Shift+Z brings it back, and nothing is recorded", async () => {
    const movs = (await stored("movs")).length;
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    const DESC = '//input[starts-with(@placeholder, "¿Qué fue?")]';
    await win.click(await win.waitFor(DESC));
    await win.type("Harina PAN");
    await win.key("ctrl+z");
    await until("the typing to be undone", async () => (await valueOf(DESC)) === "");
    await win.key("ctrl+shift+z");
    await until("the typing to be back", async () => (await valueOf(DESC)) === "Harina PAN");
    expect((await stored("movs")).length).toBe(movs);
    await win.clickText("\u2715 Cancelar");
  });

  it("a part payment of an IOU stays when the note is changed and the form saved afterwards", async () => {
    await win.clickText("Vales");
    await win.click(await win.waitFor('//button[@aria-label="editar o abonar: Luis (kivo del trabajo)"]'));
    await win.click(await win.waitFor('//input[@placeholder="Lo que se pagó"]'));
    await win.type("7,5");
    await win.clickText("Registrar abono");
    await win.waitFor(byText("$17,50"));
    // The amount lent stays; the payment is kept beside it.
    await until("the payment to be stored", async () => (await stored("vales"))[0].pagos?.[0]?.monto === 7.5);
    // The open form follows the payment.
    await win.waitFor(byText("Abono (falta $17,50)"));
    expect(await valueOf('//input[@placeholder="Monto en $"]')).toBe("25");
    await win.click(await win.waitFor('//input[@placeholder="Ej: le presté para el repuesto"]'));
    win.press("ctrl+a");
    await win.type("pagado en parte");
    screenshot("vale-tras-abono");
    await win.clickText("Guardar cambios");
    await until("the new note to be stored", async () => (await stored("vales"))[0].nota === "pagado en parte");
    expect((await stored("vales"))[0]).toMatchObject({
      persona: "Luis (kivo del trabajo)",
      monto: 25,
      pagos: [{ monto: 7.5 }],
    });
    expect(await win.pageText()).toContain("$17,50");
  });
});
