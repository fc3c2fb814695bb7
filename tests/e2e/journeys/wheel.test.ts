// The real window as a person moves through it: the mouse wheel on every screen in both layouts and on
// a long windowed movement list. Screenshots land in build/journey-shots/ (prefix "rueda-").
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, until, journey, SHOTS_ROOT } from "./harness";

const SHOTS = SHOTS_ROOT;

// The two layouts; the window's minimum height keeps every screen taller than the view.
const LAYOUTS = [
  {
    name: "escritorio",
    width: 1100,
    height: 600,
    screens: ["Mi dinero", "Movimientos", "Sobres", "Metas", "Vales", "Asesor", "Ajustes"],
  },
  {
    name: "movil",
    width: 420,
    height: 600,
    screens: ["Mi dinero", "Movs", "Sobres", "Metas", "Vales", "Asesor", "Ajustes"],
  },
];

/** The navigation entry of a screen: its label in the side or bottom bar, or the mobile gear. */
function navEntry(label: string): string {
  return `//nav[@aria-label="Navegación"]//button[.//span[normalize-space(.)="${label}"]] | //header//button[@aria-label="${label}"]`;
}

/**
 * A household with a long history: enough movements for the list to be windowed, and enough goals,
 * IOUs and advice for every screen to be taller than the window in both layouts.
 */
function household(n: number): Record<string, unknown[]> {
  return {
    movs: Array.from({ length: n }, (_, i) => ({
      id: n - i,
      tipo: i % 5 === 0 ? "ingreso" : "gasto",
      // Spending in every envelope, beyond each budget: the advisor then has an item for each.
      cat: i % 5 === 0 ? "sueldo" : ["comida", "transporte", "servicios", "antojos", "familia"][i % 5],
      desc: `Movimiento número ${n - i}`,
      monto: 1 + (i % 7),
      cur: "USD",
      cuenta: "efectivo",
      fecha: "1 jul",
    })),
    metas: Array.from({ length: 8 }, (_, i) => ({
      id: i + 1,
      name: `Meta ${i + 1}`,
      emoji: "🎯",
      target: 100 * (i + 1),
      saved: 10 * i,
    })),
    vales: Array.from({ length: 10 }, (_, i) => ({
      id: i + 1,
      tipo: i % 2 ? "debo" : "me_deben",
      persona: `Persona ${i + 1}`,
      monto: 5 + i,
      cur: "USD",
      nota: "Nota",
      dias: i,
    })),
  };
}

describe.sequential("the mouse wheel in the real window", () => {
  let win: AppWindow;
  let shot = 0;
  const screenshot = (name: string) =>
    win.screenshot(join(SHOTS, `rueda-${String(++shot).padStart(2, "0")}-${name}.png`));

  journey({ shots: { prefix: "rueda-" }, open: true, seed: household(600) }, (j) => ({ win } = j));

  for (const layout of LAYOUTS) {
    it(`scrolls every screen with the wheel in the ${layout.name} layout; each screen opens at its top`, async () => {
      await win.resize(layout.width, layout.height);
      expect(await win.exec<boolean>("return !!document.querySelector('aside')")).toBe(layout.width >= 860);
      for (const label of layout.screens) {
        await win.click(await win.waitFor(navEntry(label)));
        await until(`${label} to be shown`, () =>
          win.find(`${navEntry(label)}[@aria-current="page"] | //header//button[@aria-current="page"]`),
        );
        expect(await win.exec<number>("return window.scrollY"), `${label} opens at its top`).toBe(0);
        const room = await win.exec<number>("return document.documentElement.scrollHeight - innerHeight");
        expect(room, `${label} is taller than the window`).toBeGreaterThan(0);

        const [x, y] = [layout.width / 2, layout.height / 2];
        const down = await win.wheel(3, x, y);
        expect(down, `${label}: the wheel moved the page down`).toBeGreaterThan(0);
        screenshot(`${layout.name}-${label}`);
        expect(await win.wheel(-6, x, y), `${label}: the wheel brought the page back up`).toBe(0);
        await win.wheel(20, x, y); // leave it scrolled: the next screen must still open at its top
      }
    });
  }

  it("scrolls the windowed list of many movements with the wheel, rows drawn wherever it stops", async () => {
    await win.resize(1100, 720);
    await win.click(await win.waitFor(navEntry("Movimientos")));
    await win.waitFor(byText("Movimiento número 600"));
    // The row under the middle of the window, as the page draws it.
    const rowInMiddle = () =>
      win.exec<string>(
        `let el = document.elementFromPoint(innerWidth / 2 + 100, innerHeight / 2);
         while (el && !/Movimiento número \\d+/.test(el.innerText)) el = el.parentElement;
         return el ? /Movimiento número \\d+/.exec(el.innerText)[0] : "";`,
      );
    const before = await rowInMiddle();
    let offset = 0;
    for (let round = 0; round < 4; round++) {
      const now = await win.wheel(15, 700, 360);
      expect(now, "the wheel moves the long list").toBeGreaterThan(offset);
      offset = now;
      expect(await rowInMiddle(), `a movement row is drawn at ${now} px`).toMatch(/^Movimiento número \d+$/);
    }
    expect(await rowInMiddle()).not.toBe(before);
    screenshot("lista-larga");
  });
});
