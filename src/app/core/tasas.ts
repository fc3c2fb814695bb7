// The rate of every day and what a bolívar movement is worth in dollars.
//
// The history keeps one rate per calendar day ("YYYY-MM-DD", local time), oldest first. A bolívar
// movement is valued at the rate it carries (recorded when it was made), else at the history's rate
// in force on its day (the latest entry on or before it), else at today's rate. Data of earlier
// versions carries no rate and has no history, so it is valued at today's rate, as it always was.
import type { Movimiento } from "./catalog";
import { leerFecha } from "./fechas";
import { num } from "./format";
import { leerNumero } from "./numero";

export interface TasaDia {
  /** The calendar day, "2026-12-16". */
  fecha: string;
  /** Bolívares per dollar, above 0. */
  tasa: number;
}

/** A rate that can divide: a finite number above 0. */
export function tasaUsable(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && x > 0;
}

function dos(n: number): string {
  return n < 10 ? "0" + n : String(n);
}

/** The day of `d` as the history keys it: "2026-12-16". */
export function claveDia(d: Date): string {
  return `${d.getFullYear()}-${dos(d.getMonth() + 1)}-${dos(d.getDate())}`;
}

const CLAVE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Midnight (local) that starts the day of a key; null when the key is no real day. */
export function inicioDia(fecha: string): number | null {
  const p = CLAVE.exec(fecha);
  if (!p) return null;
  const y = Number(p[1]);
  const m = Number(p[2]) - 1;
  const d = Number(p[3]);
  const f = new Date(y, m, d);
  if (f.getFullYear() !== y || f.getMonth() !== m || f.getDate() !== d) return null;
  return f.getTime();
}

/** The key as es-VE writes the day: "16/12/2026". */
export function fechaLegible(fecha: string): string {
  const p = CLAVE.exec(fecha);
  return p ? `${p[3]}/${p[2]}/${p[1]}` : fecha;
}

/**
 * The history as stored, whatever was stored: entries that are no real day with a usable rate are
 * left out, the rest sorted oldest first, one per day (the last stored wins).
 */
export function leerHistorial(v: unknown): TasaDia[] {
  if (!Array.isArray(v)) return [];
  const porDia = new Map<string, number>();
  for (const e of v) {
    if (typeof e !== "object" || e === null) continue;
    const { fecha, tasa } = e as Record<string, unknown>;
    if (typeof fecha !== "string" || inicioDia(fecha) === null || !tasaUsable(tasa)) continue;
    porDia.set(fecha, tasa);
  }
  const out = [...porDia].map(([fecha, tasa]) => ({ fecha, tasa }));
  // The stored list keeps its records when it was already in order, so nothing is rewritten at start.
  out.sort((a, b) => (a.fecha < b.fecha ? -1 : a.fecha > b.fecha ? 1 : 0));
  if (out.length === v.length && out.every((e, i) => v[i].fecha === e.fecha && v[i].tasa === e.tasa)) {
    return v as TasaDia[];
  }
  return out;
}

/** The history with `tasa` for day `fecha`: replaces that day's entry or adds one in its place. */
export function ponerTasa(historial: TasaDia[], fecha: string, tasa: number): TasaDia[] {
  const i = historial.findIndex((e) => e.fecha >= fecha);
  if (i < 0) return [...historial, { fecha, tasa }];
  if (historial[i].fecha === fecha) {
    if (historial[i].tasa === tasa) return historial;
    return historial.map((e, j) => (j === i ? { fecha, tasa } : e));
  }
  return [...historial.slice(0, i), { fecha, tasa }, ...historial.slice(i)];
}

/** The history without day `fecha`'s entry. */
export function quitarTasa(historial: TasaDia[], fecha: string): TasaDia[] {
  const out = historial.filter((e) => e.fecha !== fecha);
  return out.length === historial.length ? historial : out;
}

/** The rate in force at time stamp `ts`: the latest entry on or before its day; null if none. */
export type TasaEn = (ts: number) => number | null;

/** A lookup of the history by time stamp (binary search over the days' starts). */
export function tasaEn(historial: TasaDia[]): TasaEn {
  const inicios: number[] = [];
  const tasas: number[] = [];
  for (const e of historial) {
    const t = inicioDia(e.fecha);
    if (t === null || !tasaUsable(e.tasa)) continue;
    inicios.push(t);
    tasas.push(e.tasa);
  }
  return (ts) => {
    if (!Number.isFinite(ts)) return null;
    let lo = 0;
    let hi = inicios.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (inicios[mid] <= ts) lo = mid + 1;
      else hi = mid;
    }
    return lo === 0 ? null : tasas[lo - 1];
  };
}

/** A movement's amount in dollars. */
export type AlDolar = (m: Movimiento) => number;

/**
 * The one valuation of movements in dollars that every figure of spending and income uses: dollars
 * as they are; bolívares divided by the movement's own rate, else by the history's rate for its
 * day, else by `hoy` (today's rate). Anything that is not a finite number counts as 0.
 */
export function alDolar(historial: TasaDia[], hoy: number): AlDolar {
  const delDia = tasaEn(historial);
  return (m) => {
    if (m.cur === "USD") return num(m.monto);
    return num(m.monto / tasaDeMov(m, delDia, hoy));
  };
}

/** The rate a bolívar movement is valued at (see `alDolar`). */
export function tasaDeMov(m: Movimiento, delDia: TasaEn, hoy: number): number {
  if (tasaUsable(m.tasa)) return m.tasa;
  if (typeof m.ts === "number") {
    const t = delDia(m.ts);
    if (t !== null) return t;
  }
  return hoy;
}

/** The rate a new or edited bolívar movement of time `ts` records: the history's for its day, else today's. */
export function tasaParaMov(historial: TasaDia[], ts: number, hoy: number): number {
  return tasaEn(historial)(ts) ?? hoy;
}

// ---- The history as the settings screen shows it ----

export interface FilaHistorial extends TasaDia {
  /** Change from the previous entry in %, null for the first. */
  cambioPct: number | null;
}

/** Newest first, each with its change from the entry before it. */
export function filasHistorial(historial: TasaDia[]): FilaHistorial[] {
  const out: FilaHistorial[] = new Array(historial.length);
  for (let i = 0; i < historial.length; i++) {
    const antes = i > 0 ? historial[i - 1].tasa : null;
    const cambioPct = antes !== null ? num(((historial[i].tasa - antes) / antes) * 100) : null;
    out[historial.length - 1 - i] = { ...historial[i], cambioPct };
  }
  return out;
}

// ---- Typing and importing days and rates ----

export const TASA_INVALIDA = "Escribe una tasa mayor que 0, por ejemplo 36,50.";
export const DIA_INVALIDO = "Escribe la fecha como día/mes/año, por ejemplo 05/03/2026.";
export const DIA_FUTURO = "La fecha no puede ser futura.";
export const DIA_REPETIDO = "Ese día ya aparece antes en la lista.";
export const LINEA_INVALIDA = "No se entiende la línea: escribe la fecha y la tasa, por ejemplo 05/03/2026;36,50.";

export type Leido = { ok: TasaDia } | { error: string };

/** A typed day and rate, checked against the clock: no later day, a rate above 0. */
export function leerDiaYTasa(textoFecha: string, textoTasa: string, now: Date = new Date()): Leido {
  const f = leerFecha(textoFecha);
  if (!f) return { error: DIA_INVALIDO };
  const fecha = claveDia(new Date(f.y, f.m, f.d));
  if (fecha > claveDia(now)) return { error: DIA_FUTURO };
  const tasa = leerNumero(textoTasa);
  if (!tasaUsable(tasa)) return { error: TASA_INVALIDA };
  return { ok: { fecha, tasa } };
}

export interface Rechazo {
  /** 1-based line of the pasted text. */
  linea: number;
  texto: string;
  motivo: string;
}

export interface Importacion {
  nuevas: TasaDia[];
  /** Days already in the history, with the rate they have now. */
  reemplazos: (TasaDia & { antes: number })[];
  /** Days that already have exactly this rate: nothing to do. */
  iguales: TasaDia[];
  rechazos: Rechazo[];
}

/**
 * Splits a line into a date and a rate: a tab (a spreadsheet's columns), a semicolon, or a comma
 * when the rest is one number (CSV written with a decimal comma uses ";", but "05/03/2026,36.5"
 * and "05/03/2026,"36,50"" are read too).
 */
function columnas(linea: string): [string, string] | null {
  const sinComillas = (s: string) =>
    s
      .trim()
      .replace(/^"(.*)"$/, "$1")
      .trim();
  for (const sep of ["\t", ";"]) {
    const i = linea.indexOf(sep);
    if (i >= 0) {
      const partes = linea.split(sep).map(sinComillas);
      // A trailing empty column (a row copied with an extra cell) is no column.
      while (partes.length > 2 && partes[partes.length - 1] === "") partes.pop();
      return partes.length === 2 ? [partes[0], partes[1]] : null;
    }
  }
  const i = linea.indexOf(",");
  if (i < 0) {
    const p = /^\s*(\S+)\s+(\S+)\s*$/.exec(linea);
    return p ? [p[1], p[2]] : null;
  }
  return [sinComillas(linea.slice(0, i)), sinComillas(linea.slice(i + 1))];
}

/**
 * What a pasted list of days and rates would do to the history: new days, replaced days, days
 * already so, and refused lines with the reason. A first line that is a heading ("fecha;tasa") and
 * blank lines are skipped. A day that appears twice refuses its later line.
 */
export function leerImportacion(texto: string, historial: TasaDia[], now: Date = new Date()): Importacion {
  const actuales = new Map(historial.map((e) => [e.fecha, e.tasa]));
  const vistos = new Set<string>();
  const out: Importacion = { nuevas: [], reemplazos: [], iguales: [], rechazos: [] };
  const lineas = texto.split(/\r\n|\r|\n/);
  lineas.forEach((linea, i) => {
    if (linea.trim() === "") return;
    const cols = columnas(linea);
    if (i === 0 && cols && !/\d/.test(cols[0]) && !/\d/.test(cols[1])) return; // a heading
    const rechazar = (motivo: string) => out.rechazos.push({ linea: i + 1, texto: linea.trim(), motivo });
    if (!cols) return rechazar(LINEA_INVALIDA);
    const leido = leerDiaYTasa(cols[0], cols[1], now);
    if ("error" in leido) return rechazar(leido.error);
    const { fecha, tasa } = leido.ok;
    if (vistos.has(fecha)) return rechazar(DIA_REPETIDO);
    vistos.add(fecha);
    const antes = actuales.get(fecha);
    if (antes === undefined) out.nuevas.push({ fecha, tasa });
    else if (antes === tasa) out.iguales.push({ fecha, tasa });
    else out.reemplazos.push({ fecha, tasa, antes });
  });
  return out;
}

/** The history with an import's new and replaced days in place (refused lines change nothing). */
export function aplicarImportacion(historial: TasaDia[], imp: { nuevas: TasaDia[]; reemplazos: TasaDia[] }): TasaDia[] {
  if (imp.nuevas.length === 0 && imp.reemplazos.length === 0) return historial;
  const porDia = new Map(historial.map((e) => [e.fecha, e]));
  for (const e of [...imp.nuevas, ...imp.reemplazos]) porDia.set(e.fecha, { fecha: e.fecha, tasa: e.tasa });
  return [...porDia.values()].sort((a, b) => (a.fecha < b.fecha ? -1 : a.fecha > b.fecha ? 1 : 0));
}
