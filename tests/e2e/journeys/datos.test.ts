// The household's data in the real window: what reaches the host's database, and what happens when
// the process dies, the disk fills up, a large backup comes back, or a profile of the release that
// kept the data in the web view's storage is opened. Each case on its own installation.
import { execFileSync } from "node:child_process";
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import {
  AppWindow,
  backups,
  byText,
  Driver,
  freshInstallation,
  ID,
  readBackup,
  sleep,
  storedText,
  until,
  type Installation,
  APP,
  WEBDRIVER,
  SHOTS_ROOT,
} from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const SHOTS = SHOTS_ROOT;
const SEVEN_ENTRIES = ["metas", "movs", "saldos", "sobres", "tasa", "theme", "vales"].map((s) => "kivoFin_" + s);
/** The data folder as the release before the database left it (how it was made: fixtures/README.md). */
const OLD_PROFILE = join(root, "tests/e2e/journeys/fixtures/perfil-almacen-web.tar.gz");
const AVISO_PROBLEMA = "⚠️ Tus cambios no se están guardando. ";
const AVISO_EJEMPLO = " Lo que ves son datos de ejemplo, no los tuyos: no se guardará nada de lo que cambies.";
const CONFIRM_RESTORE =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";

let driver: Driver | null = null;
let win: AppWindow | null = null;
const mounted: string[] = [];

// Each test makes its own installation (some before the app may see it): the driver of the journeys'
// fixture, ended as it ends its own, with every window it opened.
afterEach(async () => {
  win = null;
  await driver?.end();
  driver = null;
  for (const m of mounted.splice(0)) execFileSync("umount", ["-l", m]);
});

async function open(inst: Installation): Promise<AppWindow> {
  driver ??= await Driver.start(WEBDRIVER, { ...inst.env });
  win = await driver.open(APP);
  await win.waitFor(byText("Mi dinero"));
  return win;
}

/** What the host delivered to the page at its last load: the slices of the database. */
const delivered = (w: AppWindow) => w.exec<Record<string, unknown>>("return (window.__KIVO_DB__ || {}).slices || null");

async function addExpense(w: AppWindow, desc: string, amount: string): Promise<void> {
  await w.clickText("Movimientos");
  await w.clickText("\uFF0B Anotar movimiento");
  await w.click(await w.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]'));
  await w.type(desc);
  await w.click(await w.waitFor('//input[@placeholder="Monto en $"]'));
  await w.type(amount);
}

/** The "kivoFin_" entries of the web view's own storage under `dir`, read from its file (values are UTF-16). */
function oldEntries(dir: string): Record<string, string> {
  const [file] = execFileSync("find", [join(dir, "webview"), "-name", "localstorage.sqlite3"], { encoding: "utf8" })
    .split("\n")
    .filter(Boolean);
  const sql = "SELECT key || ' ' || hex(value) FROM ItemTable WHERE key LIKE 'kivoFin\\_%' ESCAPE '\\';";
  const out = execFileSync("sqlite3", ["-readonly", "-batch", file, sql], { encoding: "utf8" });
  const entries = out
    .split("\n")
    .filter(Boolean)
    .map((l) => l.split(" "))
    .map(([k, hex]) => [k, Buffer.from(hex, "hex").toString("utf16le")]);
  return Object.fromEntries(entries);
}

/** Every process under `pid`, and `pid` itself (the web and network processes are its children). */
function tree(pid: number): number[] {
  const parent = new Map<number, number>();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, "utf8");
      parent.set(Number(d), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // gone meanwhile
    }
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) for (const [c, p] of parent) if (p === out[i]) out.push(c);
  return out;
}

describe.sequential("the data in the host's database, in the real window", () => {
  it("keeps a movement when the whole process tree is killed 100 ms after Guardar", async () => {
    const inst = freshInstallation();
    const w = await open(inst);
    await addExpense(w, "Pan de la esquina", "3,25");
    const guardar = await w.waitFor(byText("Guardar"));
    const all = tree(w.pid);
    await w.click(guardar);
    // 100 ms after the page drew the saved movement (under a loaded test machine the click itself
    // can take longer than that to reach the page).
    await w.waitFor(byText("Pan de la esquina"));
    await sleep(100);
    for (const p of all) {
      try {
        process.kill(p, "SIGKILL");
      } catch {
        // already gone
      }
    }
    await until("the killed app to be gone", async () => !w.processAlive());
    win = null;
    await driver!.stop();
    driver = null;
    const again = await open(inst);
    const movs = (await delivered(again))!.kivoFin_movs as { desc: string; monto: number }[];
    expect(movs[0]).toMatchObject({ desc: "Pan de la esquina", monto: 3.25 });
    expect((await delivered(again))!.kivoFin_saldos).toMatchObject({ efectivo: 120 - 3.25 });
  });

  it("says so when the disk is full, keeps the change on screen, and saves it once there is room", async (ctx) => {
    if (process.getuid?.() !== 0) ctx.skip();
    const inst = freshInstallation();
    const data = inst.env.XDG_DATA_HOME!;
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=24m,mode=0700", "tmpfs", data]);
    mounted.push(data);
    const w = await open(inst);
    // Fill what is left of the disk.
    const filler = join(data, "relleno");
    try {
      execFileSync("dd", ["if=/dev/zero", `of=${filler}`, "bs=64k"], { stdio: "ignore" });
    } catch {
      // "No space left on device" is the point
    }
    await addExpense(w, "Harina", "7");
    await w.clickText("Guardar");
    const banner = await w.waitFor('//*[@role="alert"]');
    const text = await w.text(banner);
    expect(text).toContain("Tus últimos cambios no se han podido guardar en el disco");
    expect(text).toContain("(os error 28)");
    expect(await w.pageText()).toContain("Harina");
    // On every screen, until it is saved.
    await w.clickText("Ajustes");
    await w.waitFor('//*[@role="alert"]');
    mkdirSync(SHOTS, { recursive: true });
    w.screenshot(join(SHOTS, "datos-disco-lleno.png"));

    rmSync(filler);
    await w.waitGone('//*[@role="alert"]', 30_000);
    await w.exec("location.reload()");
    await w.waitFor(byText("Mi dinero"));
    const movs = (await delivered(w))!.kivoFin_movs as { desc: string }[];
    expect(movs[0].desc).toBe("Harina");
    expect((await delivered(w))!.kivoFin_saldos).toMatchObject({ efectivo: 113 });
  });

  it("says so when the data file is damaged, and a restore from a backup is the way out", async () => {
    const inst = freshInstallation();
    const dir = join(inst.env.XDG_DATA_HOME!, ID);
    mkdirSync(inst.copias, { recursive: true, mode: 0o700 });
    const garbage = Buffer.alloc(8192, 0xa5);
    writeFileSync(join(dir, "datos.sqlite3"), garbage, { mode: 0o600 });
    const data = { kivoFin_tasa: "44.5", kivoFin_saldos: '{"efectivo":77,"zelle":0,"binance":0,"pm":0,"bsBanco":0}' };
    writeFileSync(
      join(inst.copias, "kivo-finanzas-20991231-235959.json"),
      JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data }),
    );
    const w = await open(inst);
    const banner = await w.waitFor('//*[@role="alert"]');
    expect(await w.text(banner)).toContain("El archivo de datos está dañado y no se ha tocado");
    mkdirSync(SHOTS, { recursive: true });
    w.screenshot(join(SHOTS, "datos-archivo-danado.png"));

    await w.clickText("Ajustes");
    await w.click(await w.waitFor(`//button[@aria-label="Restaurar copia del 31/12/2099 23:59"]`));
    expect(await w.answerDialog(true)).toBe(CONFIRM_RESTORE);
    // The page showed the example data: nothing of it goes into a backup first. The damaged file is kept.
    expect(await w.answerDialog(true)).toBe("Copia restaurada.");
    expect(backups(inst)).toEqual(["kivo-finanzas-20991231-235959.json"]);
    await until("the page to come back with the backup's data", async () => {
      const s = await delivered(w).catch(() => null);
      return s?.kivoFin_tasa === 44.5;
    });
    await w.waitGone('//*[@role="alert"]', 10_000);
    expect(storedText(inst, "kivoFin_saldos")).toBe(data.kivoFin_saldos);
    // The damaged file is kept whole beside the new one.
    const aside = readdirSync(dir).filter((f) => f.startsWith("datos.sqlite3.danado-"));
    expect(aside).toHaveLength(1);
    expect(readFileSync(join(dir, aside[0]!)).equals(garbage)).toBe(true);
  });

  // A profile damaged from outside after a clean close: the person is told what and where, the page's
  // example data reaches neither the database nor a backup, and the web view's storage is never used.
  it.each([
    [
      "an emptied data file where backups exist",
      (file: string) => writeFileSync(file, ""),
      "está vacío (0 bytes) y hay copias de seguridad en ",
    ],
    [
      "a row that tries to leave the data script",
      (file: string) =>
        execFileSync("sqlite3", [
          file,
          `UPDATE slice_row SET json = '1]},x:(document.title="inyectado"),y:{z:[1' WHERE key = 'kivoFin_movs' AND pos = 0`,
        ]),
      "un elemento de kivoFin_movs no es JSON",
    ],
  ])("%s: says so and keeps the example data out of every store", async (_, damage, reason) => {
    const inst = freshInstallation();
    const dir = join(inst.env.XDG_DATA_HOME!, ID);
    const file = join(dir, "datos.sqlite3");
    let w = await open(inst);
    await addExpense(w, "Arepa del mediodía", "4");
    await w.clickText("Guardar");
    await until("the movement in the database", async () => (storedText(inst, "kivoFin_movs") ?? "").includes("Arepa"));
    await w.close();
    win = null;
    const before = backups(inst);
    expect(before.length).toBeGreaterThan(0);
    damage(file);
    const damaged = readFileSync(file);

    w = await open(inst);
    const banner = await w.waitFor('//*[@role="alert"]');
    const text = await w.text(banner);
    expect(text).toBe(
      `${AVISO_PROBLEMA}El archivo de datos está dañado y no se ha tocado (${file}): ${reason}` +
        (reason.startsWith("está vacío") ? join(dir, "copias") : "") +
        `. Para seguir, restaura una copia en Ajustes: el archivo dañado se guarda aparte.${AVISO_EJEMPLO}`,
    );
    expect(await w.exec("return document.title")).toBe("KIVO Vorediva");
    mkdirSync(SHOTS, { recursive: true });
    w.screenshot(join(SHOTS, `datos-perfil-danado-${reason.startsWith("está vacío") ? "vacio" : "fila"}.png`));
    // A change on the example data: kept nowhere. Closing runs the last backup, which finds nothing to keep.
    await addExpense(w, "Cambio sobre el ejemplo", "9");
    await w.clickText("Guardar");
    await w.waitFor(byText("Cambio sobre el ejemplo"));
    expect(await w.exec("return Object.keys(localStorage).filter((k) => k.startsWith('kivoFin_'))")).toEqual([]);
    await w.close();
    win = null;
    expect(backups(inst)).toEqual(before);
    expect(readFileSync(file).equals(damaged)).toBe(true);
  });

  it("restores a backup of 40,000 movements whole", async () => {
    const inst = freshInstallation();
    mkdirSync(inst.copias, { recursive: true, mode: 0o700 });
    const movs = Array.from({ length: 40_000 }, (_, i) => ({
      id: 1_700_000_000_000 + i,
      tipo: i % 7 === 0 ? "ingreso" : "gasto",
      cat: i % 7 === 0 ? "sueldo" : "comida",
      desc: `Compra número ${i} en el mercado`,
      monto: (i % 50) + 0.5,
      cur: i % 3 === 0 ? "BS" : "USD",
      cuenta: i % 3 === 0 ? "pm" : "efectivo",
      fecha: "16 dic",
      ts: 1_700_000_000_000 + i * 3_600_000,
    }));
    const name = "kivo-finanzas-20991231-235959.json";
    const data = { kivoFin_movs: JSON.stringify(movs), kivoFin_tasa: "40.5", kivoFin_otra_app: "1" };
    writeFileSync(join(inst.copias, name), JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data }));
    const w = await open(inst);
    await w.clickText("Ajustes");
    const row = await w.waitFor(`//button[@aria-label="Restaurar copia del 31/12/2099 23:59"]`);
    await w.click(row);
    expect(await w.answerDialog(true)).toBe(CONFIRM_RESTORE);
    // The page showed a new profile's example data beside the backup: nothing of it goes into a backup
    // first. The copy restored is kept, marked as the one restored.
    expect(await w.answerDialog(true)).toBe("Copia restaurada.");
    const kept = backups(inst);
    expect(kept).toHaveLength(1);
    expect(kept[0]!.startsWith(name.slice(0, -5) + "-restaurada-")).toBe(true);
    await until(
      "the page to come back with the restored data",
      async () => {
        const s = await delivered(w).catch(() => null);
        return s && Array.isArray(s.kivoFin_movs) && (s.kivoFin_movs as unknown[]).length === 40_000;
      },
      60_000,
    );
    const s = (await delivered(w))!;
    expect(s.kivoFin_tasa).toBe(40.5);
    expect(s.kivoFin_otra_app).toBe(1); // a kivoFin_ entry, kept as any other
    // Compared in the page: WebDriver does not keep the order of an object's members.
    expect(
      await w.exec("return JSON.stringify(window.__KIVO_DB__.slices.kivoFin_movs) === arguments[0]", data.kivoFin_movs),
    ).toBe(true);
  });

  it("moves a profile made by the release that kept the data in the web view's storage", async () => {
    const inst = freshInstallation();
    const dir = join(inst.env.XDG_DATA_HOME!, ID);
    execFileSync("tar", ["-xzf", OLD_PROFILE, "-C", inst.env.XDG_DATA_HOME!]);
    const old = oldEntries(dir);
    // What that release's window left behind (see fixtures/README.md): the rate, an expense, the light theme.
    expect(Object.keys(old).sort()).toEqual(SEVEN_ENTRIES);
    expect([old.kivoFin_tasa, old.kivoFin_theme]).toEqual(["41.25", '"light"']);
    expect(JSON.parse(old.kivoFin_movs)[0]).toMatchObject({ desc: "Cachapa con queso 🧀", monto: 6.5, cur: "USD" });

    let w = await open(inst);
    await w.waitFor(byText("$597,89"));
    expect(await w.pageText()).toContain("Tasa BCV: Bs 41,25");
    expect(await w.exec("return document.documentElement.dataset.theme")).toBe("light");
    await w.clickText("Movimientos");
    // The row of the expense: the innermost element holding its description and its amount.
    const both = `contains(., "Cachapa con queso 🧀") and contains(., "\u2212$6,50")`;
    await w.waitFor(`//*[${both}][not(.//*[${both}])]`);
    mkdirSync(SHOTS, { recursive: true });
    w.screenshot(join(SHOTS, "datos-perfil-anterior.png"));

    // One backup of exactly what was moved, and the database holds it.
    await until("a backup of what was moved", async () => backups(inst).length > 0);
    expect(readBackup(inst, backups(inst)[0]).data).toEqual(old);
    for (const [k, v] of Object.entries(old)) expect(JSON.parse(storedText(inst, k)!)).toEqual(JSON.parse(v));
    const mode = (p: string) => statSync(p).mode & 0o777;
    expect(mode(join(dir, "datos.sqlite3"))).toBe(0o600);
    expect(mode(join(inst.copias, backups(inst)[0]))).toBe(0o600);
    for (const d of [dir, inst.copias, join(dir, "webview"), join(inst.env.XDG_CACHE_HOME!, ID, "webview")]) {
      expect([d, mode(d)]).toEqual([d, 0o700]);
    }

    // From now on the database holds the data: a change outlives a restart, and the old storage,
    // still there, is not moved over it again.
    await w.clickText("Ajustes");
    const field = await w.waitFor('//input[@aria-labelledby="kivo-tasa-titulo"]');
    await w.selectAllIn(field);
    await w.type("45");
    await until("the new rate in the database", async () => storedText(inst, "kivoFin_tasa") === "45");
    await w.close();
    win = null;
    w = await open(inst);
    await until("the kept rate on the dashboard", async () => (await w.pageText()).includes("Tasa BCV: Bs 45,00"));
    expect(await w.exec("return localStorage.getItem('kivoFin_tasa')")).toBe("41.25");
    expect(storedText(inst, "kivoFin_tasa")).toBe("45");
    expect(JSON.parse(storedText(inst, "kivoFin_movs")!)[0].desc).toBe("Cachapa con queso 🧀");
    expect(await w.exec("return document.documentElement.dataset.theme")).toBe("light");
  });
});
