import React, { useEffect, useState } from "react";
import { leerDecimal, tasaValida } from "../core/numero";
import { campo, notaCard, outfit, pantalla, tituloCard } from "../ui/estilos";
import { Boton, Card, H } from "../ui/primitives";
import { RespaldoDisco } from "./RespaldoDisco";

export interface AjustesProps {
  tasa: number;
  setTasa: (x: number) => void;
  reset: () => void;
}

/** The rate a text gives, or null when it gives no usable rate (negatives are taken as they come). */
function tasaDe(texto: string): number | null {
  const n = leerDecimal(texto);
  return tasaValida(n) ? n : null;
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
    <div style={pantalla}>
      <H sub="Actualiza la tasa BCV del día para que todo cuadre.">⚙️ Ajustes</H>
      <Card style={{ marginBottom: 10 }}>
        <h2 id="kivo-tasa-titulo" style={{ ...tituloCard, marginBottom: 8 }}>
          💱 Tasa BCV (Bs por $)
        </h2>
        <input
          type="number"
          inputMode="decimal"
          step="any"
          aria-labelledby="kivo-tasa-titulo"
          value={texto}
          onChange={cambiar}
          style={{ ...campo, ...outfit, color: "var(--gold)", fontWeight: 800, fontSize: 18 }}
        />
        <p style={{ fontSize: 12, color: "var(--text4)", margin: "6px 0 0" }}>Todos tus Bs se convierten a $ con esta tasa.</p>
      </Card>
      <RespaldoDisco />
      <Card>
        <h2 style={tituloCard}>🗑️ Empezar de cero</h2>
        <p style={notaCard}>Borra los datos de ejemplo y arranca con tus números reales.</p>
        <Boton variante="contorno" color="var(--red)" onClick={() => reset()}>
          Borrar todo
        </Boton>
      </Card>
    </div>
  );
}
