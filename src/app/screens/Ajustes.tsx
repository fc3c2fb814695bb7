import React, { useEffect, useState } from "react";
import { leerDecimal } from "../core/numero";
import { Card, H } from "../ui/primitives";
import { RespaldoDisco } from "./RespaldoDisco";

export interface AjustesProps {
  tasa: number;
  setTasa: (x: number) => void;
  reset: () => void;
}

const titulo: React.CSSProperties = { fontWeight: 700, fontSize: 14, margin: "0 0 6px" };
const nota: React.CSSProperties = { fontSize: 12, color: "var(--text3)", margin: "0 0 10px" };

/** A usable rate: a finite number other than 0 (negatives are taken as they come). */
function tasaDe(texto: string): number | null {
  const n = leerDecimal(texto);
  return n !== null && n !== 0 && Number.isFinite(n) ? n : null;
}

export function Ajustes({ tasa, setTasa, reset }: AjustesProps) {
  // The field keeps what was typed, so a half-typed "36." keeps its point while the rate is already
  // 36. Anything that is no usable rate puts the current rate back into the field.
  const [texto, setTexto] = useState(() => String(tasa));

  // A rate that changes from elsewhere replaces the draft, unless the draft already says it.
  useEffect(() => {
    if (tasaDe(texto) !== tasa) setTexto(String(tasa));
  }, [tasa]);

  function cambiar(e: React.ChangeEvent<HTMLInputElement>) {
    const crudo = e.target.value;
    const n = tasaDe(crudo);
    if (n !== null) {
      setTexto(crudo);
      setTasa(n);
    } else {
      setTexto(String(tasa));
      setTasa(tasa);
    }
  }

  return (
    <div style={{ animation: "fadeUp .4s ease both" }}>
      <H sub="Actualiza la tasa BCV del día para que todo cuadre.">⚙️ Ajustes</H>
      <Card style={{ marginBottom: 10 }}>
        <h2 id="kivo-tasa-titulo" style={{ ...titulo, marginBottom: 8 }}>
          💱 Tasa BCV (Bs por $)
        </h2>
        <input
          type="number"
          inputMode="decimal"
          step="any"
          aria-labelledby="kivo-tasa-titulo"
          value={texto}
          onChange={cambiar}
          style={{
            width: "100%",
            padding: "12px 14px",
            borderRadius: 12,
            border: "1px solid var(--border)",
            background: "var(--surface2)",
            color: "var(--gold)",
            fontFamily: "Outfit",
            fontWeight: 800,
            fontSize: 18,
            outline: "none",
          }}
        />
        <p style={{ fontSize: 12, color: "var(--text4)", margin: "6px 0 0" }}>Todos tus Bs se convierten a $ con esta tasa.</p>
      </Card>
      <RespaldoDisco />
      <Card>
        <h2 style={titulo}>🗑️ Empezar de cero</h2>
        <p style={nota}>Borra los datos de ejemplo y arranca con tus números reales.</p>
        <button
          type="button"
          onClick={() => reset()}
          style={{
            padding: "10px 16px",
            borderRadius: 10,
            border: "1px solid var(--red)",
            background: "transparent",
            color: "var(--red)",
            fontWeight: 700,
            cursor: "pointer",
          }}
        >
          Borrar todo
        </button>
      </Card>
    </div>
  );
}
