// The notice that the stored rate could not be used and which one is used instead: at the top of
// the content until the person sets a rate or closes it.
import React from "react";
import { Boton, Card } from "./primitives";

export function AvisoTasa({ texto, cerrar }: { texto: string; cerrar: () => void }) {
  return (
    <Card style={{ marginBottom: 12, border: "1px solid var(--orange)" }}>
      <div role="status" style={{ display: "flex", alignItems: "center", gap: 12, flexWrap: "wrap" }}>
        <span style={{ flex: 1, minWidth: 200, fontSize: 13, fontWeight: 600, color: "var(--text)" }}>⚠️ {texto}</span>
        <Boton variante="suave" onClick={cerrar} style={{ padding: "6px 12px", fontSize: 12, borderRadius: 9 }}>
          Entendido
        </Boton>
      </div>
    </Card>
  );
}
