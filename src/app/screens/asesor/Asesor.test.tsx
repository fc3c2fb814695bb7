import React from "react";
import { cleanup, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { Consejo } from "../../core/advisor";
import { Asesor } from "./Asesor";

afterEach(cleanup);

const CIERRE = "KIVO es educación financiera, no asesoría de inversión regulada.";
const c = (nivel: Consejo["nivel"], titulo: string): Consejo => ({
  nivel,
  icon: "🛟",
  titulo,
  texto: `texto de ${titulo}`,
});
const LISTA = [c("alto", "Uno"), c("medio", "Dos"), c("ok", "Tres"), c("ok", "Cuatro")];

/** The card of an advice item: the element whose style carries the 3 px left border. */
function tarjeta(titulo: string): HTMLElement {
  const el = screen.getByText(titulo).closest<HTMLElement>('div[style*="border-left"]');
  if (!el) throw new Error(`no card for ${titulo}`);
  return el;
}

describe("Asesor", () => {
  it("draws one card per item, in order, with its level's colour and chip", () => {
    render(<Asesor consejos={LISTA} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("🧠 Tu asesor KIVO");
    screen.getByText("Consejos generados con tus propios números. Sin sermones, pura práctica.");
    expect(screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent)).toEqual([
      "Uno",
      "Dos",
      "Tres",
      "Cuatro",
    ]);
    const casos = [
      ["Uno", "var(--red)", "Atiende ya"],
      ["Dos", "var(--orange)", "Ojo con esto"],
      ["Tres", "var(--green)", "Vas bien"],
    ];
    for (const [titulo, color, chip] of casos) {
      const card = tarjeta(titulo);
      expect(card.style.borderLeft).toBe(`3px solid ${color}`);
      expect(within(card).getByText(chip).style.color).toBe(color);
      expect(card.textContent).toContain(`texto de ${titulo}`);
    }
    expect(screen.getByText(CIERRE)).toBeTruthy();
  });

  it("staggers the entry, keeps each card hidden until its start, and ends every card's rise by 150 ms", () => {
    const muchos = Array.from({ length: 9 }, (_, i) => ({ ...LISTA[i % LISTA.length], titulo: `Consejo ${i}` }));
    render(<Asesor consejos={muchos} />);
    const anims = muchos.map((c) => tarjeta(c.titulo).style.animation);
    const partes = anims.map((a) => /^fadeUp (\d+)ms ease (\d+)ms both$/.exec(a));
    expect(partes.every(Boolean)).toBe(true);
    const retrasos = partes.map((p) => Number(p![2]));
    expect(retrasos.slice(0, 4)).toEqual([0, 20, 40, 60]);
    for (const p of partes) expect(Number(p![1]) + Number(p![2])).toBeLessThanOrEqual(150);
  });

  it("shows only the heading and the closing line when there is no advice", () => {
    const { container } = render(<Asesor consejos={[]} />);
    expect(container.querySelectorAll('div[style*="border-left"]')).toHaveLength(0);
    expect(container.textContent).toBe(
      "🧠 Tu asesor KIVOConsejos generados con tus propios números. Sin sermones, pura práctica." + CIERRE,
    );
  });
});
