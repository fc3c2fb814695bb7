// The inline styles the screens share: one place for a field, a card title, a figure in the display
// face and every kind of button, so that a new form looks like the others without copying them.
import type { CSSProperties } from "react";

/** Every entry animation is over this long after its screen is drawn: nothing moves after it. */
export const ENTRADA_MS = 150;

/** Every screen's root: the short rise it enters with. */
export const pantalla: CSSProperties = { animation: `fadeUp ${ENTRADA_MS}ms ease both` };

/** The rise of the n-th card of a list: staggered by 20 ms, the fourth and later together, all within ENTRADA_MS. */
export function entradaEscalonada(n: number): string {
  const retraso = Math.min(n, 3) * 20;
  return `fadeUp ${ENTRADA_MS - 60}ms ease ${retraso}ms both`;
}

/** A text, number or list field on the raised surface. */
export const campo: CSSProperties = {
  width: "100%",
  borderRadius: 12,
  border: "1px solid var(--border)",
  background: "var(--surface2)",
  color: "var(--text)",
  outline: "none",
  padding: "12px 14px",
  fontSize: 16,
};

/** The heading of a card. */
export const tituloCard: CSSProperties = { fontWeight: 700, fontSize: 14, margin: "0 0 6px" };

/** The explaining line under a card's heading. */
export const notaCard: CSSProperties = { fontSize: 12, color: "var(--text3)", margin: "0 0 10px" };

/** The second, smaller line of a list row (category, account, date...). */
export const detalleFila: CSSProperties = { fontSize: 11, color: "var(--text4)", marginTop: 2 };

/** Text in the display face (titles, the brand, big figures). */
export const outfit: CSSProperties = { fontFamily: "Outfit" };

/** An amount at the end of a row: display face, never broken across lines. */
export function cifra(fontSize: number, color: string, fontWeight = 800): CSSProperties {
  return { ...outfit, fontWeight, fontSize, color, whiteSpace: "nowrap" };
}

/** The tinted box of a tip at the foot of a screen; `rgb` is "r,g,b", the two alphas tint fill and edge. */
export function consejo(rgb: string, fondo: number, borde: number): CSSProperties {
  return {
    borderRadius: 12,
    background: `rgba(${rgb},${fondo})`,
    border: `1px solid rgba(${rgb},${borde})`,
    fontSize: 13,
    color: "var(--text2)",
    lineHeight: 1.5,
  };
}

// ---- Buttons: what `Boton` draws for each variant ----

/** The wide call to action: full width, dark text on a gradient. */
const accion: CSSProperties = { width: "100%", border: "none", fontWeight: 800, fontSize: 15, color: "#0B1018" };

export const boton = {
  /** Green call to action (opens a form). */
  primario: { ...accion, padding: 14, borderRadius: 14, background: "linear-gradient(135deg,#2ED8A3,#26b98b)" },
  /** Gold call to action (saves a form). */
  guardar: { ...accion, padding: 13, borderRadius: 12, background: "linear-gradient(135deg,#F5C64F,#F5A623)" },
  /** Small button on the raised surface (restore a file, add to a goal). */
  suave: {
    padding: "5px 12px",
    borderRadius: 8,
    border: "1px solid var(--border)",
    background: "var(--surface2)",
    color: "var(--text)",
    fontWeight: 600,
    fontSize: 12,
  },
  /** A line of underlined small text. */
  enlace: {
    fontSize: 11,
    color: "var(--text3)",
    textDecoration: "underline",
    border: "none",
    background: "none",
    padding: 0,
  },
  /** No box at all: icons and navigation entries draw their own content. */
  plano: { background: "none", border: "none" },
} satisfies Record<string, CSSProperties>;

/** Outlined in one colour, e.g. green for a safe action and red for a destructive one. */
export function botonContorno(color: string): CSSProperties {
  return {
    padding: "10px 16px",
    borderRadius: 10,
    border: `1px solid ${color}`,
    background: "transparent",
    color,
    fontWeight: 700,
  };
}

/** One choice of a row of exclusive choices: filled with `color` when chosen. */
export function botonSegmento(elegido: boolean, color: string): CSSProperties {
  return {
    flex: 1,
    padding: 11,
    borderRadius: 10,
    border: "none",
    fontWeight: 700,
    fontSize: 14,
    background: elegido ? color : "var(--surface2)",
    color: elegido ? "#0B1018" : "var(--text3)",
  };
}

/** A chip-like choice among many: tinted and outlined with `color` when chosen. */
export function botonChip(elegido: boolean, color: string): CSSProperties {
  return {
    padding: "7px 11px",
    borderRadius: 9,
    border: `1px solid ${elegido ? color : "var(--border)"}`,
    background: elegido ? color + "22" : "none",
    color: elegido ? color : "var(--text3)",
    fontSize: 12,
    fontWeight: 600,
  };
}

/** Read by screen readers, not drawn: the tables that repeat a chart's figures. */
export const soloLectores: CSSProperties = {
  position: "absolute",
  width: 1,
  height: 1,
  padding: 0,
  margin: -1,
  overflow: "hidden",
  clip: "rect(0 0 0 0)",
  whiteSpace: "nowrap",
  border: 0,
};
