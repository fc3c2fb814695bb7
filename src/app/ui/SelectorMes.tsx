// The month a screen's figures are for: "‹ noviembre 2026 ›". The arrows step a month (never past the
// current one); with the focus on the switcher, ← and → do the same, and Inicio goes back to this month.
import React from "react";
import { mesDe, sumarMeses, type Mes } from "../core/figuras";
import { nombreMes as nombreDeClave } from "../core/meses";
import { Boton } from "./primitives";

/** "noviembre 2026". */
export function nombreMes(mes: Mes): string {
  return nombreDeClave(mes.y * 12 + mes.m);
}

export interface SelectorMesProps {
  mes: Mes;
  setMes: (m: Mes) => void;
  /** The clock, for tests; the current month is the last one offered. */
  now?: Date;
}

const flecha: React.CSSProperties = {
  minWidth: 40,
  minHeight: 40,
  borderRadius: 10,
  border: "1px solid var(--border)",
  background: "var(--surface2)",
  color: "var(--text)",
  fontSize: 20,
  fontWeight: 800,
  lineHeight: 1,
};

export function SelectorMes({ mes, setMes, now = new Date() }: SelectorMesProps) {
  const actual = mesDe(now);
  const enActual = mes.y > actual.y || (mes.y === actual.y && mes.m >= actual.m);
  const ir = (n: number) => {
    if (n > 0 && enActual) return;
    setMes(sumarMeses(mes, n));
  };
  const tecla = (e: React.KeyboardEvent) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    if (e.key === "ArrowLeft") ir(-1);
    else if (e.key === "ArrowRight") ir(1);
    else if (e.key === "Home") setMes(actual);
    else return;
    e.preventDefault();
  };
  return (
    <div
      role="group"
      aria-label="Mes"
      onKeyDown={tecla}
      style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 8 }}
    >
      <Boton aria-label="Mes anterior" onClick={() => ir(-1)} style={flecha}>
        ‹
      </Boton>
      <span aria-live="polite" style={{ fontWeight: 700, fontSize: 15, textAlign: "center", flex: 1 }}>
        {nombreMes(mes)}
      </span>
      {/* aria-disabled, not disabled: reaching this month with it keeps the focus where it is. */}
      <Boton
        aria-label="Mes siguiente"
        aria-disabled={enActual}
        onClick={() => ir(1)}
        style={{ ...flecha, opacity: enActual ? 0.4 : 1, cursor: enActual ? "default" : "pointer" }}
      >
        ›
      </Boton>
    </div>
  );
}
