import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import { Bar, Boton, Card, H } from "./primitives";

describe("Bar", () => {
  it.each([
    [0, "0%", "var(--green)"],
    [100, "100%", "var(--green)"],
    [100.5, "100%", "var(--red)"],
    [250, "100%", "var(--red)"],
    [Infinity, "100%", "var(--red)"],
    [NaN, "0%", "var(--green)"],
  ])("pct %s fills %s in %s", (pct, width, color) => {
    const { container } = render(<Bar pct={pct} color="var(--green)" />);
    const fill = container.firstElementChild!.firstElementChild as HTMLElement;
    expect(fill.style.width).toBe(width);
    expect(fill.style.background).toBe(color);
  });
});

it("H draws no empty paragraph without a subtitle", () => {
  for (const sub of [undefined, ""]) {
    const { container, unmount } = render(<H sub={sub}>Título</H>);
    expect(container.querySelector("h1")!.textContent).toBe("Título");
    expect(container.querySelector("p")).toBeNull();
    unmount();
  }
  const { container } = render(<H sub="línea">Título</H>);
  expect(container.querySelector("p")!.textContent).toBe("línea");
});

it("Card lets the caller's style win over its own", () => {
  const { container } = render(<Card style={{ padding: 20, border: "2px solid red" }}>x</Card>);
  const el = container.firstElementChild as HTMLElement;
  expect(el.style.padding).toBe("20px");
  expect(el.style.border).toBe("2px solid red");
});

describe("Boton", () => {
  it.each([
    // [props, type, aria-pressed, opacity, cursor]
    [{}, "button", null, "", "pointer"],
    [{ type: "submit" as const }, "submit", null, "", "pointer"],
    [{ variante: "chip" as const }, "button", "false", "", "pointer"],
    [{ variante: "segmento" as const, elegido: true }, "button", "true", "", "pointer"],
    [{ disabled: false }, "button", null, "1", "pointer"],
    [{ disabled: true }, "button", null, "0.6", "default"],
  ])("%o is a %s button, pressed %s, opacity %j, cursor %s", (props, type, pressed, opacity, cursor) => {
    render(<Boton {...props}>b</Boton>);
    const b = screen.getByRole("button");
    expect([b.getAttribute("type"), b.getAttribute("aria-pressed"), b.style.opacity, b.style.cursor]).toEqual([
      type,
      pressed,
      opacity,
      cursor,
    ]);
  });

  it("lets the caller's style win over its variant and passes clicks and names through", () => {
    const click = vi.fn();
    render(
      <Boton variante="contorno" color="var(--red)" aria-label="Borrar" onClick={click} style={{ padding: 2 }}>
        x
      </Boton>,
    );
    const b = screen.getByRole("button", { name: "Borrar" });
    expect([b.style.padding, b.style.border, b.style.color]).toEqual(["2px", "1px solid var(--red)", "var(--red)"]);
    fireEvent.click(b);
    expect(click).toHaveBeenCalledTimes(1);
  });
});
