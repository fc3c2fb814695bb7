// Numbers typed the way people here type them, on the real keyboard into the real window's three
// number fields (rate, envelope budget, movement amount), and what the store then holds.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";
import { mesDe } from "../../../src/app/core/figuras";
import { presupuestoEn } from "../../../src/app/core/sobresMes";

const SHOTS = SHOTS_ROOT;

// Typed text, and the number it stands for (null: refused).
const TYPED: [string, number | null][] = [
  ["36,5", 36.5],
  ["1.234,56", 1234.56],
  ["2.200", 2200],
  ["12,5", 12.5],
  ["abc", null],
];

describe.sequential("numbers typed on the keyboard in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS, `numeros-${name}.png`));
  const stored = async (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");

  /**
   * Replaces the whole text of the field with `text`, typed key by key over the selected text (never
   * an emptied field in between, which a pause in the typing would take as a budget of 0).
   */
  async function typeInto(field: string, text: string): Promise<void> {
    await win.click(await win.waitFor(field));
    win.press("ctrl+a");
    await win.type(text);
  }

  journey({ shots: { prefix: "numeros-" }, open: true }, (j) => ({ inst, win } = j));

  it('the rate field stores each readable rate as typed and keeps the last one for "abc"', async () => {
    await win.clickText("Ajustes");
    const field = '//input[@aria-labelledby="kivo-tasa-titulo"]';
    let rate = 92.47;
    for (const [text, n] of TYPED) {
      await typeInto(field, text);
      if (n !== null) rate = n;
      await until(`the rate ${rate} to be stored after typing ${text}`, async () => (await stored("tasa")) === rate);
      expect(
        await win.exec<string>(
          `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`,
          field,
        ),
      ).toBe(text);
    }
    screenshot("tasa-abc");
    await win.click(await win.waitFor("//h1"));
    await until(
      "the field to show the stored rate",
      async () =>
        (await win.exec<string>(
          `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`,
          field,
        )) === "12,50",
    );
    expect(await stored("tasa")).toBe(12.5);
  });

  it('an envelope\'s budget field stores each readable budget and keeps the last one for "abc"', async () => {
    await win.clickText("Sobres");
    const field = '//input[@aria-label="Presupuesto de Comida y mercado"]';
    let budget = 120;
    for (const [text, n] of TYPED) {
      await typeInto(field, text);
      if (n !== null) budget = n;
      await until(
        `the budget ${budget} to be stored after typing ${text}`,
        async () => presupuestoEn((await stored("sobres"))[0], mesDe(new Date())) === budget,
      );
    }
    await win.click(await win.waitFor("//h1"));
    await until(
      "the field to show the stored budget",
      async () =>
        (await win.exec<string>(
          `return document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.value`,
          field,
        )) === "12,50",
    );
    screenshot("presupuesto");
  });

  it('the amount field saves each readable amount with its movement and saves nothing for "abc"', async () => {
    await win.clickText("Movimientos");
    for (const [text, n] of TYPED) {
      const before = (await stored("movs")).length;
      if (!(await win.find(byText("Guardar")))) await win.clickText("\uFF0B Anotar movimiento");
      await typeInto('//input[@aria-label="Descripción"]', `Compra de ${text}`);
      await typeInto('//input[@aria-label="Monto"]', text);
      if (n === null) screenshot("monto-abc");
      await win.clickText("Guardar");
      if (n === null) {
        // Refused: the form stays open with the text as typed, and nothing is saved.
        await win.waitFor('//input[@aria-label="Monto"][@aria-invalid="true"]');
        expect(await win.exec<string>(`return document.querySelector('input[aria-label="Monto"]').value`)).toBe("abc");
        expect((await stored("movs")).length).toBe(before);
      } else {
        await until(`the movement with ${text} to be saved`, async () => (await stored("movs")).length === before + 1);
        expect((await stored("movs"))[0]).toMatchObject({ desc: `Compra de ${text}`, monto: n });
      }
    }
    screenshot("montos");
  });
});
