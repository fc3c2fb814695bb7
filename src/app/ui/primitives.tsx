// The presentational pieces every screen is drawn with. They hold no state and take their
// colours from the document's theme variables, so they follow the theme without knowing it.
import React from "react";
import { ENTRADA_MS, boton, botonChip, botonContorno, botonSegmento, outfit } from "./estilos";

type Kids = { children?: React.ReactNode };

type CardProps = Kids &
  Omit<React.HTMLAttributes<HTMLDivElement>, "style" | "onClick"> & {
    style?: React.CSSProperties;
    onClick?: () => void;
  };

/** Extra attributes (role, tabIndex, key handlers) pass through, for the one card that acts as a button. */
export function Card({ children, style, onClick, ...rest }: CardProps) {
  return (
    <div
      {...rest}
      onClick={onClick}
      style={{
        background: "var(--surface)",
        border: "1px solid var(--border)",
        borderRadius: 16,
        padding: 16,
        boxShadow: "var(--sh2)",
        ...style,
      }}
    >
      {children}
    </div>
  );
}

export function H({ children, sub }: Kids & { sub?: React.ReactNode }) {
  return (
    <div style={{ marginBottom: 18 }}>
      <h1 style={{ ...outfit, fontSize: 24, fontWeight: 800, margin: 0, letterSpacing: "-0.5px" }}>{children}</h1>
      {sub ? <p style={{ color: "var(--text3)", fontSize: 13, margin: "4px 0 0" }}>{sub}</p> : null}
    </div>
  );
}

export function Bar({ pct, color }: { pct: number; color: string }) {
  // NaN draws an empty track; +Infinity is simply "over 100" (full and red).
  const p = typeof pct === "number" && !Number.isNaN(pct) ? pct : 0;
  return (
    <div style={{ height: 8, borderRadius: 6, background: "var(--surface2)", overflow: "hidden" }}>
      <div
        style={{
          height: "100%",
          borderRadius: 6,
          width: `${Math.max(0, Math.min(p, 100))}%`,
          background: p > 100 ? "var(--red)" : color,
          transition: `width ${ENTRADA_MS}ms ease`,
        }}
      />
    </div>
  );
}

export function Chip({ children, color }: Kids & { color: string }) {
  return (
    <span
      style={{
        display: "inline-block",
        whiteSpace: "nowrap",
        color,
        fontSize: 11,
        fontWeight: 700,
        padding: "3px 9px",
        borderRadius: 8,
        background: `color-mix(in srgb, ${color} 13%, transparent)`,
      }}
    >
      {children}
    </span>
  );
}

// Sizes are scaled as size*n/100 rather than size*0.nn: 36*0.3 would give 10.799999999999999px.
export function KMark({ size = 34 }: { size?: number }) {
  return (
    <div
      aria-hidden="true"
      style={{
        width: size,
        height: size,
        borderRadius: (size * 3) / 10,
        flexShrink: 0,
        background: "linear-gradient(135deg,#2ED8A3,#26b98b)",
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        boxShadow: `0 ${(size * 15) / 100}px ${size / 2}px rgba(46,216,163,.35)`,
        ...outfit,
        fontWeight: 900,
        fontSize: (size * 58) / 100,
        color: "#0B1018",
      }}
    >
      K
    </div>
  );
}

type BotonProps = Omit<React.ButtonHTMLAttributes<HTMLButtonElement>, "style" | "color"> & {
  /** The look; "plano" draws no box, for buttons that are only an icon or a navigation entry. */
  variante?: keyof typeof boton | "contorno" | "segmento" | "chip";
  /** The colour of a "contorno", and of a "segmento" or "chip" once chosen. */
  color?: string;
  /** A chosen "segmento" or "chip" (announced as pressed). */
  elegido?: boolean;
  /** Placement and the few looks a variant leaves open; wins over the variant. */
  style?: React.CSSProperties;
};

/**
 * A button (type "button" unless told). A `disabled` that is given also dims it while true, and
 * the pointer shows a hand only where a click does something.
 */
export function Boton({ variante = "plano", color = "var(--green)", elegido, style, disabled, ...rest }: BotonProps) {
  const eleccion = variante === "segmento" || variante === "chip";
  const aspecto =
    variante === "contorno"
      ? botonContorno(color)
      : variante === "segmento"
        ? botonSegmento(elegido === true, color)
        : variante === "chip"
          ? botonChip(elegido === true, color)
          : boton[variante];
  return (
    <button
      type="button"
      aria-pressed={eleccion ? elegido === true : undefined}
      disabled={disabled}
      {...rest}
      style={{
        ...aspecto,
        ...(disabled === undefined ? null : { opacity: disabled ? 0.6 : 1 }),
        cursor: disabled ? "default" : "pointer",
        ...style,
      }}
    />
  );
}
