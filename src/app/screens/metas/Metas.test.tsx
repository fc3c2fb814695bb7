import React from "react";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { D_METAS, type Meta } from "../../core/catalog";
import { Metas } from "./Metas";

afterEach(cleanup);

// Month spending of the example data at the rate 92.47: 85 dollars plus 2840 bolívares.
const GASTO_SEMILLA = 85 + 2840 / 92.47;

function tarjeta(nombre: string): HTMLElement {
  // The card is the nearest ancestor that holds the "+$5" button of this goal.
  let el: HTMLElement | null = screen.getByText(nombre);
  while (el && !within(el).queryByRole("button", { name: `+$5 a ${nombre}` })) el = el.parentElement;
  if (!el) throw new Error(`no card for ${nombre}`);
  return el;
}

function relleno(card: HTMLElement): HTMLElement {
  const fill = card.querySelector<HTMLElement>('div[style*="transition"]');
  if (!fill) throw new Error("no bar");
  return fill;
}

describe("Metas", () => {
  it("shows the example goals with the fund's computed target", () => {
    render(<Metas metas={D_METAS} abonar={() => {}} gastoMesUSD={GASTO_SEMILLA} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("🎯 Metas de ahorro");
    screen.getByText("Págate a ti primero: apenas cobres, abónale a una meta antes de gastar.");

    const fondo = tarjeta("Fondo de emergencia");
    within(fondo).getByText("★ KIVO la calcula por ti");
    within(fondo).getByText("3 meses de tus gastos = $347,00");
    within(fondo).getByText("$145,00");
    within(fondo).getByText("42%");
    expect(relleno(fondo).style.background).toBe("var(--gold)");

    const tel = tarjeta("Teléfono nuevo");
    within(tel).getByText("Meta: $220,00");
    within(tel).getByText("$80,00");
    within(tel).getByText("36%");
    expect(within(tel).queryByText("★ KIVO la calcula por ti")).toBeNull();
    expect(relleno(tel).style.background).toBe("var(--green)");

    within(tarjeta("Playa en diciembre")).getByText("20%");
    expect(screen.getAllByText("★ KIVO la calcula por ti")).toHaveLength(1);
  });

  it.each([
    [0, "$100,00"],
    [33.49, "$100,00"],
    [166.5, "$500,00"],
    [NaN, "$100,00"],
  ])("fund target with %s dollars spent reads %s", (gasto, texto) => {
    render(<Metas metas={D_METAS} abonar={() => {}} gastoMesUSD={gasto} />);
    screen.getByText(`3 meses de tus gastos = ${texto}`);
  });

  it("each button adds its amount to its own goal", () => {
    const abonar = vi.fn();
    render(<Metas metas={D_METAS} abonar={abonar} gastoMesUSD={GASTO_SEMILLA} />);
    const tel = tarjeta("Teléfono nuevo");
    const botones = within(tel).getAllByRole("button");
    expect(botones.map((b) => b.textContent)).toEqual(["+$5", "+$10", "+$20", "otro monto"]);
    fireEvent.click(botones[2]);
    fireEvent.click(within(tarjeta("Fondo de emergencia")).getByText("+$5"));
    expect(abonar.mock.calls).toEqual([
      [2, 20],
      [1, 5],
    ]);
  });

  const meta = (saved: number, target: number): Meta => ({ id: 9, name: "Moto", emoji: "🛵", target, saved });
  it.each([
    // saved, target, share, bar width, bar colour
    [0, 100, "0%", "0%", "var(--green)"],
    [50, 100, "50%", "50%", "var(--green)"],
    [100, 100, "100%", "100%", "var(--green)"],
    [100.4, 100, "100%", "100%", "var(--red)"],
    [900, 100, "100%", "100%", "var(--red)"],
    [0, 0, "0%", "0%", "var(--green)"],
    [5, 0, "100%", "100%", "var(--red)"],
    [5, -10, "100%", "100%", "var(--red)"],
    [1e308, 1e-300, "100%", "100%", "var(--red)"],
  ])("saved %s of %s shows %s", (saved, target, share, width, colour) => {
    const { container } = render(<Metas metas={[meta(saved, target)]} abonar={() => {}} gastoMesUSD={0} />);
    const card = tarjeta("Moto");
    within(card).getByText(share);
    expect(relleno(card).style.width).toBe(width);
    expect(relleno(card).style.background).toBe(colour);
    expect(container.textContent).not.toMatch(/NaN|Infinity/);
  });

  it("shows a goal with unreadable figures as zeros", () => {
    const rota = { id: 4, name: "Rota", emoji: "❓", target: "mucho", saved: null } as unknown as Meta;
    const { container } = render(<Metas metas={[rota]} abonar={() => {}} gastoMesUSD={0} />);
    within(tarjeta("Rota")).getByText("Meta: $0,00");
    within(tarjeta("Rota")).getByText("0%");
    expect(container.textContent).not.toMatch(/NaN|Infinity|undefined|null/);
  });

  it("gives every goal marked as fund the computed target, and none without one", () => {
    const dos: Meta[] = [
      { id: 1, name: "Colchón A", emoji: "🛟", target: 600, saved: 0, fija: true },
      { id: 2, name: "Colchón B", emoji: "🛟", target: 50, saved: 0, fija: true },
    ];
    const { unmount } = render(<Metas metas={dos} abonar={() => {}} gastoMesUSD={0} />);
    expect(screen.getAllByText("3 meses de tus gastos = $100,00")).toHaveLength(2);
    unmount();
    render(<Metas metas={D_METAS.filter((m) => !m.fija)} abonar={() => {}} gastoMesUSD={0} />);
    expect(screen.queryByText("★ KIVO la calcula por ti")).toBeNull();
    screen.getByText("Meta: $150,00");
  });
});
