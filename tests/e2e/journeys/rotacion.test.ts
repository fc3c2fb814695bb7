// The rotation in the real window keeps the copies a person most needs: a new profile beside fifteen
// backups of today pushes none of them out with its example data, and the oldest of them, restored,
// is still there after the backups that follow. Each case on its own installation.
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import {
  AppWindow,
  backups,
  byText,
  Driver,
  freshInstallation,
  readBackup,
  storedText,
  until,
  type Installation,
  APP,
  WEBDRIVER,
} from "./harness";

const CONFIRM_RESTORE =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";

let driver: Driver | null = null;
let made: Installation | null = null;

// Each test makes its own installation (its backups are there before the app sees it): the driver of
// the journeys' fixture, ended as it ends its own, with every window it opened, and the folders removed.
afterEach(async () => {
  await driver?.end();
  driver = null;
  if (made) rmSync(made.base, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  made = null;
});

function install(): Installation {
  made = freshInstallation();
  return made;
}

async function open(inst: Installation): Promise<AppWindow> {
  driver ??= await Driver.start(WEBDRIVER, { ...inst.env });
  const win = await driver.open(APP);
  await win.waitFor(byText("Mi dinero"));
  return win;
}

const p2 = (n: number) => String(n).padStart(2, "0");
/** Fifteen backups of today, a minute apart from 00:00, each with its own rate (10, 11, … 24). */
function fifteenOfToday(inst: Installation): string[] {
  const d = new Date();
  const day = `${d.getFullYear()}${p2(d.getMonth() + 1)}${p2(d.getDate())}`;
  mkdirSync(inst.copias, { recursive: true, mode: 0o700 });
  const names: string[] = [];
  for (let i = 0; i < 15; i++) {
    const name = `kivo-finanzas-${day}-00${p2(i)}00.json`;
    const data = { kivoFin_tasa: String(10 + i) };
    writeFileSync(join(inst.copias, name), JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data }), { mode: 0o600 });
    names.push(name);
  }
  return names;
}

describe("the rotation in the real window", () => {
  it("a new profile beside fifteen backups of today pushes none of them out", async () => {
    const inst = install();
    const fifteen = fifteenOfToday(inst);
    const w = await open(inst);
    // The first start offers the newest of them and backs up none of the example data: no one's place is taken,
    // neither while it runs nor when it closes.
    const oferta = "Encontramos copias de tus datos";
    await w.waitFor(
      `//p[contains(normalize-space(.), "${oferta}")][not(.//*[contains(normalize-space(.), "${oferta}")])]`,
    );
    await new Promise((r) => setTimeout(r, 6000));
    await w.close();
    expect(backups(inst)).toEqual(fifteen);
  });

  it("the oldest of fifteen, restored, stays through the backups after it", async () => {
    const inst = install();
    const fifteen = fifteenOfToday(inst);
    const w = await open(inst);
    await w.clickText("Ajustes");
    await w.clickText("Ver todas (15)");
    const rows = await w.findAll(byText("Restaurar", "button"));
    await w.click(rows[rows.length - 1]!); // the oldest: rate 10
    expect(await w.answerDialog(true)).toBe(CONFIRM_RESTORE);
    await w.answerDialog(true);
    await until("the restored rate", async () => storedText(inst, "kivoFin_tasa") === "10");
    // The copy restored is kept whole, marked; the example data it replaced is no one's and is not backed up.
    const restored = backups(inst).find((n) => n.startsWith(fifteen[0]!.slice(0, -5) + "-restaurada-"));
    expect(restored).toBeDefined();
    expect(readBackup(inst, restored!).data.kivoFin_tasa).toBe("10");
    expect(backups(inst).some((n) => n.endsWith("-antes-de-restaurar.json"))).toBe(false);
    // A change, and the backup 4 s after it: the restored copy is still there.
    await w.waitFor(byText("Mi dinero"));
    await w.clickText("Ajustes");
    const field = await w.waitFor('//input[@aria-labelledby="kivo-tasa-titulo"]');
    await w.selectAllIn(field);
    await w.type("77");
    await until(
      "the backup of the change",
      async () => backups(inst).some((n) => readBackup(inst, n).data.kivoFin_tasa === "77"),
      20_000,
    );
    expect(backups(inst)).toContain(restored);
    await w.close();
  });
});
