// What the page tells of backups, in Chromium with the stand-in host: the notice of a backup that
// failed (with the host's reason) and its end once the folder can be written again; the offer of the
// newest backup at a start on the example data, and its restore; the seconds in the list when two rows
// share a minute. Both themes and both layouts, axe-clean, screenshots into build/test-shots/.
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect } from "vitest";
import { axe } from "./axe";
import { SHOTS, test } from "./harness";
import { baseDeDatos, fakeHost, llamadas } from "./paginaConFake";

mkdirSync(SHOTS, { recursive: true });

const AHORA = new Date(2027, 0, 2, 10, 0, 0);
const SOLO_LECTURA = "Read-only file system (os error 30)";
const AVISO =
  "⚠️ No se pudo hacer la copia de seguridad de tus datos. Se vuelve a intentar sola; mientras tanto, tus datos siguen en la app. Motivo: " +
  SOLO_LECTURA;
const OFERTA =
  "🛟 Encontramos copias de tus datos: la más reciente es del 02/01/2027 09:30, con 1.204 movimientos. ¿Restaurarla?";
const NUEVA = "kivo-finanzas-20270102-093012.json";

const mov = (i: number) => ({
  id: i,
  tipo: "gasto",
  cat: "comida",
  desc: `Compra ${i}`,
  monto: 2,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "1 ene",
  ts: new Date(2027, 0, 1, 12).getTime() - i * 60000,
});
const copia = (n: number, tema = "dark") =>
  JSON.stringify({
    app: "vorediva",
    ver: 1,
    ts: 1,
    data: {
      kivoFin_theme: JSON.stringify(tema),
      kivoFin_tasa: "50",
      kivoFin_movs: JSON.stringify(Array.from({ length: n }, (_, i) => mov(i + 1))),
      kivoFin_saldos: JSON.stringify({ efectivo: 777, zelle: 0, binance: 0, pm: 0, bsBanco: 0 }),
    },
  });
const datos = (tema: string) => ({
  kivoFin_theme: JSON.stringify(tema),
  kivoFin_tasa: "40",
  kivoFin_movs: JSON.stringify([mov(1)]),
  kivoFin_saldos: JSON.stringify({ efectivo: 100, zelle: 0, binance: 0, pm: 0, bsBanco: 0 }),
});

const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

const ponerFallo = (page: Page, motivo: string | null) =>
  page.evaluate(
    (m) => ((window as unknown as { __FAKE_HOST__: { backupsFallan: string | null } }).__FAKE_HOST__.backupsFallan = m),
    motivo,
  );

describe("a backup that fails", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`is told with its reason until one works, ${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        initScript: fakeHost({ slices: datos(tema), backupsFallan: SOLO_LECTURA }),
        prepare: (p) => p.clock.install({ time: AHORA }),
      });
      await page.getByText("¡Épale! 👋").waitFor();
      // The start's own backup (four seconds after it) finds the folder read-only.
      await page.clock.runFor(4500);
      const aviso = page.getByRole("alert").filter({ hasText: "copia de seguridad" });
      await aviso.waitFor();
      expect(await aviso.innerText()).toBe(AVISO);
      expect(await axe(page), `aviso ${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `aviso-copia-${tema}-${disposicion}.png`) });

      // Writable again: the next try makes the backup and the notice goes.
      await ponerFallo(page, null);
      await page.clock.runFor(61000);
      await aviso.waitFor({ state: "detached" });
      expect((await llamadas(page)).filter((c) => c.startsWith("store_backup")).length).toBeGreaterThan(1);
    });
  }
});

describe("a first start beside backups", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`offers the newest, ${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        // A new profile's page: the example data, in the theme under test.
        initScript: fakeHost({
          slices: { kivoFin_theme: JSON.stringify(tema) },
          archivos: { [NUEVA]: copia(1204, tema) },
        }),
        prepare: (p) => p.clock.install({ time: AHORA }),
      });
      const oferta = page.getByRole("region", { name: "Copias de tus datos" });
      await oferta.waitFor();
      expect(await oferta.getByRole("paragraph").first().innerText()).toBe(OFERTA);
      expect(await axe(page), `oferta ${tema} ${disposicion}`).toEqual([]);
      await page.screenshot({ path: join(SHOTS, `oferta-copia-${tema}-${disposicion}.png`) });
    });
  }

  test("restores the offered backup, and never backed up the example data", async ({ openPage }) => {
    const { page } = await openPage({
      initScript: fakeHost({ slices: { kivoFin_theme: '"dark"' }, archivos: { [NUEVA]: copia(3) } }),
      prepare: (p) => p.clock.install({ time: AHORA }),
    });
    await page.getByRole("region", { name: "Copias de tus datos" }).waitFor();
    await page.clock.runFor(5000);
    page.once("dialog", (d) => void d.accept());
    await Promise.all([page.waitForEvent("load"), page.getByRole("button", { name: "Restaurarla" }).click()]);
    await page.getByText("¡Épale! 👋").waitFor();
    expect(await page.locator("#root").innerText()).toContain("Tasa BCV: Bs 50,00");
    expect(JSON.parse((await baseDeDatos(page)).kivoFin_movs)).toHaveLength(3);
    const escritas = (await llamadas(page)).filter((c) => c.startsWith("store_backup") || c.startsWith("backup_write"));
    expect(escritas).toEqual([]);
    expect(await page.getByRole("region", { name: "Copias de tus datos" }).count()).toBe(0);
  });
});

describe("the list of backups", () => {
  test("shows the seconds of two rows in one minute", async ({ openPage }) => {
    const { page } = await openPage({
      initScript: fakeHost({
        slices: datos("dark"),
        archivos: {
          "kivo-finanzas-20270102-093007.json": copia(1),
          "kivo-finanzas-20270102-093059.json": copia(2),
          "kivo-finanzas-20270101-180000.json": copia(3),
        },
      }),
      prepare: (p) => p.clock.install({ time: AHORA }),
    });
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    const filas = page.getByRole("button", { name: /^Restaurar copia del / });
    await expect
      .poll(() => filas.evaluateAll((bs) => bs.map((b) => b.getAttribute("aria-label"))))
      .toEqual([
        "Restaurar copia del 02/01/2027 09:30:59",
        "Restaurar copia del 02/01/2027 09:30:07",
        "Restaurar copia del 01/01/2027 18:00",
      ]);
  });
});
