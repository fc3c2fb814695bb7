import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { BrowserContext, Page } from "playwright-core";
import { openApp, startHarness, type Harness, type OpenOptions } from "./harness";
import { archivos, hostFalso, llamadas, soltarEscrituras, tienda, type HostFalsoOpciones } from "./hostFalso";

let h: Harness;
beforeAll(async () => {
  h = await startHarness();
});
afterAll(async () => {
  await h?.close();
});

// The page clock stands still at this local moment, so no automatic backup (4000 ms after the
// app's first writes) ever runs on its own and every forced one gets this stamp.
const AHORA = new Date(2025, 0, 5, 9, 30, 7);
const NUEVO = "kivo-finanzas-20250105-093007.json";
const VIEJO = "kivo-finanzas-20250104-080000.json";
const MAS_VIEJO = "kivo-finanzas-20250103-211500.json";

async function abrir(host: HostFalsoOpciones | null, extra: OpenOptions = {}): Promise<{ ctx: BrowserContext; page: Page }> {
  const r = await openApp(h, {
    ...extra,
    initScript: host ? hostFalso(host) : undefined,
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
  it("without the host only says where backups live", async () => {
    const { ctx, page } = await abrir(null);
    try {
      expect(await panel(page)).toContain("Abre la app de escritorio KIVO para tener copias de seguridad en tu equipo.");
      expect(await page.getByRole("button", { name: "Respaldar ahora" }).count()).toBe(0);
      expect(await panel(page)).not.toContain("COPIAS GUARDADAS");
    } finally {
      await ctx.close();
    }
  });

  it("forces a backup: busy, then saved, and the new file heads the list", async () => {
    const viejo = JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data: {} });
    const { ctx, page } = await abrir({ retenerEscrituras: true, archivos: { [VIEJO]: viejo, [MAS_VIEJO]: viejo, "notas.json": "x" } });
    try {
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
    } finally {
      await ctx.close();
    }
  });

  it("says so when the write fails, and lists again", async () => {
    const { ctx, page } = await abrir({ fallaEscritura: true, archivos: { [VIEJO]: "{}" } });
    try {
      await expect.poll(() => fechas(page)).toEqual(["04/01/2025 08:00"]);
      await page.getByRole("button", { name: "Respaldar ahora" }).click();
      await page.getByText("No se pudo guardar la copia").waitFor();
      expect((await llamadas(page)).filter((c) => c === "backup_list")).toHaveLength(2);
      expect(Object.keys(await archivos(page))).toEqual([VIEJO]);
      expect(await fechas(page)).toEqual(["04/01/2025 08:00"]);
    } finally {
      await ctx.close();
    }
  });

  it("reads nothing when the restore is declined", async () => {
    const { ctx, page } = await abrir({ archivos: { [VIEJO]: JSON.stringify({ data: { kivoFin_tasa: "10" } }) } });
    try {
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
      await expect.poll(() => textos).toEqual([
        "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.",
      ]);
      expect(await lecturas()).toBe(leidas);
      expect((await llamadas(page)).some((c) => c.startsWith("backup_write"))).toBe(false);
      expect(await tienda(page)).toEqual(antes);
      expect(await panel(page)).toContain("COPIAS GUARDADAS");
    } finally {
      await ctx.close();
    }
  });

  it.each([
    ["a file that is not JSON", { [VIEJO]: "{esto no es json" }],
    ["a file that is gone", {}],
  ])("changes nothing for %s", async (_, extra) => {
    // The list offers VIEJO; in the second case the file vanished after the listing.
    const { ctx, page } = await abrir({ archivos: { [VIEJO]: "{}", ...extra } });
    try {
      if (!(VIEJO in extra)) await page.evaluate((n) => {
        const f = JSON.parse(sessionStorage.getItem("__host_files")!);
        delete f[n];
        sessionStorage.setItem("__host_files", JSON.stringify(f));
      }, VIEJO);
      await page.evaluate(() => ((window as unknown as { __sinRecargar: boolean }).__sinRecargar = true));
      const antes = await tienda(page);
      page.once("dialog", (d) => void d.accept());
      await page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click();
      await page.getByText("No se pudo leer la copia").waitFor();
      expect(await page.evaluate(() => (window as unknown as { __sinRecargar?: boolean }).__sinRecargar)).toBe(true);
      expect(await tienda(page)).toEqual(antes);
    } finally {
      await ctx.close();
    }
  });

  it("restores a file without data by writing nothing, and still reloads", async () => {
    const { ctx, page } = await abrir({ archivos: { [VIEJO]: JSON.stringify({ app: "vorediva", ver: 1, ts: 5 }) } });
    try {
      const antes = await tienda(page);
      page.once("dialog", (d) => void d.accept());
      await Promise.all([page.waitForEvent("load"), page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click()]);
      await page.getByText("¡Épale! 👋").waitFor();
      expect(await tienda(page)).toEqual(antes);
    } finally {
      await ctx.close();
    }
  });

  it("restores a good file: its entries in the store, the others untouched, the dashboard shown", async () => {
    const data = {
      kivoFin_tasa: "50",
      kivoFin_vales: "[]",
      kivoFin_saldos: JSON.stringify({ efectivo: 1000, zelle: 0, binance: 0, pm: 0, bsBanco: 0 }),
    };
    const { ctx, page } = await abrir(
      { archivos: { [VIEJO]: JSON.stringify({ app: "vorediva", ver: 1, ts: 5, data }) } },
      { store: { kivoFin_theme: '"light"' } },
    );
    try {
      const antes = await tienda(page);
      page.once("dialog", (d) => void d.accept());
      await Promise.all([page.waitForEvent("load"), page.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:00" }).click()]);
      await page.getByText("¡Épale! 👋").waitFor();
      expect(await page.locator("#root").innerText()).toContain("Tasa BCV: Bs 50,00");
      const despues = await tienda(page);
      expect(despues).toEqual({ ...antes, ...data });
      expect(despues.kivoFin_theme).toBe('"light"');
      expect(await page.evaluate(() => document.documentElement.getAttribute("data-theme"))).toBe("light");
    } finally {
      await ctx.close();
    }
  });
});
