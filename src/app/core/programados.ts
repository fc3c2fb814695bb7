// Scheduled movements: a record of what comes back (the condominio every month, the quincena, four
// instalments every 14 days) and the days it falls due. Occurrences are computed from the record, never
// stored ahead; a recorded one is an ordinary movement carrying `programado` and `ocurrencia`, so
// skipping, postponing or editing a schedule never rewrites history. Days are "YYYY-MM-DD" keys of the
// household's calendar, and every step is calendar arithmetic on year/month/day (a day number counted
// in UTC), so a daylight-saving change or a leap day never skips or doubles a day.
import type { Movimiento } from "./catalog";
import { dos } from "./dias";
import { bsDePrecio } from "./precio";
import { claveDia } from "./tasas";

export type TipoProgramado = "gasto" | "ingreso" | "transferencia";
/** Fixed, approximate ("≈ $45", the real figure asked when recorded) or asked every time. */
export type TipoMonto = "fijo" | "aproximado" | "preguntar";
/** How it repeats: every `cada` days, weekly, every 14 days, twice a month, monthly on `dia`, yearly. */
export type Repite = "dias" | "semanal" | "cada14" | "quincenal" | "mensual" | "anual";
/** The two days of a quincenal schedule: the 15th and the last, or the 1st and the 15th. */
export type Quincena = "15yUltimo" | "1y15";

export interface Programado {
  id: number;
  tipo: TipoProgramado;
  montoTipo: TipoMonto;
  /** In the account's currency; for a price in $ paid in Bs, the Bs are worked out at the day's rate. */
  monto: number | null;
  cur: string;
  /** A price in $ paid from a Bs account (the amount in Bs follows the rate of the day it is paid). */
  precioUSD?: number | null;
  cuenta: string;
  /** A transfer's destination account and what enters it. */
  destino?: string | null;
  montoDestino?: number | null;
  cat: string;
  desc: string;
  repite: Repite;
  /** Days between occurrences, for `repite: "dias"`. */
  cada?: number | null;
  quincena?: Quincena | null;
  /** Day of the month (1–31) for a monthly schedule; the month's last day when it is shorter. */
  dia?: number | null;
  inicio: string;
  /** The last day it may fall on (included). */
  fin?: string | null;
  /** How many times in all (instalments), counted from `inicio`, skipped ones included. */
  veces?: number | null;
  pausado?: boolean | null;
  /** Occurrences (their own day keys) the person skipped. */
  saltadas?: string[] | null;
  /** Occurrences moved to another day: the occurrence's own key → the day it now falls on. */
  pospuestas?: Record<string, string> | null;
}

/** One occurrence still to record. */
export interface Pendiente {
  programado: Programado;
  /** The day it falls on (after a postponement, the new day). */
  fecha: string;
  /** Before today. */
  vencido: boolean;
  /** The occurrence's own key, which a recorded movement carries in `ocurrencia`. */
  ocurrencia: string;
}

/** A movement recorded from a schedule: its link to it. */
export interface Enlace {
  programado: number;
  ocurrencia: string;
}

const CLAVE = /^(\d{4})-(\d{2})-(\d{2})$/;
const DIA_MS = 86_400_000;

interface Ymd {
  y: number;
  m: number; // 1-12
  d: number;
}

function partes(k: string): Ymd | null {
  const p = typeof k === "string" ? CLAVE.exec(k) : null;
  if (!p) return null;
  const y = Number(p[1]);
  const m = Number(p[2]);
  const d = Number(p[3]);
  if (m < 1 || m > 12 || d < 1 || d > diasDelMes(y, m)) return null;
  return { y, m, d };
}

/** True for a real day written "YYYY-MM-DD". */
export function esClave(k: unknown): k is string {
  return typeof k === "string" && partes(k) !== null;
}

const clave = (y: number, m: number, d: number) => `${String(y).padStart(4, "0")}-${dos(m)}-${dos(d)}`;

function diasDelMes(y: number, m: number): number {
  return new Date(Date.UTC(y, m, 0)).getUTCDate();
}

/** The day's number counted from 1970-01-01, on the calendar alone (no clock, no time zone). */
function numero(p: Ymd): number {
  return Math.round(Date.UTC(p.y, p.m - 1, p.d) / DIA_MS);
}

function deNumero(n: number): string {
  const t = new Date(n * DIA_MS);
  return clave(t.getUTCFullYear(), t.getUTCMonth() + 1, t.getUTCDate());
}

/** The day `n` days after `k` (before, when negative). */
export function sumarDias(k: string, n: number): string {
  const p = partes(k);
  return p ? deNumero(numero(p) + n) : k;
}

/** Days from `a` to `b`. */
export function diasEntre(a: string, b: string): number {
  const pa = partes(a);
  const pb = partes(b);
  return pa && pb ? numero(pb) - numero(pa) : NaN;
}

/** Day `d` of a month, or its last day when the month is shorter. */
const enMes = (y: number, m: number, d: number) => clave(y, m, Math.min(d, diasDelMes(y, m)));

/** The month `k` months after (y, m). */
function mesMas(y: number, m: number, k: number): [number, number] {
  const t = y * 12 + (m - 1) + k;
  return [Math.floor(t / 12), (t % 12) + 1];
}

/** The days between occurrences of a schedule that repeats by days; null for the calendar ones. */
function paso(p: Programado): number | null {
  if (p.repite === "semanal") return 7;
  if (p.repite === "cada14") return 14;
  if (p.repite === "dias") return typeof p.cada === "number" && Number.isInteger(p.cada) && p.cada >= 1 ? p.cada : 1;
  return null;
}

/** The two days of a quincenal month, in order. */
function quincenaDe(p: Programado, y: number, m: number): [string, string] {
  return p.quincena === "1y15" ? [clave(y, m, 1), clave(y, m, 15)] : [clave(y, m, 15), enMes(y, m, 31)];
}

/**
 * The schedule's days in order, one by one: the n-th (from 0) of the unbroken series from `inicio`,
 * and the first n whose day may reach `desde` (a lower bound, so no occurrence is passed over).
 */
function serie(p: Programado, ini: Ymd): { enesima: (n: number) => string; desdeN: (desde: Ymd) => number } {
  const salto = paso(p);
  if (salto !== null) {
    const base = numero(ini);
    return {
      enesima: (n) => deNumero(base + n * salto),
      desdeN: (desde) => Math.max(0, Math.floor((numero(desde) - base) / salto)),
    };
  }
  const meses = (desde: Ymd) => (desde.y - ini.y) * 12 + (desde.m - ini.m);
  if (p.repite === "quincenal") {
    // Both days of the start's month, then both of each month after, from the first not before the start.
    const [a] = quincenaDe(p, ini.y, ini.m);
    const primero = clave(ini.y, ini.m, ini.d) <= a ? 0 : 1;
    const [, b] = quincenaDe(p, ini.y, ini.m);
    const corre = clave(ini.y, ini.m, ini.d) <= b ? primero : 2;
    return {
      enesima: (n) => {
        const g = n + corre;
        const [y, m] = mesMas(ini.y, ini.m, Math.floor(g / 2));
        return quincenaDe(p, y, m)[g % 2];
      },
      desdeN: (desde) => Math.max(0, 2 * (meses(desde) - 1)),
    };
  }
  if (p.repite === "anual") {
    // On the start's day each year; a 29 February falls on the 28th in the other years.
    return {
      enesima: (n) => enMes(ini.y + n, ini.m, ini.d),
      desdeN: (desde) => Math.max(0, desde.y - ini.y - 1),
    };
  }
  // Monthly on its day, from the first such day not before the start.
  const dia = typeof p.dia === "number" && Number.isInteger(p.dia) && p.dia >= 1 && p.dia <= 31 ? p.dia : ini.d;
  const corre = enMes(ini.y, ini.m, dia) >= clave(ini.y, ini.m, ini.d) ? 0 : 1;
  return {
    enesima: (n) => {
      const [y, m] = mesMas(ini.y, ini.m, n + corre);
      return enMes(y, m, dia);
    },
    desdeN: (desde) => Math.max(0, meses(desde) - 1),
  };
}

/** Whole times of an instalment schedule; null when it has no count. */
function vecesDe(p: Programado): number | null {
  return typeof p.veces === "number" && Number.isInteger(p.veces) && p.veces >= 0 ? p.veces : null;
}

/** The unbroken series' own days within [desde, hasta] (before skips and postponements). */
function propias(p: Programado, desde: string, hasta: string): string[] {
  const ini = partes(p.inicio);
  const a = partes(desde);
  if (!ini || !a || !esClave(hasta)) return [];
  const fin = esClave(p.fin) && p.fin < hasta ? p.fin : hasta;
  const veces = vecesDe(p);
  const s = serie(p, ini);
  const out: string[] = [];
  for (let n = s.desdeN(a); veces === null || n < veces; n++) {
    const k = s.enesima(n);
    if (k > fin) break;
    if (k >= desde && k >= p.inicio) out.push(k);
  }
  return out;
}

/** True when `k` is one of the schedule's own days (skips and postponements aside). */
export function esPropia(p: Programado, k: string): boolean {
  return propias(p, k, k).length === 1;
}

// The occurrences of a schedule record in a window, kept while the record lives (a change makes a new
// record): a new movement recomputes what is due against them without working out the calendar again.
const porVentana = new WeakMap<Programado, Map<string, readonly { fecha: string; clave: string }[]>>();

/** Each occurrence within [desde, hasta] as the day it falls on and its own key, in order of day. */
export function ocurrenciasConClave(
  p: Programado,
  desde: string,
  hasta: string,
): readonly { fecha: string; clave: string }[] {
  if (!p || typeof p !== "object") return [];
  let ventanas = porVentana.get(p);
  const k = `${desde}|${hasta}`;
  const hecha = ventanas?.get(k);
  if (hecha) return hecha;
  const r = calcularOcurrencias(p, desde, hasta);
  if (!ventanas) porVentana.set(p, (ventanas = new Map()));
  // A few windows are asked for (the due list, the forecast, a month): older ones give way.
  if (ventanas.size >= 8) ventanas.delete(ventanas.keys().next().value as string);
  ventanas.set(k, r);
  return r;
}

function calcularOcurrencias(p: Programado, desde: string, hasta: string): { fecha: string; clave: string }[] {
  if (p.pausado === true) return [];
  const saltadas = new Set(Array.isArray(p.saltadas) ? p.saltadas : []);
  const movidas = p.pospuestas && typeof p.pospuestas === "object" ? p.pospuestas : {};
  const out: { fecha: string; clave: string }[] = [];
  for (const k of propias(p, desde, hasta)) {
    if (saltadas.has(k) || Object.prototype.hasOwnProperty.call(movidas, k)) continue;
    out.push({ fecha: k, clave: k });
  }
  for (const k of Object.keys(movidas)) {
    const a = movidas[k];
    if (!esClave(a) || a < desde || a > hasta || saltadas.has(k) || !esPropia(p, k)) continue;
    out.push({ fecha: a, clave: k });
  }
  return out.sort((x, y) => (x.fecha < y.fecha ? -1 : x.fecha > y.fecha ? 1 : x.clave < y.clave ? -1 : 1));
}

/** The days the schedule falls due within [desde, hasta]: skipped ones left out, postponed ones moved. */
export function ocurrencias(p: Programado, desde: string, hasta: string): string[] {
  return ocurrenciasConClave(p, desde, hasta).map((o) => o.fecha);
}

/** The recorded occurrences of every schedule, once for the whole list of movements. */
export function registradas(movs: Movimiento[]): Set<string> {
  const out = new Set<string>();
  for (const m of movs) {
    const e = m as Movimiento & Partial<Enlace>;
    if (e !== null && typeof e === "object" && e.programado !== undefined && typeof e.ocurrencia === "string")
      out.add(`${String(e.programado)}|${e.ocurrencia}`);
  }
  return out;
}

/**
 * What is due within [desde, hasta] and not yet recorded, by day; `vencido` for the days before `hoy`.
 * The recorded movements are indexed once (or given already indexed), never searched per schedule.
 */
export function pendientes(
  ps: Programado[],
  movs: Movimiento[] | Set<string>,
  desde: string,
  hasta: string,
  hoy: string = claveDia(new Date()),
): Pendiente[] {
  const hechas = movs instanceof Set ? movs : registradas(movs);
  const out: Pendiente[] = [];
  for (const p of ps) {
    if (!p || typeof p !== "object") continue;
    for (const o of ocurrenciasConClave(p, desde, hasta)) {
      if (hechas.has(`${String(p.id)}|${o.clave}`)) continue;
      out.push({ programado: p, fecha: o.fecha, vencido: o.fecha < hoy, ocurrencia: o.clave });
    }
  }
  return out.sort((a, b) => (a.fecha < b.fecha ? -1 : a.fecha > b.fecha ? 1 : 0));
}

/** How far back the due list looks for an occurrence never recorded nor skipped. */
export const DIAS_ATRAS = 62;
/** How far ahead the due list looks: the next 7 days. */
export const DIAS_ADELANTE = 7;

/** The due list of the dashboard: overdue ones and those of today and the next 7 days. */
export function porPagarYCobrar(ps: Programado[], hechas: Movimiento[] | Set<string>, hoy: string): Pendiente[] {
  return pendientes(ps, hechas, sumarDias(hoy, -DIAS_ATRAS), sumarDias(hoy, DIAS_ADELANTE), hoy);
}

/** Something is due today or overdue: what the desktop notification at start is for. */
export function hayVencidos(l: Pendiente[], hoy: string): boolean {
  return l.some((x) => x.fecha <= hoy);
}

// ---- Changes of a schedule: each gives a new record, the old one left as it was ----

/** The occurrence skipped: it is no longer due (and no movement is written). */
export function saltar(p: Programado, ocurrencia: string): Programado {
  const s = Array.isArray(p.saltadas) ? p.saltadas : [];
  return s.includes(ocurrencia) ? p : { ...p, saltadas: [...s, ocurrencia].sort() };
}

/** The occurrence moved to another day. */
export function posponer(p: Programado, ocurrencia: string, a: string): Programado {
  if (!esClave(a)) return p;
  return { ...p, pospuestas: { ...(p.pospuestas ?? {}), [ocurrencia]: a } };
}

/** The schedule's own days before `desde` (skipped ones included), to carry a count of instalments on. */
function antesDe(p: Programado, desde: string): number {
  return desde > p.inicio ? propias(p, p.inicio, sumarDias(desde, -1)).length : 0;
}

/**
 * The schedule changed from `desde` on: the one before ends the day before and keeps its history, a new
 * one (with `nuevoId`) starts that day with the changes, its instalments those left. A change from its
 * start (or before) changes the schedule itself. Returns what replaces `p`, in order.
 */
export function cambiarDesde(
  p: Programado,
  desde: string,
  cambios: Partial<Programado>,
  nuevoId: number,
): Programado[] {
  if (!esClave(desde) || desde <= p.inicio) return [{ ...p, ...cambios, id: p.id }];
  const antes = (k: string) => k < desde;
  const viejo: Programado = { ...p, fin: sumarDias(desde, -1) };
  const hechas = antesDe(p, desde);
  const veces = vecesDe(p);
  const movidas = Object.entries(p.pospuestas ?? {});
  const nuevo: Programado = {
    ...p,
    pausado: false,
    saltadas: (p.saltadas ?? []).filter((k) => !antes(k)),
    pospuestas: Object.fromEntries(movidas.filter(([k]) => !antes(k))),
    ...cambios,
    id: nuevoId,
    inicio: desde,
  };
  // A count the change left as it was is the one of the whole series: the new part takes those left.
  if (veces !== null && (cambios.veces === undefined || cambios.veces === veces))
    nuevo.veces = Math.max(0, veces - hechas);
  viejo.saltadas = (p.saltadas ?? []).filter(antes);
  viejo.pospuestas = Object.fromEntries(movidas.filter(([k]) => antes(k)));
  return [viejo, nuevo];
}

/** The first day the schedule falls due from `desde` on (skips aside), or null when it has ended. */
export function proxima(p: Programado, desde: string): string | null {
  const fin = sumarDias(desde, 366 * 2);
  const l = propias({ ...p, pausado: false }, desde, fin);
  return l.length > 0 ? l[0] : null;
}

// ---- A schedule and the movement it records ----

/** The amount an occurrence records before the person says otherwise: in the account's currency. */
export function montoPropuesto(p: Programado, tasa: number): number | null {
  if (p.montoTipo === "preguntar") return null;
  if (p.cur === "BS" && typeof p.precioUSD === "number" && p.precioUSD > 0 && Number.isFinite(tasa) && tasa > 0)
    return bsDePrecio(p.precioUSD, tasa);
  return typeof p.monto === "number" && Number.isFinite(p.monto) ? p.monto : null;
}

/** True when the real figure is asked for when recording (approximate or asked amounts). */
export function pideMonto(p: Programado): boolean {
  return p.montoTipo !== "fijo" || montoPropuesto(p, 1) === null;
}

/** Local noon of a day key: the moment a recorded occurrence is dated at. */
export function mediodia(k: string): number {
  const p = partes(k);
  return p ? new Date(p.y, p.m - 1, p.d, 12).getTime() : NaN;
}

/** A schedule from a movement of the list ("Repetir…"): the same amounts and accounts, from its next day on. */
export function desdeMovimiento(m: Movimiento, repite: Repite, id: number, hoy: string): Programado {
  const t = m as Movimiento & { destino?: string; montoDestino?: number; precioUSD?: number | null };
  const dia = typeof m.ts === "number" ? claveDia(new Date(m.ts)) : hoy;
  const p: Programado = {
    id,
    tipo: m.tipo === "ingreso" ? "ingreso" : m.tipo === "transferencia" ? "transferencia" : "gasto",
    montoTipo: "fijo",
    monto: typeof m.monto === "number" ? m.monto : null,
    cur: String(m.cur),
    cuenta: String(m.cuenta),
    cat: String(m.cat ?? ""),
    desc: String(m.desc ?? ""),
    repite,
    inicio: dia,
  };
  if (typeof t.precioUSD === "number") p.precioUSD = t.precioUSD;
  if (p.tipo === "transferencia") {
    p.destino = t.destino ?? null;
    p.montoDestino = typeof t.montoDestino === "number" ? t.montoDestino : null;
  }
  if (repite === "mensual") p.dia = Number(dia.slice(8));
  if (repite === "quincenal") p.quincena = Number(dia.slice(8)) <= 1 ? "1y15" : "15yUltimo";
  // It starts after the movement it comes from, which is its first time already recorded.
  const siguiente = proxima(p, sumarDias(dia, 1));
  return { ...p, inicio: siguiente ?? sumarDias(dia, 1) };
}

/** A stored schedule list as the app uses it: records with an id, a start day and a repetition. */
export function leerProgramados(v: unknown): Programado[] | undefined {
  if (!Array.isArray(v)) return undefined;
  const rep: Repite[] = ["dias", "semanal", "cada14", "quincenal", "mensual", "anual"];
  return v.filter(
    (p): p is Programado =>
      typeof p === "object" &&
      p !== null &&
      esClave((p as Programado).inicio) &&
      rep.includes((p as Programado).repite),
  );
}

/** "cada mes el 5", "cada 14 días": the repetition in words, for the list and the form. */
export function textoRepite(p: Programado): string {
  switch (p.repite) {
    case "dias": {
      const n = paso(p) ?? 1;
      return n === 1 ? "cada día" : `cada ${n} días`;
    }
    case "semanal":
      return "cada semana";
    case "cada14":
      return "cada 14 días";
    case "quincenal":
      return p.quincena === "1y15" ? "los días 1 y 15" : "el 15 y el último día del mes";
    case "mensual": {
      const d = p.dia ?? Number(p.inicio.slice(8));
      return d >= 29 ? `cada mes el ${d} (o el último día)` : `cada mes el ${d}`;
    }
    case "anual":
      return "cada año";
  }
}

/** A day key as the lists write it: "05/03", with the year when it is not `hoy`'s. */
export function diaCorto(k: string, hoy: string): string {
  const p = partes(k);
  if (!p) return k;
  return `${dos(p.d)}/${dos(p.m)}${k.slice(0, 4) === hoy.slice(0, 4) ? "" : "/" + p.y}`;
}
