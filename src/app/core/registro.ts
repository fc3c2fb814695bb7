// One account's register: its movements newest first with the balance after each, worked out
// backwards from today's balance; the balance on any past moment; an adjustment dated on a past day
// (an opening balance, or the difference with the bank's statement); and the moment a typed day names.
import type { Movimiento } from "./catalog";
import { cuentaDe, type Catalogo } from "./catalogo";
import { centimos } from "./dinero";
import { leerFecha } from "./fechas";
import { FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";
import { AJUSTE, agregar, efectos, type Cuentas } from "./movimientos";

export interface Registro {
  /** Where each of the account's movements stands in the list, newest first. */
  indices: Uint32Array;
  /** The moment each counts at (an undated one at the moment the register was made). */
  ts: Float64Array;
  /** What each moved the account by, in céntimos. */
  delta: Float64Array;
  /**
   * The balance in céntimos after each movement; one more at the end, the balance before the
   * oldest (what the account held before anything was recorded).
   */
  saldo: Float64Array;
  /** The moment undated movements were placed at; null when there are none. */
  ahora: number | null;
}

const esRegistro = (m: unknown): m is Movimiento => typeof m === "object" && m !== null;

/** What `m` moved `cuenta` by, in céntimos; null when it does not touch it. */
function deltaEn(m: Movimiento, cuenta: string): number | null {
  let out: number | null = null;
  for (const [k, d] of efectos(m)) {
    if (k !== cuenta) continue;
    // A record with no usable amount never moved a balance.
    out = (out ?? 0) + (Number.isFinite(d) ? centimos(d) : 0);
  }
  return out;
}

// Made once per list, account and balance: every change of the data makes a new list, and opening
// the register again or scrolling it costs nothing.
const hechos = new WeakMap<Movimiento[], Map<string, Registro>>();

/**
 * The register of `cuenta`: the movements that touch it (either side of a transfer, adjustments
 * included), newest first by their moment, equal moments in the list's order, and the balance after
 * each, from today's `saldoHoy` backwards. Undated movements (the example data) happened `ahora`.
 */
export function registroDe(movs: Movimiento[], cuenta: string, saldoHoy: number, ahora: number): Registro {
  let porCuenta = hechos.get(movs);
  if (!porCuenta) hechos.set(movs, (porCuenta = new Map()));
  const clave = `${cuenta}\u0000${saldoHoy}`;
  const hecho = porCuenta.get(clave);
  // An undated movement's moment is the clock's: a register made at another moment is made again.
  if (hecho && (hecho.ahora === null || hecho.ahora === ahora)) return hecho;

  const idx: number[] = [];
  const tsDe: number[] = [];
  const deltas: number[] = [];
  let enOrden = true;
  let sinFecha = false;
  for (let i = 0; i < movs.length; i++) {
    const m = movs[i];
    if (!esRegistro(m)) continue;
    const d = deltaEn(m, cuenta);
    if (d === null) continue;
    const fechado = typeof m.ts === "number" && Number.isFinite(m.ts);
    if (!fechado) sinFecha = true;
    const t = fechado ? (m.ts as number) : ahora;
    if (tsDe.length > 0 && t > tsDe[tsDe.length - 1]) enOrden = false;
    idx.push(i);
    tsDe.push(t);
    deltas.push(d);
  }
  const n = idx.length;
  // The list is kept newest first; one that is not (an older version's) is read in date order.
  let orden: number[] | null = null;
  if (!enOrden) orden = Array.from({ length: n }, (_, j) => j).sort((a, b) => tsDe[b] - tsDe[a] || a - b);
  const r: Registro = {
    indices: new Uint32Array(n),
    ts: new Float64Array(n),
    delta: new Float64Array(n),
    saldo: new Float64Array(n + 1),
    ahora: sinFecha ? ahora : null,
  };
  let s = centimos(Number.isFinite(saldoHoy) ? saldoHoy : 0);
  for (let j = 0; j < n; j++) {
    const k = orden ? orden[j] : j;
    r.indices[j] = idx[k];
    r.ts[j] = tsDe[k];
    r.delta[j] = deltas[k];
    r.saldo[j] = s;
    s -= deltas[k];
  }
  r.saldo[n] = s;
  porCuenta.set(clave, r);
  return r;
}

/** How many of the register's movements came after moment `t` (the first row at or before it). */
export function despuesDe(r: Registro, t: number): number {
  let lo = 0;
  let hi = r.ts.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (r.ts[mid] > t) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** The account's balance at moment `t`, in its currency: every movement up to and at `t` counted. */
export function saldoAl(r: Registro, t: number): number {
  return r.saldo[despuesDe(r, t)] / 100;
}

/** The difference, to the céntimo, between a figure typed and the balance at `t`. */
export function diferenciaAl(r: Registro, t: number, real: number): number {
  return (centimos(real) - r.saldo[despuesDe(r, t)]) / 100;
}

/**
 * The adjustment, at moment `ts`, that makes the balance then `real`: a row for the difference,
 * recorded at that moment, so the balance of today moves by the same amount and every balance before
 * stays as it was. null when there is no difference, the figure is no finite number, or the catalogue
 * holds no such account.
 */
export function ajustarEl(
  c: Cuentas,
  cat: Catalogo,
  a: { cuenta: string; real: number; ts: number; fecha: string; id: number; ahora: number },
): Cuentas | null {
  const cuenta = cuentaDe(cat, a.cuenta);
  if (!cuenta || !Number.isFinite(a.real) || !Number.isFinite(a.ts)) return null;
  const hoy = (c.saldos as Record<string, unknown>)[a.cuenta];
  const r = registroDe(c.movs, a.cuenta, typeof hoy === "number" && Number.isFinite(hoy) ? hoy : 0, a.ahora);
  const diferencia = diferenciaAl(r, a.ts, a.real);
  if (diferencia === 0 || !Number.isFinite(diferencia)) return null;
  const m: Movimiento = {
    id: a.id,
    tipo: AJUSTE,
    cat: AJUSTE,
    desc: "Ajuste de saldo",
    monto: diferencia,
    cur: cuenta.cur,
    cuenta: a.cuenta,
    fecha: a.fecha,
    ts: a.ts,
  };
  return agregar(c, m);
}

export type Momento = { ts: number; hoy: boolean } | { error: string };

/**
 * The moment a balance typed for a day stands at. Today: the present moment, as an adjustment has
 * always been. An earlier day: its start for a balance the day opened with (before any of its
 * movements, which are recorded at noon), its last millisecond for the balance it closed with (a
 * statement's). A later day and a text that is no date are refused.
 */
export function momentoDelSaldo(texto: string, cuando: "inicio" | "cierre", now: Date = new Date()): Momento {
  const f = leerFecha(texto);
  if (!f) return { error: FECHA_ILEGIBLE };
  const inicio = new Date(f.y, f.m, f.d).getTime();
  const manana = new Date(f.y, f.m, f.d + 1).getTime();
  if (inicio > now.getTime()) return { error: FECHA_FUTURA };
  if (now.getTime() < manana) return { ts: now.getTime(), hoy: true };
  return { ts: cuando === "inicio" ? inicio : manana - 1, hoy: false };
}
