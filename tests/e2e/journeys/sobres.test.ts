// An envelope carried over, in the real window: a budget set for last month on the Envelopes screen,
// an expense of that month recorded below it, and this month's envelope holding what was left, kept
// in the database.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, Driver, Installation, journey, SHOTS_ROOT, sleep, storedText } from "./harness";
import { MESES } from "../../../src/app/core/meses";

const dos = (n: number) => String(n).padStart(2, "0");

describe.sequential("an envelope carried over in the real window", () => {
  let win: AppWindow;
  let inst: Installation;
  let driver: Driver;
  journey({ open: true, seed: { movs: [], sobres: [{ id: "comida", budget: 0 }] } }, (j) => {
    ({ win, inst, driver } = j);
  });

  it("holds this month what last month left of its budget", async () => {
    expect(driver).toBeTruthy();
    const hoy = new Date();
    const antes = new Date(hoy.getFullYear(), hoy.getMonth() - 1, 10);
    const mesAntes = MESES[antes.getMonth()];

    await win.clickText("Sobres");
    await win.click(await win.waitFor('//button[@aria-label="Mes anterior"]'));
    await win.waitFor(byText(`${mesAntes} ${antes.getFullYear()}`));
    const campo = await win.waitFor('//input[@aria-label="Presupuesto de Comida y mercado"]');
    await win.selectAllIn(campo);
    await win.type("100");
    await win.click(await win.waitFor("//h1")); // leave the field
    await win.waitFor(byText("quedan $100,00"));

    // Last month's market: $60 of the $100.
    await win.clickText("Movimientos");
    await win.clickText("\uFF0B Anotar movimiento");
    await win.click(await win.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
    await win.type("Mercado");
    await win.click(await win.waitFor('//input[@placeholder="Monto en $"]'));
    await win.type("60");
    const fecha = await win.waitFor('//input[@placeholder="dd/mm/aaaa"]');
    await win.selectAllIn(fecha);
    await win.type(`${dos(antes.getDate())}/${dos(antes.getMonth() + 1)}/${antes.getFullYear()}`);
    await win.clickText("Guardar");
    await win.waitFor(byText("Movimiento anotado"));

    await win.clickText("Sobres");
    await win.waitFor(byText("quedan $40,00"));
    await win.click(await win.waitFor('//button[@aria-label="Mes siguiente"]'));
    const linea = `Este mes tienes $140,00: $100,00 + $40,00 que sobraron de ${mesAntes}`;
    await win.waitFor(`//*[normalize-space(.)="${linea}"]`);
    expect(await win.pageText()).toContain("quedan $140,00");
    await sleep(300); // the display shows the page's last paint a moment after it
    win.screenshot(join(SHOTS_ROOT, "sobres-arrastre.png"));

    // The plan is kept by its month, the record's own budget left as it was for the months before.
    const clave = `${antes.getFullYear()}-${dos(antes.getMonth() + 1)}`;
    expect(JSON.parse(storedText(inst, "kivoFin_sobres") ?? "[]")).toEqual([
      { id: "comida", budget: 0, desde: { [clave]: 100 } },
    ]);
  });
});
