import { describe, expect } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { type OpenOptions, type OpenPage, test } from "./harness";
import {
  archivos,
  fakeHost,
  llamadas,
  quitarArchivo,
  soltarEscrituras,
  tienda,
  type HostOpciones,
} from "./paginaConFake";

// The page clock stands still at this local moment, so no automatic backup (4000 ms after the
// app's first writes) ever runs on its own and every forced one gets this stamp.
const AHORA = new Date(2025, 0, 5, 9, 30, 7);
const NUEVO = "kivo-finanzas-20250105-093007.json";
const VIEJO = "kivo-finanzas-20250104-080000.json";
const MAS_VIEJO = "kivo-finanzas-20250103-211500.json";

async function abrir(
  openPage: OpenPage,
  host: HostOpciones | null,
  extra: OpenOptions = {},
): Promise<{ ctx: BrowserContext; page: Page }> {
  const r = await openPage({
    ...extra,
    initScript: host ? fakeHost({ soloBackups: true, ...host }) : undefined,
    prepare: async (page) => {
      await page.clock.install({ time: AHORA.getTime() - 1000 });
      await page.clock.pauseAt(AHORA);
    },
  });
  await r.page.getByRole("button", { name: "Ajustes", exact: true }).click();
  await r.page.getByText("🛟 Copias de seguridad").waitFor();
  return r;
}

// Each row's date; what the copy holds follows it after " · " once read.
const fechas = (page: Page) =>
  page
    .getByRole("button", { name: /^Restaurar copia del / })
    .evaluateAll((bs) => bs.map((b) => (b.previousElementSibling?.textContent ?? "").split(" · ")[0]));

const panel = (page: Page) => page.locator("#root").innerText();

describe("backup panel in the browser", () => {
  test("without the host only says where backups live", async ({ openPage }) => {
    const { page } = await abrir(openPage, null);
    expect(await panel(page)).toContain("Abre la app de escritorio KIVO para tener copias de seguridad en tu equipo.");
    expect(await page.getByRole("button", { name: "Respaldar ahora" }).count()).toBe(0);
    expect(await panel(page)).not.toContain("COPIAS GUARDADAS");
  });

  test("forces a backup: busy, then saved, and the new file heads the list", async ({ openPage }) => {
    const viejo = JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data: {} });
    const { page } = await abrir(openPage, {
      retenerEscrituras: true,
      archivos: { [VIEJO]: viejo, [MAS_VIEJO]: viejo, "notas.json": "x" },
    });
    await expect.poll(() => fechas(page)).toEqual(["04/01/2025 08:00", "03/01/2025 21:15"]);
    await page.getByRole("button", { name: "Respaldar ahora" }).click();
    const ocupado = page.getByRole("button", { name: "Guardando…" });
    await ocupado.waitFor();
    expect(await ocupado.isDisabled()).toBe(true);
    expect(await ocupado.evaluate((b) => getComputedStyle(b).opacity)).toBe("0.6");
    await soltarEscrituras(page);
    await page.getByText("Copia guardada en disco ✓").waitFor();
    expect(await page.getByRole("button", { name: "Respaldar ahora" }).isEnabled()).toBe(true);
    await expect.poll(() => fechas(page)).toEqual(["05/01/2025 09:30", "04/01/2025 08:00", "03/01/2025 21:15"]);
    const copia = JSON.parse((await archivos(page))[NUEVO]);
    expect(copia).toMatchObject({ app: "vorediva", ver: 1, ts: AHORA.getTime() });
    expect(copia.data).toEqual(await tienda(page));
  });

  test("says so when the write fails, and lists again", async ({ openPage }) => {
    const { page } = await abrir(openPage, {
      falla: { backup_write: "Acceso denegado. (os error 5)" },
      archivos: { [VIEJO]: "{}" },
    });
    await expect.poll(() => fechas(page)).toEqual(["04/01/2025 08:00"]);
    const listados = async () => (await llamadas(page)).filter((c) => c === "backup_list").length;
    const antes = await listados();
    await page.getByRole("button", { name: "Respaldar ahora" }).click();
    await page.getByText("No se pudo guardar la copia: Acceso denegado. (os error 5)").waitFor();
    expect(await listados()).toBe(antes + 1);
    expect(Object.keys(await archivos(page))).toEqual([VIEJO]);
    expect(await fechas(page)).toEqual(["04/01/2025 08:00"]);
  });

  test("reads nothing when the restore is declined", async ({ openPage }) => {
    const { page } = await abrir(openPage, { archivos: { [VIEJO]: JSON.stringify({ data: { kivoFin_tasa: "10" } }) } });
    const antes = await tienda(page);
    const textos: string[] = [];
    page.once("dialog", (d) => {
      textos.push(d.message());
      void d.dismiss();
    });
    // The row has read the file once, for what it holds; a declined restore reads nothing more.
    await page.getByText("· 0 movimientos · $0,00", { exact: false }).waitFor();
    const lecturas = async () => (await llamadas(page)).filter((c) => c.startsWith("backup_read")).length;
    const leidas = await lecturas();
    await page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click();
    await expect
      .poll(() => textos)
      .toEqual(["¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia."]);
    expect(await lecturas()).toBe(leidas);
    expect((await llamadas(page)).some((c) => c.startsWith("backup_write"))).toBe(false);
    expect(await tienda(page)).toEqual(antes);
    expect(await panel(page)).toContain("COPIAS GUARDADAS");
  });

  test.for<[string, Record<string, string>, string]>([
    ["a file that is not JSON", { [VIEJO]: "{esto no es json" }, "No se pudo leer la copia"],
    [
      "a file that is gone",
      {},
      "Esa copia ya no está en la carpeta de copias (se borró o se movió), así que no se restauró nada. Elige otra de la lista.",
    ],
  ])("changes nothing for %s", async ([, extra, dice], { openPage }) => {
    // The list offers VIEJO; in the second case the file vanished after the listing.
    const { page } = await abrir(openPage, { archivos: { [VIEJO]: "{}", ...extra } });
    if (!(VIEJO in extra)) await quitarArchivo(page, VIEJO);
    await page.evaluate(() => ((window as unknown as { __sinRecargar: boolean }).__sinRecargar = true));
    const antes = await tienda(page);
    page.once("dialog", (d) => void d.accept());
    await page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click();
    await page.getByText(dice, { exact: true }).waitFor();
    expect(await page.evaluate(() => (window as unknown as { __sinRecargar?: boolean }).__sinRecargar)).toBe(true);
    expect(await tienda(page)).toEqual(antes);
    // The list no longer offers a file that is gone.
    if (!(VIEJO in extra)) await expect.poll(() => fechas(page)).toEqual([]);
  });

  test("restores a file without data by writing nothing, and still reloads", async ({ openPage }) => {
    const { page } = await abrir(openPage, {
      archivos: { [VIEJO]: JSON.stringify({ app: "vorediva", ver: 1, ts: 5 }) },
    });
    const antes = await tienda(page);
    page.once("dialog", (d) => void d.accept());
    await Promise.all([
      page.waitForEvent("load"),
      page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click(),
    ]);
    await page.getByText("¡Épale! 👋").waitFor();
    expect(await tienda(page)).toEqual(antes);
  });

  test("restores a good file: its entries in the store, the others untouched, the dashboard shown", async ({
    openPage,
  }) => {
    const data = {
      kivoFin_tasa: "50",
      kivoFin_vales: "[]",
      kivoFin_saldos: JSON.stringify({ efectivo: 1000, zelle: 0, binance: 0, pm: 0, bsBanco: 0 }),
    };
    const { page } = await abrir(
      openPage,
      { archivos: { [VIEJO]: JSON.stringify({ app: "vorediva", ver: 1, ts: 5, data }) } },
      { store: { kivoFin_theme: '"light"' } },
    );
    const antes = await tienda(page);
    page.once("dialog", (d) => void d.accept());
    await Promise.all([
      page.waitForEvent("load"),
      page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click(),
    ]);
    await page.getByText("¡Épale! 👋").waitFor();
    expect(await page.locator("#root").innerText()).toContain("Tasa BCV: Bs 50,00");
    const despues = await tienda(page);
    expect(despues).toEqual({ ...antes, ...data });
    expect(despues.kivoFin_theme).toBe('"light"');
    expect(await page.evaluate(() => document.documentElement.getAttribute("data-theme"))).toBe("light");
  });
});
