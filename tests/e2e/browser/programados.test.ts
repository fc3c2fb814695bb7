// Scheduled movements in Chromium: the dashboard's due list, the list of schedules and its form, in
// both themes and both layouts, axe clean, with screenshots into build/test-shots/; and recording,
// postponing and skipping from the due list, each one "Deshacer".
import { join } from "node:path";
import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { tienda } from "./paginaConFake";

const condominio = {
  id: 11,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: null,
  precioUSD: 45,
  cur: "BS",
  cuenta: "pm",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  dia: 5,
  inicio: "2027-02-01",
};
const quincena = {
  id: 12,
  tipo: "ingreso",
  montoTipo: "aproximado",
  monto: 9000,
  cur: "BS",
  cuenta: "bsBanco",
  cat: "sueldo",
  desc: "Quincena",
  repite: "quincenal",
  quincena: "15yUltimo",
  inicio: "2027-01-20",
};
const store = (tema = "dark") => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "86.75",
  kivoFin_programados: JSON.stringify([condominio, quincena]),
});
// The page's clock: 5 February 2027, the condominio's day, the quincena of 31 January overdue.
const HOY = new Date(2027, 1, 5, 10, 0, 0);

const lista = (page: Page) => page.getByRole("region", { name: "🗓️ Por pagar y por cobrar" });
const programados = async (page: Page) => JSON.parse((await tienda(page)).kivoFin_programados ?? "[]");

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("scheduled movements in the browser", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`due list, schedules and their form: ${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({ width, height, store: store(tema), prepare: (p) => p.clock.setFixedTime(HOY) });
      const l = lista(page);
      await expect.poll(() => l.innerText()).toContain("Condominio");
      const texto = await l.innerText();
      expect(texto).toContain("Vencido el 31/01");
      expect(texto).toContain("Hoy · hoy Bs 3.903,75");
      expect(await axe(page), "dashboard").toEqual([]);
      await page.screenshot({ path: join(SHOTS, `por-pagar-${tema}-${disposicion}.png`), fullPage: true });

      await l.getByRole("button", { name: "Programados" }).click();
      const tuyos = page.getByRole("list", { name: "Tus programados" });
      await expect.poll(() => tuyos.innerText()).toContain("$45,00 en Bs · cada mes el 5 · Pago Móvil");
      expect(await tuyos.innerText()).toContain("≈ Bs 9.000,00 · el 15 y el último día del mes");
      expect(await axe(page), "list").toEqual([]);
      await page.getByRole("button", { name: "＋ Nuevo programado" }).click();
      await page.getByRole("textbox", { name: "Descripción" }).fill("Internet");
      expect(await axe(page), "form").toEqual([]);
      await page.screenshot({ path: join(SHOTS, `programado-form-${tema}-${disposicion}.png`), fullPage: true });
    });
  }

  test("Registrar opens the filled form; saved, the occurrence leaves the due list, and Deshacer brings it back", async ({
    openPage,
  }) => {
    const { page } = await openPage({ store: store(), prepare: (p) => p.clock.setFixedTime(HOY) });
    await lista(page).getByRole("button", { name: "Registrar Condominio del 05/02" }).click();
    await expect.poll(() => page.getByRole("status").first().innerText()).toBe("Registrando «Condominio» del 05/02.");
    // Priced in $ paid in Bs: the form opens on the price, the Bs worked out at the day's rate.
    expect(await page.getByRole("textbox", { name: "Precio en $" }).inputValue()).toBe("45");
    await expect.poll(() => page.getByText(/^= Bs 3\.903,75 a la tasa/).count()).toBe(1);
    await page.getByRole("button", { name: "Guardar", exact: true }).click();
    await expect
      .poll(async () => JSON.parse((await tienda(page)).kivoFin_movs)[0])
      .toMatchObject({
        desc: "Condominio",
        monto: 3903.75,
        cuenta: "pm",
        programado: 11,
        ocurrencia: "2027-02-05",
        precioUSD: 45,
        tasaPropia: true,
      });
    await page.getByRole("button", { name: "Mi dinero", exact: true }).click();
    await expect.poll(() => lista(page).innerText()).not.toContain("Condominio");
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect.poll(() => lista(page).innerText()).toContain("Condominio");
  });

  test.for<[string, (p: Page) => Promise<void>, object]>([
    [
      "Saltar",
      (p) => lista(p).getByRole("button", { name: "Saltar Quincena del 31/01 esta vez" }).click(),
      { saltadas: ["2027-01-31"] },
    ],
    [
      "Posponer",
      async (p) => {
        await lista(p).getByRole("button", { name: "Posponer Quincena del 31/01" }).click();
        await lista(p)
          .getByRole("textbox", { name: "Nuevo día para Quincena del 31/01 (día/mes/año)" })
          .fill("08/02/2027");
        await lista(p).getByRole("button", { name: "Posponer al día" }).click();
      },
      { pospuestas: { "2027-01-31": "2027-02-08" } },
    ],
  ])("%s changes the schedule, never the movements, and is one Deshacer", async ([, hacer, cambio], { openPage }) => {
    const { page } = await openPage({ store: store(), prepare: (p) => p.clock.setFixedTime(HOY) });
    await expect.poll(() => lista(page).innerText()).toContain("Vencido el 31/01");
    const movs = (await tienda(page)).kivoFin_movs;
    await hacer(page);
    await expect.poll(async () => (await programados(page))[1]).toMatchObject(cambio);
    expect((await tienda(page)).kivoFin_movs).toBe(movs);
    expect(await lista(page).innerText()).not.toContain("Vencido el 31/01");
    await page.getByRole("button", { name: "Deshacer" }).click();
    await expect.poll(async () => (await programados(page))[1]).toEqual(quincena);
  });
});
