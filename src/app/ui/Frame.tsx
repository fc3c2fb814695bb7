// The frame around the current screen: a side bar on wide windows, a top bar and a bottom
// navigation bar on narrow ones. It holds no data; it only places the screen element.
import React, { useLayoutEffect } from "react";
import { outfit } from "./estilos";
import { Boton, KMark } from "./primitives";
import { AJUSTES, BtnTema, NAV, entradaDe, type NavEntry, type ScreenId } from "./nav";

export interface FrameProps {
  screen: ScreenId;
  isDesktop: boolean;
  theme: string;
  setScreen: (id: ScreenId) => void;
  toggleTheme: () => void;
  /** The current screen's element, built by App. */
  children: React.ReactNode;
}

export function Frame(p: FrameProps) {
  // Each screen opens at its top: the page's scroll offset belongs to the screen that was left.
  useLayoutEffect(() => {
    (document.scrollingElement ?? document.documentElement).scrollTop = 0;
  }, [p.screen]);
  // One tree for both layouts, the screen always in the same place in it: crossing 860 px (a window
  // resized, a phone turned) changes the bars around the screen and keeps the screen itself, with
  // what the person typed, chose or opened in it.
  const { isDesktop, children } = p;
  return (
    <div
      style={
        isDesktop
          ? { display: "flex", minHeight: "100dvh", maxWidth: 1200, margin: "0 auto" }
          : { maxWidth: 560, margin: "0 auto", minHeight: "100dvh", display: "flex", flexDirection: "column" }
      }
    >
      {isDesktop ? <BarraLateral key="lateral" {...p} /> : <Cabecera key="cabecera" {...p} />}
      <main
        key="main"
        style={
          isDesktop
            ? { flex: 1, minWidth: 0, padding: "26px 30px" }
            : { flex: 1, minWidth: 0, padding: "10px 18px 96px" }
        }
      >
        <div style={isDesktop ? { maxWidth: 680, margin: "0 auto" } : undefined}>{children}</div>
      </main>
      {!isDesktop && <BarraInferior key="inferior" {...p} />}
    </div>
  );
}

function BarraLateral({ screen, theme, setScreen, toggleTheme }: FrameProps) {
  const entradas: NavEntry[] = [...NAV, AJUSTES];
  return (
    <aside
      style={{
        width: 220,
        flexShrink: 0,
        position: "sticky",
        top: 0,
        height: "100dvh",
        borderRight: "1px solid var(--border)",
        display: "flex",
        flexDirection: "column",
        gap: 4,
        padding: "24px 14px 18px",
      }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 10, padding: "0 6px", marginBottom: 20 }}>
        <KMark size={36} />
        <div>
          <div style={{ ...outfit, fontWeight: 900, fontSize: 16, letterSpacing: "-0.4px" }}>KIVO</div>
          <div style={{ fontSize: 9, color: "var(--green)", fontWeight: 700, letterSpacing: "0.5px", marginTop: -2 }}>
            VOREDIVA
          </div>
        </div>
      </div>
      <nav aria-label="Navegación" style={{ display: "flex", flexDirection: "column", gap: 4 }}>
        {entradas.map((e) => {
          const actual = e.id === entradaDe(screen);
          return (
            <Boton
              key={e.id}
              aria-current={actual ? "page" : undefined}
              onClick={() => setScreen(e.id)}
              style={{
                display: "flex",
                alignItems: "center",
                gap: 11,
                width: "100%",
                padding: "10px 12px",
                borderRadius: 11,
                textAlign: "left",
                background: actual ? "var(--surface2)" : "transparent",
                color: actual ? "var(--green)" : "var(--text3)",
              }}
            >
              <span aria-hidden="true" style={{ fontSize: 17, lineHeight: 1 }}>
                {e.icon}
              </span>
              <span style={{ fontWeight: 700, fontSize: 13.5 }}>{e.id === "movs" ? "Movimientos" : e.label}</span>
            </Boton>
          );
        })}
      </nav>
      <div style={{ marginTop: "auto", display: "flex", justifyContent: "flex-end", padding: "0 6px" }}>
        <BtnTema theme={theme} toggleTheme={toggleTheme} />
      </div>
    </aside>
  );
}

function Cabecera({ screen, theme, setScreen, toggleTheme }: FrameProps) {
  return (
    <header style={{ display: "flex", alignItems: "center", gap: 10, padding: "14px 18px 6px" }}>
      <KMark size={32} />
      <div style={{ ...outfit, fontWeight: 900, fontSize: 18, letterSpacing: "-0.5px", whiteSpace: "nowrap" }}>
        KIVO <span style={{ color: "var(--green)" }}>Vorediva</span>
      </div>
      <div style={{ marginLeft: "auto", display: "flex", alignItems: "center", gap: 4 }}>
        <BtnTema theme={theme} toggleTheme={toggleTheme} />
        <Boton
          aria-label="Ajustes"
          aria-current={screen === "ajustes" ? "page" : undefined}
          onClick={() => setScreen("ajustes")}
          style={{ fontSize: 18, lineHeight: 1, padding: 4, opacity: screen === "ajustes" ? 1 : 0.55 }}
        >
          {AJUSTES.icon}
        </Boton>
      </div>
    </header>
  );
}

function BarraInferior({ screen, setScreen }: FrameProps) {
  return (
    <nav
      aria-label="Navegación"
      style={{
        position: "fixed",
        bottom: 0,
        left: 0,
        right: 0,
        width: "100%",
        maxWidth: 560,
        margin: "0 auto",
        display: "flex",
        background: "var(--navbg)",
        backdropFilter: "blur(12px)",
        WebkitBackdropFilter: "blur(12px)",
        borderTop: "1px solid var(--border)",
        padding: "8px 4px calc(8px + env(safe-area-inset-bottom))",
        zIndex: 10,
      }}
    >
      {NAV.map((e) => {
        const actual = e.id === entradaDe(screen);
        return (
          <Boton
            key={e.id}
            aria-current={actual ? "page" : undefined}
            onClick={() => setScreen(e.id)}
            style={{
              flex: 1,
              minWidth: 0,
              display: "flex",
              flexDirection: "column",
              alignItems: "center",
              gap: 3,
              padding: "2px 0",
            }}
          >
            <span
              aria-hidden="true"
              style={{ fontSize: 19, lineHeight: 1, filter: actual ? "none" : "grayscale(1) opacity(.5)" }}
            >
              {e.icon}
            </span>
            <span style={{ fontSize: 9.5, fontWeight: 700, color: actual ? "var(--green)" : "var(--text4)" }}>
              {e.label}
            </span>
          </Boton>
        );
      })}
    </nav>
  );
}
