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
  until,
  type Installation,
} from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const APP = process.env.KIVO_AUTOMATION_APP ?? join(root, "build/cmake/kivo-vorediva-automation");
const WEBDRIVER = process.env.KIVO_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";
const SHOTS = process.env.KIVO_JOURNEY_SHOTS ?? join(root, "build/journey-shots");
const CONFIRM_RESTORE =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";

let driver: Driver | null = null;
let win: AppWindow | null = null;
const mounted: string[] = [];

afterEach(async () => {
  win?.kill();
  win = null;
  await driver?.stop();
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
    const row = await w.waitFor(`${byText("31/12/2099 23:59")}/..//button`);
    await w.click(row);
    expect(await w.answerDialog(true)).toBe(CONFIRM_RESTORE);
    // The data as it was goes into a backup first; the message says which.
    expect(await w.answerDialog(true)).toContain("quedaron guardados en la copia del");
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

  it("moves a profile of the release that kept the data in the web view's storage", async () => {
    const inst = freshInstallation();
    // The profile as that release leaves it: the entries in the web view's own storage (written
    // here by the same engine, under the same origin), no database file.
    const old = {
      kivoFin_theme: '"light"',
      kivoFin_tasa: "36.5",
      kivoFin_saldos: '{"efectivo":50,"zelle":0,"binance":0,"pm":1000,"bsBanco":0}',
      kivoFin_movs: JSON.stringify([
        {
          id: 1,
          tipo: "gasto",
          cat: "comida",
          desc: "Café y pan de jamón",
          monto: 4,
          cur: "USD",
          cuenta: "efectivo",
          fecha: "15 dic",
          ts: 1765800000000,
        },
      ]),
    };
    let w = await open(inst);
    await w.exec("for (const [k, v] of Object.entries(arguments[0])) localStorage.setItem(k, v);", old);
    await sleep(1500); // the engine writes its storage about 0.5 s after a change
    await w.close();
    win = null;
    const dir = join(inst.env.XDG_DATA_HOME!, ID);
    for (const f of readdirSync(dir)) if (f.startsWith("datos.sqlite3")) rmSync(join(dir, f));
    rmSync(inst.copias, { recursive: true, force: true });

    w = await open(inst);
    await w.waitFor(byText("$50,00"));
    await until("a backup of what was moved", async () => backups(inst).length > 0);
    const file = readBackup(inst, backups(inst)[0]);
    for (const [k, v] of Object.entries(old)) expect(file.data[k]).toBe(v);
    expect(statSync(join(dir, "datos.sqlite3")).mode & 0o777).toBe(0o600);
    // From now on the database holds the data: a change is kept, the old entries no longer count.
    await w.exec("location.reload()");
    await w.waitFor(byText("Mi dinero"));
    const s = (await delivered(w))!;
    expect(s.kivoFin_tasa).toBe(36.5);
    expect(s.kivoFin_movs).toEqual(JSON.parse(old.kivoFin_movs));
    expect(await w.exec("return localStorage.getItem('kivoFin_tasa')")).toBe("36.5");
  });
});
