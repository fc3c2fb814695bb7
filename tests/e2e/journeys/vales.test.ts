// Money lent and paid back in the real window: the person lends $60, receives $25 of it into Zelle,
// sees the $35 still owed and Zelle's balance up by $25, and one "Deshacer" takes the payment back.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

describe.sequential("an IOU paid back into an account, in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS_ROOT, `vales-${name}.png`));
  const stored = async (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");
  // The example data has $260 in Zelle.
  const ZELLE = 260;

  /** Zelle chosen in the payment's account list with the keyboard, as a person does with a closed
   *  drop-down: past "no account" and Efectivo $. */
  async function elegirZelle() {
    const lista = await win.waitFor('//select[@aria-label="Cuenta donde entra el abono"]');
    await win.exec("arguments[0].focus()", win.ref(lista));
    await win.key("Down", "Down");
    await until(
      "Zelle to be chosen",
      async () => (await win.exec<string>("return arguments[0].value", win.ref(lista))) === "zelle",
    );
  }

  journey({ open: true, shots: { prefix: "vales-" } }, (j) => ({ inst, win } = j));

  it("lends $60", async () => {
    await win.clickText("Vales");
    await win.clickText("\uFF0B Anotar vale");
    await win.click(await win.waitFor('//input[@placeholder="Ej: Luis del trabajo"]'));
    await win.type("Pedro");
    await win.click(await win.waitFor('//input[@placeholder="Monto en $"]'));
    await win.type("60");
    await win.clickText("Anotar vale", "button");
    await win.waitFor('//button[@aria-label="editar o abonar: Pedro"]');
    await until("the IOU to be stored", async () =>
      (await stored("vales")).some((v: { persona: string; monto: number }) => v.persona === "Pedro" && v.monto === 60),
    );
  });

  it("receives $25 of it into Zelle, and sees the $35 still owed", async () => {
    await win.click(await win.waitFor('//button[@aria-label="editar o abonar: Pedro"]'));
    await elegirZelle();
    await win.click(await win.waitFor('//input[@placeholder="Lo que se pagó"]'));
    await win.type("25");
    await win.clickText("Registrar abono");
    await win.waitFor(byText("de $60,00"));
    await win.waitFor(byText("Abono (falta $35,00)"));
    const pedro = (await stored("vales")).find((v: { persona: string }) => v.persona === "Pedro");
    expect(pedro).toMatchObject({ monto: 60, pagos: [{ monto: 25, cuenta: "zelle" }] });
    await until("Zelle's balance to be stored up by $25", async () => (await stored("saldos")).zelle === ZELLE + 25);
    const movs = await stored("movs");
    expect(movs[0]).toMatchObject({
      tipo: "ingreso",
      cat: "prestamos",
      monto: 25,
      cuenta: "zelle",
      desc: "Abono de Pedro",
    });
    screenshot("abono");
  });

  it("sees Zelle's balance up by $25 on the dashboard", async () => {
    await win.clickText("Mi dinero");
    await win.waitFor(byText("$285,00"));
    screenshot("inicio");
  });

  it("one Deshacer takes back the payment, its movement and the balance", async () => {
    await win.clickText("Vales");
    await win.click(await win.waitFor('//button[@aria-label="editar o abonar: Pedro"]'));
    await win.click(await win.waitFor('//input[@placeholder="Lo que se pagó"]'));
    await elegirZelle();
    await win.click(await win.waitFor('//input[@placeholder="Lo que se pagó"]'));
    await win.type("5");
    await win.clickText("Registrar abono");
    await win.waitFor(byText("Abono (falta $30,00)"));
    await until(
      "Zelle's balance to be stored up by $5 more",
      async () => (await stored("saldos")).zelle === ZELLE + 30,
    );
    await win.clickText("Deshacer");
    await win.waitFor(byText("Abono (falta $35,00)"));
    await until("the payment of $5 to be gone from the store", async () => {
      const pedro = (await stored("vales")).find((v: { persona: string }) => v.persona === "Pedro");
      return pedro?.pagos?.length === 1;
    });
    await until("Zelle's balance to be back", async () => (await stored("saldos")).zelle === ZELLE + 25);
    expect((await stored("movs")).filter((m: { cat: string }) => m.cat === "prestamos")).toHaveLength(1);
  });
});
