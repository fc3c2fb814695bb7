// The "Exportar CSV" button with what it is doing beside it: a progress bar while the file is made
// (a long list takes a moment) and then the outcome.
import React, { useState } from "react";
import type { Movimiento } from "../core/catalog";
import { Boton } from "./primitives";

/** Saves movements as a spreadsheet file, reporting the share made (0 to 1); resolves to the outcome's text. */
export type Exportar = (movs: Movimiento[], nombre: string, avance?: (hecho: number) => void) => Promise<string>;

export const PREPARANDO_CSV = "Preparando el archivo CSV…";

export interface ExportarCSVProps {
  exportar: Exportar;
  /** What to export and under which proposed name, read at the click. */
  que: () => { filas: Movimiento[]; nombre: string };
  style?: React.CSSProperties;
}

export function ExportarCSV({ exportar, que, style }: ExportarCSVProps) {
  const [hecho, setHecho] = useState<number | null>(null);
  const [texto, setTexto] = useState("");
  const ocupado = hecho !== null;

  const alPulsar = () => {
    if (ocupado) return;
    const { filas, nombre } = que();
    setHecho(0);
    setTexto(PREPARANDO_CSV);
    void exportar(filas, nombre, setHecho)
      .catch(() => "")
      .then((t) => {
        setHecho(null);
        setTexto(t);
      });
  };

  return (
    <div style={{ display: "flex", alignItems: "center", gap: 10, flexWrap: "wrap", ...style }}>
      {/* Not disabled while busy: a disabled button would drop the keyboard's focus. */}
      <Boton variante="contorno" onClick={alPulsar} aria-disabled={ocupado || undefined}>
        Exportar CSV
      </Boton>
      {ocupado && (
        <progress
          aria-label="Progreso de la exportación"
          max={100}
          value={Math.round(hecho * 100)}
          style={{ width: 120, accentColor: "var(--gold)" }}
        />
      )}
      <span role="status" style={{ fontSize: 12, color: "var(--text3)" }}>
        {texto}
      </span>
    </div>
  );
}
