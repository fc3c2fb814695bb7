// A backup that fails, in the real window: the backups folder made read-only (a read-only mount over
// it), a change, and the notice with the system's reason on every screen; "Respaldar ahora" says why;
// once the folder can be written again, the next try makes the backup and the notice goes.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterEach, describe, expect, it } from "vitest";
import { AppWindow, backups, byText, Driver, freshInstallation, readBackup, until, APP, WEBDRIVER } from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const SHOTS = process.env.KIVO_JOURNEY_SHOTS ?? join(root, "build/journey-shots");
const AVISO = "No se pudo hacer la copia de seguridad de tus datos";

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

describe("a backup that fails in the real window", () => {
  it("is told with the system's reason, and made once the folder can be written again", async (ctx) => {
    if (process.getuid?.() !== 0) ctx.skip(); // a mount needs root
    const inst = freshInstallation();
    driver = await Driver.start(WEBDRIVER, { ...inst.env });
    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    const primera = await until("the first start's backup", async () => backups(inst)[0], 20_000);

    // The folder read-only from now on: what the host writes there fails with EROFS.
    execFileSync("mount", ["--bind", inst.copias, inst.copias]);
    mounted.push(inst.copias);
    execFileSync("mount", ["-o", "remount,bind,ro", inst.copias]);

    await win.clickText("Ajustes");
    const field = await win.waitFor('//input[@aria-labelledby="kivo-tasa-titulo"]');
    await win.selectAllIn(field);
    await win.type("50");
    await win.clickText("Mi dinero");
    const aviso = await win.waitFor(`//*[@role="alert"][contains(., "${AVISO}")]`, 20_000);
    const texto = await win.text(aviso);
    expect(texto).toContain("Motivo: ");
    expect(texto).toContain("(os error 30)");
    mkdirSync(SHOTS, { recursive: true });
    win.screenshot(join(SHOTS, "aviso-copia-fallida.png"));

    // On every screen; and the button says why too.
    await win.clickText("Ajustes");
    await win.waitFor(`//*[@role="alert"][contains(., "${AVISO}")]`);
    await win.clickText("Respaldar ahora");
    await win.waitFor(`//*[@role="status"][starts-with(., "No se pudo guardar la copia: ")]`);
    expect(backups(inst)).toEqual([primera]);

    // Writable again: a later try writes the change's backup by itself.
    execFileSync("umount", ["-l", inst.copias]);
    mounted.splice(0);
    await win.waitGone(`//*[@role="alert"][contains(., "${AVISO}")]`, 90_000);
    const ultima = backups(inst).at(-1)!;
    expect(ultima).not.toBe(primera);
    expect(readBackup(inst, ultima).data.kivoFin_tasa).toBe("50");
  });
});
