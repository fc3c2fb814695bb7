// The user's own IOUs: add, edit, payments. An IOU written here keeps its date (`ts`), from which its
// age is counted on the calendar; IOUs stored without one keep their stored `dias`. A payment is kept
// in the IOU's list beside the amount lent and may move the money into or out of an account.
import type { Movimiento, PagoVale, Saldos, Vale } from "./catalog";
import { centimos, sumar, num } from "./dinero";
import { diasDesde } from "./fechas";
import { siguienteId } from "./metas";
import { agregar } from "./movimientos";
import { fmt } from "./montos";

/** The category of the movements of IOU payments, in both the spending and the income tables. */
export const CAT_PRESTAMOS = "prestamos";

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

/** The payments of an IOU that are payments (a stored list may hold anything), oldest first. */
export function pagosDe(v: Vale): PagoVale[] {
  if (!Array.isArray(v?.pagos)) return [];
  return v.pagos.filter(
    (p): p is PagoVale =>
      typeof p === "object" && p !== null && typeof p.monto === "number" && Number.isFinite(p.monto),
  );
}

/** What has been paid of an IOU, in its currency. */
export function pagadoDe(v: Vale): number {
  let c = 0;
  for (const p of pagosDe(v)) c += centimos(p.monto);
  return c / 100;
}

/** What is still owed: the amount lent less the payments, never below zero. */
export function faltaDe(v: Vale): number {
  return Math.max(0, sumar(num(v.monto), -pagadoDe(v)));
}

/** "$35,00", "Bs 1.500,00": an IOU's figure in its own currency. */
export function montoVale(v: Pick<Vale, "cur">, x: number): string {
  return (v.cur === "USD" ? "$" : "Bs ") + fmt(x);
}

/** What is owed to the household and what it owes, in dollars (a Bs IOU at `tasa`). */
export function totalesVales(vales: Vale[], tasa: number): { meDeben: number; debo: number } {
  let meDeben = 0;
  let debo = 0;
  for (const v of vales) {
    if (typeof v !== "object" || v === null) continue;
    const falta = faltaDe(v);
    const usd = v.cur === "USD" ? falta : tasa > 0 && Number.isFinite(tasa) ? falta / tasa : 0;
    if (!Number.isFinite(usd)) continue;
    if (v.tipo === "me_deben") meDeben += usd;
    else if (v.tipo === "debo") debo += usd;
  }
  return { meDeben, debo };
}

/** "El abono pasa de lo que falta ($35,00).": a payment larger than what is owed is refused. */
export const abonoExcesivo = (falta: string) => `El abono pasa de lo que falta (${falta}).`;

export interface Abono {
  monto: number;
  ts: number;
  fecha: string;
  /** The account the money went into (owed to the household) or came out of; null moves none. */
  cuenta: string | null;
}

interface ConVales {
  vales: Vale[];
  movs: Movimiento[];
  saldos: Saldos;
}

/**
 * A payment of the IOU `id`: kept in its list, and, with an account, recorded as that account's income
 * (money owed to the household coming back) or expense (money it owed going out) under "Préstamos".
 * Paid in full, the IOU is settled and leaves the list, as marking it settled does. null when the IOU
 * is not there, the amount is not a positive number or it is larger than what is owed.
 */
export function abonarVale<T extends ConVales>(d: T, id: number, a: Abono): T | null {
  const i = d.vales.findIndex((v) => typeof v === "object" && v !== null && v.id === id);
  if (i < 0 || !Number.isFinite(a.monto) || a.monto <= 0) return null;
  const v = d.vales[i];
  // In céntimos: an IOU of 45.35000000000001 is settled by the 45,35 shown.
  const falta = centimos(faltaDe(v));
  if (centimos(a.monto) > falta) return null;
  let movs = d.movs;
  let saldos = d.saldos;
  const pago: PagoVale = { monto: a.monto, fecha: a.fecha, ts: a.ts };
  if (a.cuenta !== null) {
    const meDeben = v.tipo === "me_deben";
    const persona = typeof v.persona === "string" ? v.persona : "";
    const m: Movimiento = {
      id: a.ts,
      tipo: meDeben ? "ingreso" : "gasto",
      cat: CAT_PRESTAMOS,
      desc: meDeben ? `Abono de ${persona}`.trim() : `Pago a ${persona}`.trim(),
      monto: a.monto,
      cur: v.cur === "BS" ? "BS" : "USD",
      cuenta: a.cuenta,
      fecha: a.fecha,
      ts: a.ts,
      vale: v.id,
    };
    const c = agregar(d, m);
    if (!c) return null;
    movs = c.movs;
    saldos = c.saldos;
    pago.cuenta = a.cuenta;
    pago.mov = m.id;
  }
  const saldado = centimos(a.monto) === falta;
  const vales = saldado
    ? d.vales.filter((_, j) => j !== i)
    : d.vales.map((x, j) => (j === i ? { ...x, pagos: [...pagosDe(x), pago] } : x));
  return { ...d, vales, movs, saldos };
}

/** The IOUs with the payment of movement `m` taken out of its list (the movement was deleted). */
export function sinPagoDe(vales: Vale[], m: Movimiento): Vale[] {
  if (typeof m?.vale !== "number") return vales;
  return vales.map((v) =>
    v?.id === m.vale && pagosDe(v).some((p) => p.mov === m.id)
      ? { ...v, pagos: pagosDe(v).filter((p) => p.mov !== m.id) }
      : v,
  );
}
