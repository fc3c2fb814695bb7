// The window as a person uses it, beyond the page: one instance, the app's own dialogs in its theme,
// no page menu, the close keys and the size kept between runs. Real window under a virtual display and
// a session bus (ctest starts the suite under dbus-run-session); steps build on one another.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { beforeAll, describe, expect, it } from "vitest";
import {
  AppWindow,
  Driver,
  ID,
  byText,
  geometry,
  pixel,
  sleep,
  titledWindows,
  until,
  viewableWindows,
  xdotool,
  type Installation,
  APP,
  journey,
  SHOTS_ROOT,
} from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const SHIPPED = process.env.KIVO_APP ?? join(root, "build/kivo-vorediva");
const SHOTS = join(SHOTS_ROOT, "ventana");
const CONFIRM_RESET = "¿Seguro? Se borran todos los datos de este equipo.";

/** Starts the shipped app once more on the same folders and gives how it ended. */
function startAgain(env: NodeJS.ProcessEnv): Promise<{ code: number | null; stderr: string }> {
  const child = spawn(SHIPPED, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr!.on("data", (d) => (stderr += d));
  return new Promise((ok) => child.once("exit", (code) => ok({ code, stderr })));
}

const dark = ([r, g, b]: number[]) => Math.max(r, g, b) < 60;
const light = ([r, g, b]: number[]) => Math.min(r, g, b) > 200;

describe.sequential("the window as people use it", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow | null = null;
  let failed = false;

  function screenshot(name: string, xid = win!.window) {
    execFileSync("import", ["-window", xid, join(SHOTS, `${name}.png`)]);
  }

  function step(name: string, body: () => Promise<void>) {
    it(name, async (ctx) => {
      if (failed) ctx.skip();
      try {
        await body();
      } catch (e) {
        failed = true;
        try {
          execFileSync("import", ["-window", "root", join(SHOTS, "failed.png")]);
        } catch {
          // nothing to show
        }
        throw e;
      }
    });
  }

  const stateFile = () => join(inst.env.HOME!, ".local/state", ID, "ventana.json");

  beforeAll(() => {
    expect(process.env.DBUS_SESSION_BUS_ADDRESS, "run under dbus-run-session").toBeTruthy();
  });
  journey({ shots: { folder: "ventana" }, open: true, keep: () => failed }, (j) => ({ inst, driver, win } = j));

  step("a second start shows the running window and ends with 0, with or without the session bus", async () => {
    const again = await startAgain(inst.env);
    expect(again.code).toBe(0);
    expect(titledWindows()).toEqual([win!.window]);
    expect(win!.processAlive()).toBe(true);

    // No bus at all: the lock on the profile stops the second process, which says why.
    const noBus = { ...inst.env };
    delete noBus.DBUS_SESSION_BUS_ADDRESS;
    delete noBus.XDG_RUNTIME_DIR;
    const locked = await startAgain(noBus);
    expect(locked.code).toBe(0);
    expect(locked.stderr).toContain("KIVO Vorediva ya está abierto con estos datos en otro proceso");
    expect(titledWindows()).toEqual([win!.window]);
    expect(await win!.find(byText("$527,18"))).not.toBeNull();
  });

  step("a right click opens no menu outside text fields; inside one only the editing entries", async () => {
    const before = viewableWindows();
    await win!.click(await win!.waitFor(byText("$527,18")), 3);
    await sleep(1500); // a menu, were there one, opens well within this
    expect(viewableWindows()).toEqual(before);
    screenshot("sin-menu");

    // The same right click in a text field does open a menu: the check above can see one.
    await win!.clickText("Movimientos");
    await win!.clickText("\uFF0B Anotar movimiento");
    const field = await win!.waitFor('//input[@placeholder="¿Qué fue? (ej: mercado, pasaje…)"]');
    await win!.click(field);
    await win!.type("Pan");
    await win!.click(field, 3);
    const menu = await until(
      "the field's menu",
      async () => viewableWindows().find((w) => !before.includes(w)) ?? null,
    );
    screenshot("menu-en-campo", "root");
    expect(geometry(menu).height).toBeLessThan(200); // the editing entries only, not the page's menu
    xdotool("key", "Escape");
    await until("the menu to close", async () => !viewableWindows().includes(menu));
    await win!.clickText("Mi dinero");
  });

  step("confirm is the app's own dialog in its theme: Cancelar keeps the data, Aceptar clears it", async () => {
    await win!.clickText("Ajustes");
    await win!.clickText("Borrar todo");
    const dialog = await win!.ownDialog();
    expect(execFileSync("xprop", ["-id", dialog, "WM_TRANSIENT_FOR", "_NET_WM_NAME"], { encoding: "utf8" })).toContain(
      '"KIVO Vorediva"',
    );
    const g = geometry(dialog);
    expect(dark(pixel(g.x + 6, g.y + 6))).toBe(true);
    screenshot("confirmar-oscuro", dialog);
    expect(await win!.answerDialog(false)).toBe(CONFIRM_RESET);
    await win!.clickText("Mi dinero");
    await win!.waitFor(byText("$527,18"));

    // The page's theme reaches the window: in the light theme the dialog is light.
    await win!.click(await win!.waitFor('//button[@aria-label="Cambiar tema"]'));
    await until(
      "the light page",
      async () => (await win!.exec("return document.documentElement.dataset.theme")) === "light",
    );
    await win!.clickText("Ajustes");
    await win!.clickText("Borrar todo");
    const lightDialog = await win!.ownDialog();
    const lg = geometry(lightDialog);
    await until("the light dialog", async () => light(pixel(lg.x + 6, lg.y + 6)));
    screenshot("confirmar-claro", lightDialog);
    expect(await win!.answerDialog(true)).toBe(CONFIRM_RESET);
    await win!.clickText("Mi dinero");
    await win!.waitFor(byText("= Bs 0,00"));
  });

  step("Ctrl+W closes the window; the next start opens at the size it had", async () => {
    xdotool("windowsize", win!.window, 900, 650);
    await until("the page to see the new size", async () => (await win!.exec<number>("return innerWidth")) === 900);
    await win!.closeWithKey("ctrl+w");
    expect(JSON.parse(readFileSync(stateFile(), "utf8"))).toEqual({ width: 900, height: 650, maximized: false });

    win = await driver.open(APP);
    expect(geometry(win.window)).toMatchObject({ width: 900, height: 650 });
    await win.waitFor(byText("= Bs 0,00")); // the same data, in the light theme it was left in
    screenshot("reabierta-900x650");
  });

  step("Ctrl+Q closes it too; a damaged state file means the default size", async () => {
    await win!.closeWithKey("ctrl+q");
    writeFileSync(stateFile(), '{"width": 900, "height":');
    win = await driver.open(APP);
    expect(geometry(win.window)).toMatchObject({ width: 1100, height: 720 });
    await win.close();
    win = null;
  });
});
