// "Cambiar tema" clicked again and again in the real window: each click reaches the window's own parts
// (background, dialogs, popups), which the toolkit allows on its main thread only. Done from the
// command's thread, it once crashed the host or printed GLib's criticals.
import { describe, expect, it } from "vitest";
import { AppWindow, Driver, until, journey } from "./harness";

const SWITCHES = 200;
const CLICKS = 6;

describe.sequential("the theme switched many times in a row", () => {
  let driver: Driver;
  let win: AppWindow;

  journey({ open: true }, (j) => ({ driver, win } = j));

  it(`the theme switched ${SWITCHES} times in a row leaves the host alive and quiet on stderr`, async () => {
    // The app's stderr reaches the driver's output (the driver starts it).
    const from = driver.output().length;
    const said = () =>
      driver
        .output()
        .slice(from)
        .split("\n")
        .filter((l) => /CRITICAL|WARNING|ERROR|\*\*/.test(l));
    // A few times with the pointer, as a person does: each redraws the whole page, a second or more
    // under Xvfb, so the rest come as the page sends them on each click, straight through the bridge.
    await win.exec(
      `window.__kivoThemeClicks = 0;
       addEventListener("click", (e) => {
         if (e.target instanceof Element && e.target.closest('[aria-label="Cambiar tema"]')) window.__kivoThemeClicks++;
       }, { capture: true });`,
    );
    const button = await win.waitFor('//button[@aria-label="Cambiar tema"]');
    for (let i = 1; i <= CLICKS; i++) {
      await win.click(button);
      await until(
        `click ${i} to be taken`,
        async () => (await win.exec<number>("return window.__kivoThemeClicks")) >= i,
      );
    }
    const answers = await win.exec<unknown[]>(
      `const calls = [];
       for (let i = 0; i < arguments[0]; i++)
         calls.push(window.__HOST__.core.invoke("window_theme", { theme: i % 2 ? "dark" : "light" }).catch(String));
       return Promise.all(calls);`,
      SWITCHES - CLICKS,
    );
    expect(answers.filter((a) => a !== null)).toEqual([]);
    expect(win.processAlive(), said().join("\n")).toBe(true);
    // The page and the window agree again: the last call was dark, the page is told to show its own.
    expect(await win.exec("return window.__HOST__.core.invoke('window_theme', { theme: 'dark' })")).toBeNull();
    expect(said()).toEqual([]);
    await win.close();
  }, 240_000);
});
