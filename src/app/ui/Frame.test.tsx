import React, { useState } from "react";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { Frame, type FrameProps } from "./Frame";
import type { ScreenId } from "./nav";

function frame(over: Partial<FrameProps> = {}) {
  const props: FrameProps = {
    screen: "home",
    isDesktop: true,
    theme: "dark",
    setScreen: vi.fn(),
    toggleTheme: vi.fn(),
    children: <p>contenido</p>,
    ...over,
  };
  return { props, ...render(<Frame {...props} />) };
}

const nombres = (el: HTMLElement) =>
  within(el)
    .getAllByRole("button")
    .map((b) => b.textContent);

describe("Frame, desktop", () => {
  it("lists eight entries, movements as Movimientos and settings last, and navigates", () => {
    const { props } = frame({ screen: "sobres" });
    const nav = screen.getByRole("navigation");
    expect(nombres(nav)).toEqual([
      "🏠Mi dinero",
      "💸Movimientos",
      "📊Informes",
      "✉️Sobres",
      "🎯Metas",
      "🧾Vales",
      "🧠Asesor",
      "⚙️Ajustes",
    ]);
    expect(within(nav).getByRole("button", { current: "page" })).toHaveProperty("textContent", "✉️Sobres");
    fireEvent.click(within(nav).getByRole("button", { name: "Ajustes" }));
    expect(props.setScreen).toHaveBeenCalledWith("ajustes");
    expect(screen.getByRole("complementary")).toBeTruthy();
    expect(screen.getByRole("main").textContent).toBe("contenido");
  });
});

describe("Frame, mobile", () => {
  it("has a bottom bar of seven with Movs and a gear that opens the settings", () => {
    const { props } = frame({ isDesktop: false, screen: "movs" });
    const nav = screen.getByRole("navigation");
    expect(nombres(nav)).toEqual(["🏠Mi dinero", "💸Movs", "📊Informes", "✉️Sobres", "🎯Metas", "🧾Vales", "🧠Asesor"]);
    expect(within(nav).getByRole("button", { current: "page" }).textContent).toBe("💸Movs");
    const gear = screen.getByRole("button", { name: "Ajustes" });
    expect(gear.style.opacity).toBe("0.55");
    fireEvent.click(gear);
    expect(props.setScreen).toHaveBeenCalledWith("ajustes");
  });

  it("marks only the gear while the settings screen is current", () => {
    frame({ isDesktop: false, screen: "ajustes" });
    expect(within(screen.getByRole("navigation")).queryByRole("button", { current: "page" })).toBeNull();
    expect(screen.getByRole("button", { name: "Ajustes" }).style.opacity).toBe("1");
  });
});

describe("BtnTema", () => {
  it.each([
    ["dark", "☀️"],
    ["light", "🌙"],
    ["sepia", "☀️"],
  ])("in theme %s shows %s and toggles on click", (theme, emoji) => {
    for (const isDesktop of [true, false]) {
      const { props, unmount } = frame({ theme, isDesktop });
      const b = screen.getByRole("button", { name: "Cambiar tema" });
      expect(b.textContent).toBe(emoji);
      fireEvent.click(b);
      expect(props.toggleTheme).toHaveBeenCalledTimes(1);
      unmount();
    }
  });
});

// A screen with local state, keyed by screen id as App does it.
function Contador() {
  const [n, setN] = useState(0);
  return <button onClick={() => setN(n + 1)}>clics {n}</button>;
}

it("keeps the screen element, and what was done in it, when the layout switches either way", () => {
  const base = { screen: "movs" as ScreenId, theme: "dark", setScreen: () => {}, toggleTheme: () => {} };
  const { rerender } = render(
    <Frame {...base} isDesktop={true}>
      <Contador key="movs" />
    </Frame>,
  );
  fireEvent.click(screen.getByText("clics 0"));
  expect(screen.getByText("clics 1")).toBeTruthy();
  rerender(
    <Frame {...base} isDesktop={false}>
      <Contador key="movs" />
    </Frame>,
  );
  expect(screen.getByText("clics 1")).toBeTruthy();
  fireEvent.click(screen.getByText("clics 1"));
  rerender(
    <Frame {...base} isDesktop={true}>
      <Contador key="movs" />
    </Frame>,
  );
  expect(screen.getByText("clics 2")).toBeTruthy();
});

describe("the screens reached from the dashboard", () => {
  it.each<[ScreenId, boolean]>([
    ["cuenta", true],
    ["pronostico", true],
    ["programados", true],
    ["home", true],
    ["sobres", false],
  ])("%s keeps Mi dinero marked in both layouts: %s", (id, marcado) => {
    for (const isDesktop of [true, false]) {
      const { unmount } = frame({ screen: id, isDesktop });
      const actual = screen.queryAllByRole("button", { current: "page" }).map((b) => b.textContent);
      expect(actual.some((t) => t?.includes("Mi dinero"))).toBe(marcado);
      unmount();
    }
  });
});
