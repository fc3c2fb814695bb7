// "Cambiar tema" clicked again and again in the real window: each click reaches the window's own parts
// (background, dialogs, popups), which the toolkit allows on its main thread only. Done from the
// command's thread, it once crashed the host or printed GLib's criticals.
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { AppWindow, Driver, byText, freshInstallation, until, xdotool, type Installation } from "./harness";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const APP = process.env.KIVO_AUTOMATION_APP ?? join(root, "build/cmake/kivo-vorediva-automation");
const WEBDRIVER = process.env.KIVO_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";
const SWITCHES = 200;

describe.sequential("the theme switched many times in a row", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow;

  beforeAll(async () => {
    expect(process.env.DISPLAY, "run under xvfb-run").toBeTruthy();
    inst = freshInstallation();
    driver = await Driver.start(WEBDRIVER, inst.env);
    win = await driver.open(APP);
    await win.waitFor(byText("$527,18"));
  });

  afterAll(async () => {
    win?.kill();
    await driver?.stop();
  });

  it(`${SWITCHES} clicks on "Cambiar tema" leave the host alive and quiet on stderr`, async () => {
    // The app's stderr reaches the driver's output (the driver starts it).
    const from = driver.output().length;
    await win.exec(
      `window.__kivoThemeClicks = 0;
       addEventListener("click", (e) => {
         if (e.target instanceof Element && e.target.closest('[aria-label="Cambiar tema"]')) window.__kivoThemeClicks++;
       }, { capture: true });`,
    );
    await win.click(await win.waitFor('//button[@aria-label="Cambiar tema"]'));
    xdotool("click", "--repeat", SWITCHES - 1, "--delay", 15, 1);
    await until(
      `the page to take all ${SWITCHES} clicks`,
      async () => (await win.exec<number>("return window.__kivoThemeClicks")) === SWITCHES,
      60_000,
    );
    expect(await win.exec<string>("return document.documentElement.dataset.theme")).toBe("dark");
    // One more call through the bridge, answered once the host has taken the ones before it.
    expect(await win.exec("return window.__HOST__.core.invoke('window_theme', { theme: 'dark' })")).toBeNull();
    expect(win.processAlive()).toBe(true);
    const said = driver
      .output()
      .slice(from)
      .split("\n")
      .filter((l) => /CRITICAL|WARNING|\*\*/.test(l));
    expect(said).toEqual([]);
    await win.close();
  }, 180_000);
});
