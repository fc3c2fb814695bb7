// The five presentational pieces every screen is drawn with. They hold no state and take their
// colours from the document's theme variables, so they follow the theme without knowing it.
import React from "react";

type Kids = { children?: React.ReactNode };

export function Card({ children, style, onClick }: Kids & { style?: React.CSSProperties; onClick?: () => void }) {
  return (
    <div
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
      <h1 style={{ fontFamily: "Outfit", fontSize: 24, fontWeight: 800, margin: 0, letterSpacing: "-0.5px" }}>{children}</h1>
      {sub ? <p style={{ color: "var(--text3)", fontSize: 13, margin: "4px 0 0" }}>{sub}</p> : null}
    </div>
  );
}

export function Bar({ pct, color }: { pct: number; color: string }) {
  // A value that is not a finite number draws an empty track rather than breaking the style.
  const p = Number.isFinite(pct) ? pct : 0;
  return (
    <div style={{ height: 8, borderRadius: 6, background: "var(--surface2)", overflow: "hidden" }}>
      <div
        style={{
          height: "100%",
          borderRadius: 6,
          width: `${Math.max(0, Math.min(p, 100))}%`,
          background: p > 100 ? "var(--red)" : color,
          transition: "width .5s ease",
        }}
      />
    </div>
  );
}

export function Chip({ children, color }: Kids & { color: string }) {
  return (
    <span
      style={{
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

export function KMark({ size = 34 }: { size?: number }) {
  return (
    <div
      aria-hidden="true"
      style={{
        width: size,
        height: size,
        borderRadius: size * 0.3,
        flexShrink: 0,
        background: "linear-gradient(135deg,#2ED8A3,#26b98b)",
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        boxShadow: `0 ${size * 0.15}px ${size * 0.5}px rgba(46,216,163,.35)`,
        fontFamily: "Outfit",
        fontWeight: 900,
        fontSize: size * 0.58,
        color: "#0B1018",
      }}
    >
      K
    </div>
  );
}
