// Calendar days, once for the whole UI: the two-digit parts of a written date, whether numbers typed
// or stored name a real moment, today's short label and the current month. Everything is local time;
// reading and writing the date field is core/fechas.ts.

/** A part of a date or time as two digits: 5 → "05", 12 → "12". */
export function dos(n: number): string {
  return n < 10 ? "0" + n : String(n);
}

/** A calendar day; the month counts from 0, as `Date` does. */
export interface Dia {
  y: number;
  m: number; // 0-11
  d: number;
}

/**
 * The local moment of these parts (the month from 0), or null when they name none: 31 February,
 * month 13 and minute 60 roll over in `Date`, so they are refused rather than moved on.
 */
export function momentoReal(y: number, m: number, d: number, h = 12, mi = 0, s = 0): Date | null {
  const t = new Date(y, m, d, h, mi, s);
  const ok =
    t.getFullYear() === y &&
    t.getMonth() === m &&
    t.getDate() === d &&
    t.getHours() === h &&
    t.getMinutes() === mi &&
    t.getSeconds() === s;
  return ok ? t : null;
}

/** The day of these parts, or null when it is no real day. Judged at noon, which every day has. */
export function diaReal(y: number, m: number, d: number): Dia | null {
  return momentoReal(y, m, d) ? { y, m, d } : null;
}

/** What a date field says when its text is no date it can read. */
export const FECHA_ILEGIBLE = "Escribe la fecha como día/mes/año, por ejemplo 05/03/2026.";
/** What a date field says of a day after today. */
export const FECHA_FUTURA = "La fecha no puede ser futura.";

const fechaCorta = new Intl.DateTimeFormat("es-VE", { day: "numeric", month: "short" });

/** Today's short label, e.g. "5 ene.", as the platform's es-VE formatting writes it. */
export function hoy(now: Date = new Date()): string {
  // Re-joined character by character: Intl hands back a 16-bit string even for plain ASCII, and
  // WebKit counts a stored value at two bytes per character as soon as one piece of it is 16-bit,
  // which would halve how many movements fit in the 5 MiB store.
  return Array.from(fechaCorta.format(now)).join("");
}

/** True when the movement counts in the current local calendar month; no `ts` counts in every month. */
export function enMesActual(m: { ts?: number | null } | null | undefined, now: Date = new Date()): boolean {
  if (!m || m.ts === undefined || m.ts === null) return true;
  const d = new Date(m.ts);
  if (Number.isNaN(d.getTime())) return false;
  return d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth();
}
