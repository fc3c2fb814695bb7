// The dashboard's "¿Me alcanza?": until the next income (or 30 days), whether the money lasts, or the
// first day an account (or all of it) falls short. It opens the forecast.
import React, { useMemo } from "react";
import { frasePronostico, pronosticar, type MovFuturo } from "../../core/pronostico";
import { claveDia } from "../../core/tasas";
import { useCatalogo } from "../../ui/catalogo";
import { Card } from "../../ui/primitives";
import { nombreEn } from "../pronostico/Pronostico";

export interface TarjetaPronosticoProps {
  saldos: Readonly<Record<string, unknown>>;
  tasa: number;
  futuros: readonly MovFuturo[];
  sobresRestantes: number;
  abrir: () => void;
  hoy?: string;
}

export function TarjetaPronostico({ saldos, tasa, futuros, sobresRestantes, abrir, hoy }: TarjetaPronosticoProps) {
  const catalogo = useCatalogo();
  const dia = hoy ?? claveDia(new Date());
  const p = useMemo(
    () => pronosticar({ saldos, catalogo, tasa, futuros, sobresRestantes, hoy: dia, horizonte: "ingreso" }),
    [saldos, catalogo, tasa, futuros, sobresRestantes, dia],
  );
  const frase = frasePronostico(p, nombreEn(catalogo));
  return (
    <Card
      role="button"
      tabIndex={0}
      onClick={abrir}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          abrir();
        }
      }}
      style={{ cursor: "pointer", marginBottom: 12 }}
    >
      <div style={{ fontSize: 12, color: "var(--text3)" }}>¿Me alcanza?</div>
      <div
        data-pronostico=""
        style={{ fontWeight: 800, fontSize: 16, marginTop: 2, color: p.primerCorto ? "var(--red)" : "var(--green)" }}
      >
        {frase}
      </div>
      <div style={{ fontSize: 11, color: "var(--text4)", marginTop: 2 }}>toca para ver el pronóstico →</div>
    </Card>
  );
}
