// The user's own goals: add, change, put money in and take it out, delete. The emergency fund (the
// goal whose `fija` is true) can be renamed, but not deleted, and its target is always the computed
// one. Each deposit and withdrawal is kept in the goal's history and may come from or go to an account.
import type { Meta, MovimientoMeta, Movimiento, Saldos } from "./catalog";
import { centimos, sumar, num } from "./dinero";
import { META, agregar } from "./movimientos";

export interface CamposMeta {
  name: string;
  emoji: string;
  target: number;
}

export const esFondo = (m: Meta): boolean => m.fija === true;

/** The next free id of a list of records whose ids are numbers (others are passed over). */
export function siguienteId(lista: ReadonlyArray<{ id?: unknown }>): number {
  let max = 0;
  for (const r of lista) if (typeof r?.id === "number" && Number.isFinite(r.id) && r.id > max) max = r.id;
  return Math.floor(max) + 1;
}

export function nuevaMeta(metas: Meta[], c: CamposMeta): Meta[] {
  return [...metas, { id: siguienteId(metas), name: c.name, emoji: c.emoji, target: c.target, saved: 0 }];
}

export function editarMeta(metas: Meta[], id: number, c: CamposMeta): Meta[] {
  return metas.map((m) => {
    if (m.id !== id) return m;
    // The fund's stored target is never shown nor used; it is kept as it was.
    return esFondo(m)
      ? { ...m, name: c.name, emoji: c.emoji }
      : { ...m, name: c.name, emoji: c.emoji, target: c.target };
  });
}

/** The history of a goal that is history (a stored list may hold anything), oldest first. */
export function historialDe(m: Meta): MovimientoMeta[] {
  if (!Array.isArray(m?.historial)) return [];
  return m.historial.filter(
    (h): h is MovimientoMeta =>
      typeof h === "object" && h !== null && typeof h.monto === "number" && Number.isFinite(h.monto),
  );
}

/** A deposit (`monto` above 0) or a withdrawal (below 0), in dollars. */
export interface MovidaMeta {
  monto: number;
  ts: number;
  fecha: string;
  /** The dollar account it comes from (a deposit) or goes to (a withdrawal); null moves no balance. */
  cuenta: string | null;
}

interface ConMetas {
  metas: Meta[];
  movs: Movimiento[];
  saldos: Saldos;
}

/** "Solo hay $80,00 en la meta.": a withdrawal larger than what is saved is refused. */
export const retiroExcesivo = (hay: string) => `Solo hay ${hay} en la meta.`;

/**
 * Money put into the goal `id` or taken out of it, kept in its history; with an account, a movement
 * of the goal's kind takes it from that account or puts it back (neither income nor spending). null
 * when the goal is not there, the amount is not a number or 0, or a withdrawal is larger than what is
 * saved.
 */
export function moverMeta<T extends ConMetas>(d: T, id: number, a: MovidaMeta): T | null {
  const i = d.metas.findIndex((m) => typeof m === "object" && m !== null && m.id === id);
  if (i < 0 || !Number.isFinite(a.monto) || centimos(a.monto) === 0) return null;
  const meta = d.metas[i];
  const saved = sumar(num(meta.saved), a.monto);
  if (!Number.isFinite(saved) || (a.monto < 0 && centimos(-a.monto) > centimos(num(meta.saved)))) return null;
  let movs = d.movs;
  let saldos = d.saldos;
  const h: MovimientoMeta = { monto: a.monto, fecha: a.fecha, ts: a.ts };
  if (a.cuenta !== null) {
    const name = typeof meta.name === "string" ? meta.name : "";
    const m: Movimiento = {
      id: a.ts,
      tipo: META,
      cat: META,
      desc: `${a.monto > 0 ? "A la meta" : "De la meta"}: ${name}`,
      // What it does to the account: a deposit takes the money out of it.
      monto: -a.monto,
      cur: "USD",
      cuenta: a.cuenta,
      fecha: a.fecha,
      ts: a.ts,
      meta: meta.id,
    };
    const c = agregar(d, m);
    if (!c) return null;
    movs = c.movs;
    saldos = c.saldos;
    h.cuenta = a.cuenta;
    h.mov = m.id;
  }
  const metas = d.metas.map((x, j) => (j === i ? { ...x, saved, historial: [...historialDe(x), h] } : x));
  return { ...d, metas, movs, saldos };
}

/** The goals with the entry of movement `m` taken out of its history and its money undone (the movement was deleted). */
export function sinMovidaDe(metas: Meta[], m: Movimiento): Meta[] {
  if (typeof m?.meta !== "number") return metas;
  return metas.map((x) => {
    if (x?.id !== m.meta) return x;
    const h = historialDe(x).find((e) => e.mov === m.id);
    if (!h) return x;
    return {
      ...x,
      saved: Math.max(0, sumar(num(x.saved), -h.monto)),
      historial: historialDe(x).filter((e) => e !== h),
    };
  });
}

export function borrarMeta(metas: Meta[], id: number): Meta[] {
  return metas.filter((m) => m.id !== id || esFondo(m));
}
