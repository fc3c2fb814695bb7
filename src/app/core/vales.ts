// The user's own IOUs: add, edit, partial payments. An IOU written here keeps its date (`ts`), from
// which its age is counted on the calendar; IOUs stored without one keep their stored `dias`.
import type { Vale } from "./catalog";
import { centimos, sumar, num } from "./dinero";
import { diasDesde } from "./fechas";
import { siguienteId } from "./metas";

export interface CamposVale {
  tipo: "me_deben" | "debo";
  persona: string;
  monto: number;
  cur: "USD" | "BS";
  nota: string;
  /** The day it was made; null leaves an undated IOU undated (its stored `dias` stays). */
  ts: number | null;
}

/** Days since the IOU was made: from its date when it has one, else its stored `dias`. */
export function edadVale(v: Vale, now: Date = new Date()): number {
  return typeof v.ts === "number" && Number.isFinite(v.ts) ? diasDesde(v.ts, now) : num(v.dias);
}

// `dias` is written beside the date so that an earlier version reading the record still shows an age.
function conFecha(v: Vale, ts: number | null, now: Date): Vale {
  return ts === null ? v : { ...v, dias: diasDesde(ts, now), ts };
}

export function nuevoVale(vales: Vale[], c: CamposVale, now: Date = new Date()): Vale[] {
  const v: Vale = {
    id: siguienteId(vales),
    tipo: c.tipo,
    persona: c.persona,
    monto: c.monto,
    cur: c.cur,
    nota: c.nota,
    dias: 0,
  };
  return [...vales, conFecha(v, c.ts ?? now.getTime(), now)];
}

export function editarVale(vales: Vale[], id: number, c: CamposVale, now: Date = new Date()): Vale[] {
  return vales.map((v) =>
    v.id === id
      ? conFecha({ ...v, tipo: c.tipo, persona: c.persona, monto: c.monto, cur: c.cur, nota: c.nota }, c.ts, now)
      : v,
  );
}

/** A partial payment: the amount owed goes down; paid in full (or beyond), the IOU is settled. */
export function abonarVale(vales: Vale[], id: number, pago: number): Vale[] {
  const out: Vale[] = [];
  for (const v of vales) {
    if (v.id !== id) out.push(v);
    // In céntimos: 10,30 less 0,10 owes 10,20, not 10.200000000000001.
    else if (centimos(pago) < centimos(num(v.monto))) out.push({ ...v, monto: sumar(num(v.monto), -pago) });
  }
  return out;
}
