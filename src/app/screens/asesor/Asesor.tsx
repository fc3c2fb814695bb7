import React from "react";
import type { Consejo, Nivel } from "../../core/advisor";
import { entradaEscalonada, pantalla } from "../../ui/estilos";
import { Card, Chip, H } from "../../ui/primitives";

export interface AsesorProps {
  consejos: Consejo[];
}

export const nivelCfg: Record<Nivel, { color: string; chip: string }> = {
  alto: { color: "var(--red)", chip: "Atiende ya" },
  medio: { color: "var(--orange)", chip: "Ojo con esto" },
  ok: { color: "var(--green)", chip: "Vas bien" },
};

export function Asesor({ consejos }: AsesorProps) {
  return (
    <div style={pantalla}>
      <H sub="Consejos generados con tus propios números. Sin sermones, pura práctica.">🧠 Tu asesor KIVO</H>
      {consejos.map((c, i) => {
        const cfg = nivelCfg[c.nivel] ?? nivelCfg.ok;
        return (
          <Card
            key={i}
            style={{
              marginBottom: 10,
              borderLeft: `3px solid ${cfg.color}`,
              // "both" keeps a card at the first frame (invisible) until its turn comes.
              animation: entradaEscalonada(i),
            }}
          >
            <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
              <span style={{ fontSize: 18 }} aria-hidden="true">
                {c.icon}
              </span>
              <h2 style={{ flex: 1, minWidth: 0, margin: 0, fontWeight: 800, fontSize: 14 }}>{c.titulo}</h2>
              <span style={{ flexShrink: 0, whiteSpace: "nowrap" }}>
                <Chip color={cfg.color}>{cfg.chip}</Chip>
              </span>
            </div>
            <p style={{ margin: "8px 0 0", fontSize: 13, color: "var(--text2)", lineHeight: 1.55 }}>{c.texto}</p>
          </Card>
        );
      })}
      <p style={{ margin: "8px 0 0", fontSize: 11, color: "var(--text4)", textAlign: "center" }}>
        KIVO es educación financiera, no asesoría de inversión regulada.
      </p>
    </div>
  );
}
