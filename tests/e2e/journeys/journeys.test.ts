// A user's journeys through the real app: the GTK window and its WebKit view under a virtual display,
// on a new installation (temporary HOME and XDG folders), clicked and typed into through the X server.
// The steps build on one another, as one person's use of the app does; a failed step skips the rest.
// Screenshots of every step land in build/journey-shots/.
import { execFileSync, spawn } from "node:child_process";
import { rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import {
  AppWindow,
  Driver,
  backups,
  byText,
  readBackup,
  sleep,
  until,
  type BackupFile,
  type Installation,
  APP,
  journey,
  SHOTS_ROOT,
} from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const SHIPPED = process.env.KIVO_APP ?? join(root, "build/kivo-vorediva");
const SHOTS = SHOTS_ROOT;

// Every slice the app writes at its first start (the rate history, the own accounts and categories and the
// schedules are written too, empty).
const EVERY_ENTRY = [
  "theme",
  "tasa",
  "saldos",
  "movs",
  "sobres",
  "metas",
  "vales",
  "tasas",
  "cuentas",
  "categorias",
  "programados",
].map((s) => "kivoFin_" + s);
const CONFIRM_RESTORE =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";
const CONFIRM_RESET = "¿Seguro? Se borran todos los datos de este equipo.";

const p2 = (n: number) => String(n).padStart(2, "0");
/** The backup name the UI gives a backup made at `ts`, in local time. */
function expectedName(ts: number): string {
  const d = new Date(ts);
  const stamp = `${d.getFullYear()}${p2(d.getMonth() + 1)}${p2(d.getDate())}-${p2(d.getHours())}${p2(d.getMinutes())}${p2(d.getSeconds())}`;
  return `kivo-finanzas-${stamp}.json`;
}
/** "kivo-finanzas-20250105-093007.json" → "05/01/2025 09:30", as the settings list shows it. */
function shownDate(name: string): string {
  const m = /(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})/.exec(name)!;
  return `${m[3]}/${m[2]}/${m[1]} ${m[4]}:${m[5]}`;
}
/** The dates of a list (newest first) as it shows them: with the seconds where two rows share a minute. */
function shownDates(names: string[]): string[] {
  const minutes = names.map(shownDate);
  return names.map((n, i) =>
    minutes[i - 1] === minutes[i] || minutes[i + 1] === minutes[i]
      ? `${minutes[i]}:${/-\d{4}(\d{2})\.json$/.exec(n)![1]}`
      : minutes[i],
  );
}
const slice = (file: BackupFile, name: string) => JSON.parse(file.data["kivoFin_" + name]);

describe("the shipped executable", () => {
  it("has no automation in it: only the test build can be driven", () => {
    const imports = (exe: string) => execFileSync("nm", ["-D", "--undefined-only", exe], { encoding: "utf8" });
    expect(imports(APP)).toContain("webkit_web_context_set_automation_allowed");
    expect(imports(SHIPPED)).not.toContain("automation");
  });
});

describe.sequential("a user's journeys in the real window", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow | null = null;
  let failed = false;
  let shot = 0;

  function screenshot(name: string) {
    win!.screenshot(join(SHOTS, `${p2(++shot)}-${name}.png`));
  }

  /** A journey step; once one fails the later ones are skipped, since each starts where the last ended. */
  function step(name: string, body: () => Promise<void>) {
    it(name, async (ctx) => {
      if (failed) ctx.skip();
      try {
        await body();
      } catch (e) {
        failed = true;
        if (win) {
          try {
            screenshot("failed");
          } catch {
            // the window may be gone
          }
        }
        throw e;
      }
    });
  }

  async function openApp(): Promise<AppWindow> {
    win = await driver.open(APP);
    return win;
  }

  async function waitForBackup(what: string, test: (f: BackupFile, name: string) => boolean): Promise<string> {
    return until(
      what,
      async () => {
        const all = backups(inst);
        const newest = all[all.length - 1];
        return newest && test(readBackup(inst, newest), newest) ? newest : null;
      },
      20_000,
    );
  }

  async function dashboardShows(total: string): Promise<void> {
    await win!.clickText("Mi dinero");
    await win!.waitFor(byText(total));
  }

  /** The text of the account row on the dashboard, e.g. "Efectivo $ $120,00". */
  async function accountRow(name: string): Promise<string> {
    const row = await win!.waitFor(`${byText(name)}/..`);
    return (await win!.text(row)).replace(/\s+/g, " ").trim();
  }

  async function backupRows(): Promise<string[]> {
    const rows = await win!.findAll(`${byText("Restaurar", "button")}/..`);
    return Promise.all(rows.map(async (r) => (await win!.text(r)).replace(/\s+/g, " ").trim()));
  }

  journey({ shots: { folder: "" }, keep: () => failed }, (j) => ({ inst, driver } = j));

  let firstBackup = "";

  step("a new installation opens on the dashboard with the example data", async () => {
    await openApp();
    await win!.waitFor(byText("$527,18"));
    const page = await win!.pageText();
    for (const seen of ["¡Épale! 👋", "= Bs 48.748,55", "+$114,29", "entró $230,00 · salió $115,71"]) {
      expect(page).toContain(seen);
    }
    expect(await accountRow("Efectivo $")).toContain("$120,00");
    expect(await accountRow("Pago Móvil")).toContain("Bs 3.900,00");
    screenshot("primer-inicio");
  });

  step("four seconds after the start one backup file holds every entry, and no other follows", async () => {
    const started = await win!.exec<number>("return performance.timeOrigin");
    firstBackup = await until("the first backup", async () => backups(inst)[0], 20_000);
    const file = readBackup(inst, firstBackup);
    expect(file.ts - started).toBeGreaterThanOrEqual(4000);
    expect(firstBackup).toBe(expectedName(file.ts));
    expect(file.app).toBe("vorediva");
    expect(file.ver).toBe(1);
    expect(Object.keys(file.data).sort()).toEqual([...EVERY_ENTRY].sort());
    expect(file.data.kivoFin_theme).toBe('"dark"');
    expect(file.data.kivoFin_tasa).toBe("92.47");
    expect(slice(file, "saldos")).toEqual({ efectivo: 120, zelle: 260, binance: 85, pm: 3900, bsBanco: 1850 });
    expect(slice(file, "movs")).toHaveLength(8);
    await sleep(5000);
    expect(backups(inst)).toEqual([firstBackup]);
  });

  step("an expense recorded on the Movements screen is listed first and the dashboard follows", async () => {
    await win!.clickText("Movimientos");
    await win!.clickText("\uFF0B Anotar movimiento");
    await win!.click(await win!.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
    await win!.type("Arepas del sábado");
    await win!.click(await win!.waitFor('//input[@placeholder="Monto en $"]'));
    await win!.type("12,5");
    screenshot("gasto-anotado");
    await win!.clickText("Guardar");

    await win!.waitFor(byText("\u2212$12,50"));
    const list = await win!.pageText();
    expect(list.indexOf("Arepas del sábado")).toBeGreaterThan(-1);
    expect(list.indexOf("Arepas del sábado")).toBeLessThan(list.indexOf("Quincena"));
    expect(await win!.find(byText("Guardar"))).toBeNull(); // the form folded after saving
    screenshot("gasto-en-la-lista");

    await dashboardShows("$514,68");
    const page = await win!.pageText();
    expect(page).toContain("+$101,79");
    expect(page).toContain("entró $230,00 · salió $128,21");
    expect(await accountRow("Efectivo $")).toContain("$107,50");
    screenshot("tablero-tras-el-gasto");

    const name = await waitForBackup(
      "the backup with the expense",
      (f) => slice(f, "movs")[0]?.desc === "Arepas del sábado",
    );
    const file = readBackup(inst, name);
    expect(slice(file, "movs")[0]).toMatchObject({
      tipo: "gasto",
      cat: "comida",
      monto: 12.5,
      cur: "USD",
      cuenta: "efectivo",
    });
    expect(slice(file, "saldos").efectivo).toBe(107.5);
  });

  step("closing the window ends the app; reopened, it shows the same data from its profile", async () => {
    const closed = win!;
    await closed.close();
    expect(closed.processAlive()).toBe(false);

    await openApp();
    const reopenedAt = await win!.exec<number>("return performance.timeOrigin");
    await win!.waitFor(byText("$514,68"));
    expect(await accountRow("Efectivo $")).toContain("$107,50");
    screenshot("reabierta");
    await win!.clickText("Movimientos");
    await win!.waitFor(byText("Arepas del sábado"));
    const list = await win!.pageText();
    expect(list.indexOf("Arepas del sábado")).toBeLessThan(list.indexOf("Quincena"));
    // The data equals the newest backup's: neither the close nor this start writes another.
    const before = backups(inst);
    await sleep(5000);
    expect(backups(inst)).toEqual(before);
    expect(readBackup(inst, before[before.length - 1]).ts).toBeLessThan(reopenedAt);
  });

  step("a backup forced in Settings with the newest's data is that one, not a twin of it", async () => {
    await win!.clickText("Ajustes");
    await win!.waitFor(byText("COPIAS GUARDADAS"));
    const before = backups(inst);
    await sleep(1100); // a backup in the same second as the last would take its name
    await win!.clickText("Respaldar ahora");
    await win!.waitFor(byText("Copia guardada en disco ✓"));
    // Two backups in a row never hold the same data: the newest already holds it.
    const after = backups(inst);
    expect(after).toEqual(before);

    const rows = await until("the list to show the new backup", async () => {
      const r = await backupRows();
      return r.length === after.length ? r : null;
    });
    // Each row: the date, then what the copy holds once it has been read.
    expect(rows.map((r) => r.replace(/\s*Restaurar$/, "").split(" · ")[0])).toEqual(shownDates([...after].reverse()));
    screenshot("copia-forzada");
  });

  step("declining a restore changes nothing; accepting one brings back that backup's data", async () => {
    const oldest = backups(inst)[0];
    expect(oldest).toBe(firstBackup);
    await win!.exec("window.__kivoSamePage = true");
    let rows = await win!.findAll(byText("Restaurar", "button"));
    await win!.click(rows[rows.length - 1]);
    expect(await win!.answerDialog(false)).toBe(CONFIRM_RESTORE);
    await sleep(500);
    expect(await win!.exec("return window.__kivoSamePage === true")).toBe(true);
    expect(await win!.find(byText("COPIAS GUARDADAS"))).not.toBeNull();

    rows = await win!.findAll(byText("Restaurar", "button"));
    expect((await backupRows()).at(-1)).toContain(shownDate(oldest));
    const beforeRestore = backups(inst);
    await win!.click(rows[rows.length - 1]);
    expect(await win!.answerDialog(true)).toBe(CONFIRM_RESTORE);
    // The data as it was went into a backup first, and the message says which.
    const saved = await until("the backup of the data before the restore", async () =>
      backups(inst).find((n) => !beforeRestore.includes(n) && n.endsWith("-antes-de-restaurar.json")),
    );
    expect(slice(readBackup(inst, saved), "movs")[0]?.desc).toBe("Arepas del sábado");
    expect(await win!.answerDialog(true)).toContain(`quedaron guardados en la copia del ${shownDate(saved)}`);
    // The page reloads and starts again on the dashboard, from the restored store.
    await until("the page to reload", async () => (await win!.exec("return window.__kivoSamePage !== true")) === true);
    await win!.waitFor(byText("$527,18"));
    expect(await accountRow("Efectivo $")).toContain("$120,00");
    screenshot("copia-restaurada");
    await win!.clickText("Movimientos");
    await win!.waitFor(byText("Quincena"));
    expect(await win!.pageText()).not.toContain("Arepas del sábado");
    // The copy restored holds the data now: kept, marked as restored, and no copy of the same data follows it.
    const restored = backups(inst).find((n) => n.startsWith(oldest.slice(0, -5) + "-restaurada-"));
    expect(restored).toBeDefined();
    expect(slice(readBackup(inst, restored!), "saldos").efectivo).toBe(120);
  });

  /** The value of a form field, read through WebDriver. */
  const valueOf = async (xpath: string) =>
    win!.exec<string>("return arguments[0].value", win!.ref(await win!.waitFor(xpath)));

  step("a mistyped amount is fixed by editing the movement, and the edit undone", async () => {
    await win!.clickText("Movimientos");
    await win!.clickText("\uFF0B Anotar movimiento");
    await win!.click(await win!.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
    await win!.type("Gasolina");
    await win!.click(await win!.waitFor('//input[@placeholder="Monto en $"]'));
    await win!.type("150");
    await win!.clickText("Guardar");
    await win!.waitFor(byText("\u2212$150,00"));

    await win!.clickText("Gasolina");
    await win!.waitFor(byText("Guardar cambios"));
    expect(await valueOf('//input[@placeholder="Monto en $"]')).toBe("150");
    await win!.click(await win!.waitFor('//input[@placeholder="Monto en $"]'));
    await win!.key("ctrl+a");
    await win!.type("15");
    screenshot("corrigiendo-monto");
    await win!.clickText("Guardar cambios");
    await win!.waitFor(byText("\u2212$15,00"));
    await win!.waitFor(byText("Movimiento corregido"));
    screenshot("corregido-con-deshacer");
    let name = await waitForBackup("the backup with the fixed amount", (f) => slice(f, "movs")[0]?.monto === 15);
    expect(slice(readBackup(inst, name), "saldos").efectivo).toBe(105);
    const id = slice(readBackup(inst, name), "movs")[0].id;

    await win!.clickText("Deshacer");
    await win!.waitFor(byText("\u2212$150,00"));
    name = await waitForBackup("the backup after the undo", (f) => slice(f, "movs")[0]?.monto === 150);
    expect(slice(readBackup(inst, name), "movs")[0].id).toBe(id);
    expect(slice(readBackup(inst, name), "saldos").efectivo).toBe(-30);
  });

  step("a purchase of $20 with Bs is one transfer row, at the operation's rate", async () => {
    await win!.clickText("\uFF0B Anotar movimiento");
    await win!.clickText("\u21C4 Transferencia");
    // The accounts are chosen with the keyboard: Pago Móvil is three below Efectivo, and back.
    await win!.click(await win!.waitFor('//input[@placeholder="Nota (opcional, ej: compra de dólares)"]'));
    await win!.type("Compra de dólares");
    await win!.key("Tab", "Down", "Down", "Down", "Tab", "Up", "Up", "Up");
    expect(await valueOf('//select[@aria-label="Sale de"]')).toBe("pm");
    expect(await valueOf('//select[@aria-label="Entra a"]')).toBe("efectivo");
    await win!.click(await win!.waitFor('//input[@aria-label="Sale"]'));
    await win!.type("7300");
    await win!.click(await win!.waitFor('//input[@aria-label="Entra"]'));
    await win!.type("20");
    await win!.waitFor(byText("Tasa de la operación: Bs 365,00 por $1 · entran $20,00"));
    screenshot("compra-de-dolares");
    await win!.clickText("Guardar");
    await win!.waitFor(
      byText(
        "Transferencia · Pago Móvil → Efectivo $ · " +
          (await win!.exec<string>(
            'return new Intl.DateTimeFormat("es-VE", { day: "numeric", month: "short" }).format(new Date())',
          )),
      ),
    );
    const name = await waitForBackup(
      "the backup with the transfer",
      (f) => slice(f, "movs")[0]?.tipo === "transferencia",
    );
    const file = readBackup(inst, name);
    expect(slice(file, "movs")[0]).toMatchObject({ cuenta: "pm", monto: 7300, destino: "efectivo", montoDestino: 20 });
    expect(slice(file, "saldos")).toMatchObject({ efectivo: -10, pm: -3400 });
    await win!.clickText("Mi dinero");
    // Not income nor spending: the month is the example data's plus the 150 of petrol.
    await win!.waitFor(byText("entró $230,00 · salió $265,71"));
  });

  step("a new IOU is added and half of it settled", async () => {
    await win!.clickText("Vales");
    await win!.clickText("\uFF0B Anotar vale");
    await win!.click(await win!.waitFor('//input[@placeholder="Ej: Luis del trabajo"]'));
    await win!.type("Pedro");
    await win!.click(await win!.waitFor('//input[@placeholder="Monto en $"]'));
    await win!.type("30");
    await win!.click(await win!.waitFor('//input[@placeholder="Ej: le presté para el repuesto"]'));
    await win!.type("Almuerzo");
    await win!.clickText("Anotar vale", "button");
    await win!.waitFor(byText("ME DEBEN (3)"));
    expect(await win!.pageText()).toContain("Almuerzo · hace 0 días");
    await win!.click(await win!.waitFor('//button[@aria-label="editar o abonar: Pedro"]'));
    await win!.click(await win!.waitFor('//input[@placeholder="Lo que se pagó"]'));
    await win!.type("15");
    screenshot("abono-al-vale");
    await win!.clickText("Registrar abono");
    await win!.waitFor(byText("Abono al vale"));
    // The backup carries the payment beside the amount lent.
    const name = await waitForBackup("the backup with the payment", (f) =>
      slice(f, "vales").some(
        (v: { persona: string; pagos?: { monto: number }[] }) => v.persona === "Pedro" && v.pagos?.[0]?.monto === 15,
      ),
    );
    expect(slice(readBackup(inst, name), "vales").at(-1)).toMatchObject({
      tipo: "me_deben",
      persona: "Pedro",
      monto: 30,
      cur: "USD",
      nota: "Almuerzo",
      dias: 0,
      pagos: [{ monto: 15 }],
    });
    expect(await win!.pageText()).toContain("$15,00");
    expect(await win!.pageText()).toContain("de $30,00");
  });

  step("deleting the example Mercado semanal gives Efectivo its $42,00 back", async () => {
    await win!.clickText("Mi dinero");
    expect(await accountRow("Efectivo $")).toContain("\u2212$10,00");
    await win!.clickText("Movimientos");
    await win!.clickText("Mercado semanal");
    await win!.clickText("Eliminar");
    await win!.waitFor(byText("Movimiento eliminado"));
    expect(await win!.pageText()).not.toContain("Mercado semanal");
    await win!.clickText("Mi dinero");
    await until("Efectivo to read $32,00", async () => (await accountRow("Efectivo $")).includes("$32,00"));
    screenshot("mercado-eliminado");
  });

  step("resetting everything, confirmed, leaves empty data that a restart keeps", async () => {
    await win!.clickText("Ajustes");
    const beforeReset = backups(inst);
    await win!.clickText("Borrar todo");
    expect(await win!.answerDialog(true)).toBe(CONFIRM_RESET);
    // First a backup of the data as it was, so the reset can be undone.
    const saved = await until("the backup before the reset", async () =>
      backups(inst).find((n) => !beforeReset.includes(n)),
    );
    expect(slice(readBackup(inst, saved), "saldos").efectivo).toBe(32); // the data as the steps before left it
    await win!.waitFor(byText("🗑️ Empezar de cero")); // the settings screen stays
    screenshot("borrado-ajustes");

    await dashboardShows("= Bs 0,00");
    const page = await win!.pageText();
    expect(page).toContain("+$0,00");
    expect(page).toContain("entró $0,00 · salió $0,00");
    expect(page).toMatch(/\b45\s*\/100/);
    expect(await accountRow("Efectivo $")).toContain("$0,00");
    expect(await accountRow("Cuenta en Bs")).toContain("Bs 0,00");
    screenshot("borrado-tablero");
    const name = await waitForBackup("the backup after the reset", (f) => slice(f, "movs").length === 0);
    const file = readBackup(inst, name);
    expect(slice(file, "vales")).toEqual([]);
    expect(slice(file, "saldos")).toEqual({ efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 });

    await win!.close();
    await openApp();
    await win!.waitFor(byText("= Bs 0,00"));
    await win!.clickText("Movimientos");
    await win!.waitFor(byText("\uFF0B Anotar movimiento"));
    const list = await win!.pageText();
    for (const seed of ["Quincena", "Mercado semanal", "Arepas del sábado"]) expect(list).not.toContain(seed);
    screenshot("borrado-reabierta");
    await win!.close();
    win = null;
  });

  step("the shipped app, started on the same folders, finds the same data in its profile", async () => {
    // With no backup left to compare with, its start writes one, which shows what it read.
    for (const n of backups(inst)) rmSync(join(inst.copias, n));
    const shipped = spawn(SHIPPED, [], { env: inst.env, stdio: "ignore" });
    const ended = new Promise((r) => shipped.once("exit", r));
    try {
      const name = await until("the shipped app's start-up backup", async () => backups(inst)[0], 30_000);
      const file = readBackup(inst, name);
      expect(slice(file, "movs")).toEqual([]);
      expect(slice(file, "saldos")).toEqual({ efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 });
    } finally {
      shipped.kill("SIGTERM");
      await Promise.race([ended, sleep(10_000)]);
    }
  });
});
