// The rate of every day and what a bolívar movement is worth in dollars.
//
// The history keeps one rate per calendar day ("YYYY-MM-DD", local time), oldest first. Today's rate
// is always the one the dashboard shows (the `tasa` slice). A bolívar movement is valued at the rate
// the person set for that operation (a transfer between currencies, or a rate typed on the movement,
// flagged `tasaPropia`); else, dated today, at today's rate; else at the history's rate in force on its
// day (the latest entry on or before it). Where the history does not reach its day, a rate the
// previous version copied into the movement stands, and without one today's rate does: data of
// earlier versions carries no rate and has no history, so it is valued at today's rate as it always was.
import type { Movimiento } from "./catalog";
import { diaReal, dos, FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";
import { leerFecha } from "./fechas";
import { fmtEntero, escribirNumero, leerNumero } from "./montos";
import { num } from "./dinero";

export interface TasaDia {
  /** The calendar day, "2026-12-16". */
  fecha: string;
  /** Bolívares per dollar, above 0. */
  tasa: number;
}

/** The range of a usable rate: beyond it a figure would run to hundreds of digits, or round to nothing. */
export const TASA_MIN = 0.0001;
export const TASA_MAX = 1e12;

/** A rate that can divide: a number from 0,0001 to 10¹² Bs per dollar. */
export function tasaUsable(x: unknown): x is number {
  return typeof x === "number" && x >= TASA_MIN && x <= TASA_MAX;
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
  return diaReal(y, m, d) ? new Date(y, m, d).getTime() : null;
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

/** The entry in force at time stamp `ts` (the latest on or before its day); null if none. */
export type EntradaEn = (ts: number) => TasaDia | null;

/** A lookup of the history's entries by time stamp (binary search over the days' starts). */
export function entradaEn(historial: TasaDia[]): EntradaEn {
  const inicios: number[] = [];
  const entradas: TasaDia[] = [];
  for (const e of historial) {
    const t = inicioDia(e.fecha);
    if (t === null || !tasaUsable(e.tasa)) continue;
    inicios.push(t);
    entradas.push(e);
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
    return lo === 0 ? null : entradas[lo - 1];
  };
}

/** A lookup of the history's rate by time stamp. */
export function tasaEn(historial: TasaDia[]): TasaEn {
  const en = entradaEn(historial);
  return (ts) => en(ts)?.tasa ?? null;
}

/** Midnight (local) that starts the day of `now`: from it on a movement is valued at today's rate. */
export function inicioDeHoy(now: Date = new Date()): number {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
}

/** Whether the movement's `tasa` is one the person set: a transfer's operation, or one typed on it. */
export function tasaPropiaDe(m: Movimiento): number | null {
  if (typeof m !== "object" || m === null || !tasaUsable(m.tasa)) return null;
  return m.tipo === "transferencia" || m.tasaPropia === true ? m.tasa : null;
}

/** A movement's amount in dollars. */
export type AlDolar = (m: Movimiento) => number;

/**
 * The one valuation of movements in dollars that every figure of spending and income uses: dollars
 * as they are; bolívares divided by the rate `tasaDeMov` gives. Anything that is not a finite number
 * counts as 0. `now` says which day is today.
 */
export function alDolar(historial: TasaDia[], hoy: number, now: Date = new Date()): AlDolar {
  const delDia = tasaEn(historial);
  const desdeHoy = inicioDeHoy(now);
  return (m) => {
    if (m.cur === "USD") return num(m.monto);
    return num(m.monto / tasaDeMov(m, delDia, hoy, desdeHoy));
  };
}

/** The rate a bolívar movement is valued at (see the top of this file); `desdeHoy` from `inicioDeHoy`. */
export function tasaDeMov(m: Movimiento, delDia: TasaEn, hoy: number, desdeHoy: number = inicioDeHoy()): number {
  const propia = tasaPropiaDe(m);
  if (propia !== null) return propia;
  const ts = typeof m.ts === "number" && Number.isFinite(m.ts) ? m.ts : null;
  if (ts !== null && ts < desdeHoy) {
    const t = delDia(ts);
    if (t !== null) return t;
  }
  if (ts === null || ts < desdeHoy) {
    // A copy of the day's rate written by the previous version: the fallback where the history ends.
    if (tasaUsable(m.tasa)) return m.tasa;
  }
  return hoy;
}

/** Where a movement's rate comes from, as the form says it. */
export type Fuente =
  | { de: "propia" }
  | { de: "hoy" }
  /** The history's entry in force on its day. */
  | { de: "dia"; fecha: string }
  /** The rate stored with it by the previous version, where the history does not reach. */
  | { de: "guardada" };

/** The rate a bolívar movement is valued at and where it comes from (the same rule as `tasaDeMov`). */
export function valuacionDe(
  m: Movimiento,
  historial: TasaDia[],
  hoy: number,
  now: Date = new Date(),
): { tasa: number; fuente: Fuente } {
  const propia = tasaPropiaDe(m);
  if (propia !== null) return { tasa: propia, fuente: { de: "propia" } };
  const desdeHoy = inicioDeHoy(now);
  const ts = typeof m.ts === "number" && Number.isFinite(m.ts) ? m.ts : null;
  if (ts !== null && ts < desdeHoy) {
    const e = entradaEn(historial)(ts);
    if (e !== null) return { tasa: e.tasa, fuente: { de: "dia", fecha: e.fecha } };
  }
  if ((ts === null || ts < desdeHoy) && tasaUsable(m.tasa)) return { tasa: m.tasa, fuente: { de: "guardada" } };
  return { tasa: hoy, fuente: { de: "hoy" } };
}

/**
 * How many movements change their dollar value from one valuation to the other (bolívar movements
 * with an amount; the same list on both sides).
 */
export function cambianDeValor(movs: Movimiento[], antes: AlDolar, despues: AlDolar): number {
  let n = 0;
  for (const m of movs) {
    if (typeof m !== "object" || m === null || m.cur === "USD") continue;
    if (antes(m) !== despues(m)) n++;
  }
  return n;
}

/** What the stored `kivoFin_tasa` gives today's rate: itself when usable, else the history's latest usable one. */
export function tasaGuardada(
  guardada: unknown,
  historial: TasaDia[],
  inicial: number,
): { tasa: number; aviso: string | null } {
  if (tasaUsable(guardada)) return { tasa: guardada, aviso: null };
  let ultima: TasaDia | null = null;
  for (const e of historial) if (tasaUsable(e.tasa) && inicioDia(e.fecha) !== null) ultima = e;
  const tasa = ultima ? ultima.tasa : inicial;
  const de = ultima ? `la del ${fechaLegible(ultima.fecha)} del historial` : "la de partida";
  return {
    tasa,
    aviso: `La tasa BCV guardada no era un número válido; se usa Bs ${escribirNumero(tasa)} (${de}). Revísala en Ajustes.`,
  };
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

// Rates beyond 0,0001 to 10¹² (a 1e308 typed by mistake) are refused with it too.
export const TASA_INVALIDA = "Escribe una tasa mayor que 0, por ejemplo 36,50.";
export const DIA_REPETIDO = "Ese día ya aparece antes en la lista.";
export const LINEA_INVALIDA = "No se entiende la línea: escribe la fecha y la tasa, por ejemplo 05/03/2026;36,50.";

export type Leido = { ok: TasaDia } | { error: string };

/** A typed day and rate, checked against the clock: no later day, a rate above 0. */
export function leerDiaYTasa(textoFecha: string, textoTasa: string, now: Date = new Date()): Leido {
  const f = leerFecha(textoFecha);
  if (!f) return { error: FECHA_ILEGIBLE };
  const fecha = claveDia(new Date(f.y, f.m, f.d));
  if (fecha > claveDia(now)) return { error: FECHA_FUTURA };
  const tasa = leerNumero(textoTasa);
  if (!tasaUsable(tasa)) return { error: TASA_INVALIDA };
  return { ok: { fecha, tasa } };
}

/** How far apart, in days, two entries may be for one to question the other. */
export const DIAS_VECINOS = 2;
/** The change from a near entry beyond which a rate is questioned, in %. */
export const SALTO_DUDOSO = 50;

const VECINO: Record<number, string> = {
  [-1]: "el día anterior",
  [-2]: "dos días antes",
  1: "el día siguiente",
  2: "dos días después",
};

/**
 * The question a rate for day `fecha` asks first when it is more than 50 % above or below a stored
 * entry at most two days away ("¿Seguro? Es un 900 % más que el día anterior"), naming the nearest
 * such entry (the earlier one of two as near); null when it is in line with them or none is that near.
 * The day's own entry is the one being replaced, so it is never compared.
 */
export function tasaDudosa(historial: TasaDia[], fecha: string, tasa: number): string | null {
  const t = inicioDia(fecha);
  if (t === null || !tasaUsable(tasa)) return null;
  let mejor: { dias: number; pct: number } | null = null;
  for (const e of historial) {
    const te = inicioDia(e.fecha);
    if (te === null || !tasaUsable(e.tasa)) continue;
    // Calendar days: a clock change never makes two days three.
    const dias = Math.round((te - t) / 86_400_000);
    if (dias === 0 || Math.abs(dias) > DIAS_VECINOS) continue;
    const pct = ((tasa - e.tasa) / e.tasa) * 100;
    if (Math.abs(pct) <= SALTO_DUDOSO) continue;
    if (!mejor || Math.abs(dias) < Math.abs(mejor.dias) || (Math.abs(dias) === Math.abs(mejor.dias) && dias < 0))
      mejor = { dias, pct };
  }
  if (!mejor) return null;
  return `¿Seguro? Es un ${fmtEntero(Math.abs(mejor.pct))} % ${mejor.pct > 0 ? "más" : "menos"} que ${VECINO[mejor.dias]}`;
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
  /** New or replaced days whose rate asks first (`tasaDudosa`), by day: imported only when ticked. */
  dudas: Map<string, string>;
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
  const out: Importacion = { nuevas: [], reemplazos: [], iguales: [], rechazos: [], dudas: new Map() };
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
    if (antes !== tasa) {
      const duda = tasaDudosa(historial, fecha, tasa);
      if (duda !== null) out.dudas.set(fecha, duda);
    }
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
