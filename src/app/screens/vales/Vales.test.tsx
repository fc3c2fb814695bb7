import React from "react";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { D_VALES, type Vale } from "../../core/catalog";
import { Vales } from "./Vales";

afterEach(cleanup);

const TIP =
  "💡 Regla KIVO: si un vale pasa de 30 días, mándale un mensajito amable. Cobrar lo tuyo no es ser mala gente.";

/** Section label followed by the rows (persons) or empty line up to the next label. */
function secciones(container: HTMLElement): string[][] {
  const out: string[][] = [];
  for (const h of Array.from(container.querySelectorAll("h2"))) {
    const filas: string[] = [h.textContent ?? ""];
    for (let el = h.nextElementSibling; el && el.tagName !== "H2"; el = el.nextElementSibling) {
      if (el.textContent === TIP) break;
      const persona = el.querySelector(":scope > div > div:first-child");
      filas.push((persona ?? el).textContent ?? "");
    }
    out.push(filas);
  }
  return out;
}

/** The element whose whole text is `t` (the age sits in its own span inside the line). */
const linea = (t: string) =>
  screen.getByText((_, el) => el?.textContent === t && !!el.firstChild && el.firstChild.nodeType === 3);

/** The row (card) that shows this person. */
function fila(persona: string): HTMLElement {
  let el: HTMLElement | null = screen.getByText(persona);
  while (el && !el.querySelector("button")) el = el.parentElement;
  if (!el) throw new Error(`no row for ${persona}`);
  return el;
}

describe("Vales", () => {
  it("splits the example IOUs into their sections, in stored order", () => {
    const { container } = render(<Vales tasa={92.47} vales={D_VALES} saldar={() => {}} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("🧾 Vales");
    screen.getByText("Los préstamos entre kivos se olvidan… KIVO no. Anótalos y cóbralos sin pena.");
    expect(secciones(container)).toEqual([
      ["ME DEBEN (2)", "Luis (kivo del trabajo)", "Carla"],
      ["YO DEBO (1)", "Mi hermana"],
    ]);
    expect(screen.getByText("ME DEBEN (2)").style.color).toBe("var(--green)");
    expect(screen.getByText("YO DEBO (1)").style.color).toBe("var(--orange)");
    linea("Le presté para el repuesto · hace 12 días");
    expect(screen.getByText("$25,00").style.color).toBe("var(--green)");
    expect(screen.getByText("Bs 1.500,00").style.color).toBe("var(--orange)");
    screen.getByText(TIP);
  });

  it("settles the IOU of its row", () => {
    const saldar = vi.fn();
    render(<Vales tasa={92.47} vales={D_VALES} saldar={saldar} />);
    fireEvent.click(screen.getByRole("button", { name: /marcar saldado: Mi hermana/ }));
    fireEvent.click(screen.getByRole("button", { name: /marcar saldado: Carla/ }));
    expect(saldar.mock.calls).toEqual([[2], [3]]);
  });

  it.each([
    ["no IOUs at all", [] as Vale[], "ME DEBEN (0)", "YO DEBO (0)"],
    ["only the ones owed to me", D_VALES.filter((v) => v.tipo === "me_deben"), "ME DEBEN (2)", "YO DEBO (0)"],
  ])("with %s the empty lines show and the tip stays", (_, vales, a, b) => {
    render(<Vales tasa={92.47} vales={vales} saldar={() => {}} />);
    screen.getByText(a);
    screen.getByText(b);
    if (a.endsWith("(0)")) screen.getByText("Nadie te debe. 🎉");
    screen.getByText("No debes nada. Respira tranquilo. 😌");
    screen.getByText(TIP);
  });

  it("leaves an IOU of another kind out of both sections and counts", () => {
    const raro: Vale = { id: 7, tipo: "regalo", persona: "Tío Pepe", monto: 3, cur: "USD", nota: "x", dias: 1 };
    render(<Vales tasa={92.47} vales={[...D_VALES, raro]} saldar={() => {}} />);
    expect(screen.queryByText("Tío Pepe")).toBeNull();
    screen.getByText("ME DEBEN (2)");
    screen.getByText("YO DEBO (1)");
  });

  it("keeps 'días' plural, shows days as stored and writes any non-USD amount in Bs", () => {
    const vales: Vale[] = [
      { id: 1, tipo: "debo", persona: "Ana", monto: 2.5, cur: "EUR", nota: "Café", dias: 1 },
      { id: 2, tipo: "me_deben", persona: "Beto", monto: 1234567.891, cur: "USD", nota: "Moto", dias: 400 },
    ];
    render(<Vales tasa={92.47} vales={vales} saldar={() => {}} />);
    linea("Café · hace 1 días");
    linea("Moto · hace 400 días");
    screen.getByText("Bs 2,50");
    within(fila("Beto")).getByText("$1.234.567,89");
    // The icon tells the direction.
    within(fila("Ana")).getByText("🙏");
    within(fila("Beto")).getByText("🤝");
  });

  it("shows damaged records without NaN", () => {
    const rota = {
      id: 5,
      tipo: "debo",
      persona: null,
      monto: "mucho",
      cur: "USD",
      nota: undefined,
      dias: "ayer",
    } as unknown as Vale;
    const { container } = render(<Vales tasa={92.47} vales={[rota, null as unknown as Vale]} saldar={() => {}} />);
    expect(screen.getByText("YO DEBO (1)").nextElementSibling?.textContent).toContain("$0,00");
    expect(container.textContent).not.toMatch(/NaN|undefined|null/);
  });
});
