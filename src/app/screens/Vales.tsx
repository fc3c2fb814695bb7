import React from "react";
import type { Vale } from "../core/catalog";
import { fmt, num, txt } from "../core/format";
import { cifra, consejo, detalleFila, pantalla } from "../ui/estilos";
import { Boton, Card, H } from "../ui/primitives";

export interface ValesProps {
  vales: Vale[];
  saldar: (id: number) => void;
}

// IOUs come from the store (or a restored file): `num` and `txt` show a non-number as 0 and
// non-text as nothing.

const etiqueta: React.CSSProperties = { fontSize: 12, fontWeight: 700, margin: 0 };
const vacio: React.CSSProperties = { fontSize: 13, color: "var(--text4)" };

function Fila({ v, saldar }: { v: Vale; saldar: (id: number) => void }) {
  const meDeben = v.tipo === "me_deben";
  const persona = txt(v.persona);
  return (
    <Card style={{ marginBottom: 8, display: "flex", alignItems: "center", gap: 12 }}>
      <span style={{ fontSize: 20 }} aria-hidden="true">
        {meDeben ? "🤝" : "🙏"}
      </span>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontWeight: 700, fontSize: 14 }}>{persona}</div>
        <div style={detalleFila}>
          {txt(v.nota)} · <span style={{ whiteSpace: "nowrap" }}>hace {num(v.dias)} días</span>
        </div>
      </div>
      <div style={{ textAlign: "right", flexShrink: 0 }}>
        <div style={cifra(16, meDeben ? "var(--green)" : "var(--orange)")}>
          {v.cur === "USD" ? "$" : "Bs "}
          {fmt(num(v.monto))}
        </div>
        <Boton variante="enlace" onClick={() => saldar(v.id)} aria-label={`marcar saldado: ${persona}`} style={{ marginTop: 2 }}>
          marcar saldado
        </Boton>
      </div>
    </Card>
  );
}

export function Vales({ vales, saldar }: ValesProps) {
  const lista = vales.filter((v) => v && typeof v === "object");
  const meDeben = lista.filter((v) => v.tipo === "me_deben");
  const debo = lista.filter((v) => v.tipo === "debo");
  return (
    <div style={pantalla}>
      <H sub="Los préstamos entre kivos se olvidan… KIVO no. Anótalos y cóbralos sin pena.">🧾 Vales</H>
      <h2 style={{ ...etiqueta, color: "var(--green)", margin: "4px 0 8px" }}>ME DEBEN ({meDeben.length})</h2>
      {meDeben.length ? meDeben.map((v, i) => <Fila key={`${v.id}-${i}`} v={v} saldar={saldar} />) : <div style={vacio}>Nadie te debe. 🎉</div>}
      <h2 style={{ ...etiqueta, color: "var(--orange)", margin: "14px 0 8px" }}>YO DEBO ({debo.length})</h2>
      {debo.length ? debo.map((v, i) => <Fila key={`${v.id}-${i}`} v={v} saldar={saldar} />) : <div style={vacio}>No debes nada. Respira tranquilo. 😌</div>}
      <div style={{ ...consejo("255,107,157", 0.06, 0.12), marginTop: 14, padding: "12px 14px" }}>
        💡 Regla KIVO: si un vale pasa de 30 días, mándale un mensajito amable. Cobrar lo tuyo no es ser mala gente.
      </div>
    </div>
  );
}
