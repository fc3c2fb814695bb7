// Under the amount of the movement form: the accounts the movement would leave below zero. It is a
// warning, not a refusal (an overdraft or a card in the red is real), so the form still saves.
import React from "react";
import type { Movimiento, Saldos } from "../../core/catalog";
import { cuentaDe, type Catalogo } from "../../core/catalogo";
import { TRANSFERENCIA, enRojoTras, textoEnRojo } from "../../core/movimientos";
import { useCatalogo } from "../../ui/catalogo";

export interface MovEnCurso {
  tipo: string;
  cuenta: string;
  monto: number | null | undefined;
  destino: string;
  montoDestino: number | null | undefined;
}

/** The movement being typed, as much of it as moves balances; null while its amount is unusable. */
function comoMovimiento(m: MovEnCurso, cat: Catalogo): Movimiento | null {
  const cuenta = cuentaDe(cat, m.cuenta);
  if (typeof m.monto !== "number" || !(m.monto > 0) || !cuenta) return null;
  const base = { id: 0, cat: "", desc: "", fecha: "", tipo: m.tipo, cuenta: m.cuenta, monto: m.monto };
  if (m.tipo !== TRANSFERENCIA) return { ...base, cur: cuenta.cur };
  if (typeof m.montoDestino !== "number" || !cuentaDe(cat, m.destino) || m.destino === m.cuenta) return null;
  return { ...base, cur: cuenta.cur, destino: m.destino, montoDestino: m.montoDestino } as Movimiento;
}

export function AvisoSaldo({
  saldos,
  mov,
  original,
}: {
  saldos: Saldos;
  mov: MovEnCurso;
  original: Movimiento | null;
}) {
  const cat = useCatalogo();
  const m = comoMovimiento(mov, cat);
  const rojo = m ? enRojoTras(saldos, m, original, cat) : [];
  if (rojo.length === 0) return null;
  return (
    <div role="status" style={{ fontSize: 12.5, fontWeight: 700, color: "var(--orange)", margin: "-2px 0 10px" }}>
      {rojo.map((r) => (
        <span key={r.cuenta} style={{ display: "block" }}>
          ⚠️ {textoEnRojo(r, cat)}
        </span>
      ))}
    </div>
  );
}
