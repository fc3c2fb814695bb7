// Finding a movement in the real window: Ctrl+F, part of its description typed with an accent left
// out, the movement corrected from the list of what was found, and the search still applied after.
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { AppWindow, byText, storedText, until, type Installation, journey, SHOTS_ROOT } from "./harness";

const SHOTS = SHOTS_ROOT;

const dia = (m: number, d: number) => new Date(2026, m - 1, d, 12).getTime();
const mov = (id: number, desc: string, monto: number, cuenta: string, ts: number) => ({
  id,
  tipo: "gasto",
  cat: "servicios",
  desc,
  monto,
  cur: cuenta === "pm" ? "BS" : "USD",
  cuenta,
  fecha: "",
  ts,
});
const MOVS = [
  mov(1, "Mercado", 30, "efectivo", dia(12, 3)),
  mov(2, "Plomería del edificio", 40, "efectivo", dia(11, 20)),
  mov(3, "Pasaje", 900, "pm", dia(11, 18)),
  mov(4, "Café", 2, "efectivo", dia(10, 30)),
  mov(5, "Plomero de la casa", 3600, "pm", dia(10, 2)),
];

describe.sequential("finding a movement in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  const screenshot = (name: string) => win.screenshot(join(SHOTS, `buscar-${name}.png`));
  const search = '//input[@type="search"]';
  const searchValue = () => win.exec<string>(`return document.querySelector('input[type="search"]').value`);
  const rows = () =>
    win.exec<string[]>(
      `return [...document.querySelectorAll("[data-lista-movs] li")].map((li) => li.querySelector("span span").textContent)`,
    );

  journey({ shots: { prefix: "buscar-" }, open: true, seed: { movs: MOVS } }, (j) => ({ inst, win } = j));

  it("Ctrl+F and a word without its accent find the movement; an edit keeps the search", async () => {
    await win.clickText("Movimientos");
    await win.waitFor(byText("noviembre 2026", "h2"));
    win.press("ctrl+f");
    await until("the search field to have the focus", () =>
      win.exec<boolean>(`return document.activeElement === document.querySelector('input[type="search"]')`),
    );
    await win.type("plomeria");
    await until("only the plumbing to be listed", async () => (await rows()).join("|") === "Plomería del edificio");
    expect(await win.text(await win.waitFor('//*[@role="status"]'))).toBe("1 movimiento");
    screenshot("encontrado");

    await win.clickText("Plomería del edificio");
    await win.waitFor(byText("Guardar cambios"));
    expect(await searchValue()).toBe("plomeria");
    expect(await rows()).toEqual(["Plomería del edificio"]);
    await win.click(await win.waitFor('//input[@placeholder="Monto en $"]'));
    await win.key("ctrl+a");
    await win.type("45");
    await win.clickText("Guardar cambios");
    await win.waitFor(byText("\u2212$45,00"));
    await until("the corrected amount to be stored", async () => {
      const movs = JSON.parse(storedText(inst, "kivoFin_movs") ?? "[]") as { id: number; monto: number }[];
      return movs.find((m) => m.id === 2)?.monto === 45;
    });
    // Still searching: the field keeps the words, the list only what matches.
    expect(await searchValue()).toBe("plomeria");
    expect(await rows()).toEqual(["Plomería del edificio"]);
    expect(await win.text(await win.waitFor('//*[@role="status"]'))).toBe("1 movimiento");
    screenshot("corregido-sigue-buscando");

    // Esc in the field brings every movement back.
    await win.click(await win.waitFor(search));
    await win.key("Escape");
    await until("every movement to be listed", async () => (await rows()).length === MOVS.length);
    expect(await searchValue()).toBe("");
  });
});
