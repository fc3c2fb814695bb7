// Calendar days as a person types them (day/month/year, as es-VE writes dates) and as records keep
// them (a time stamp in milliseconds). Everything is local time; the clock comes in as `now`.

import { type Dia, diaReal, dos, FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";

const DIA_MS = 86_400_000;

/** The day of `d` as the date field shows it: "16/12/2026". */
export function textoFecha(d: Date): string {
  return `${dos(d.getDate())}/${dos(d.getMonth() + 1)}/${d.getFullYear()}`;
}

/** A typed day: "16/12/2026", "1/7/2026", "01-07-26" or "1.7.2026"; null when it is no real date. */
export function leerFecha(texto: string): Dia | null {
  const p = /^\s*(\d{1,2})\s*[/.-]\s*(\d{1,2})\s*[/.-]\s*(\d{2}|\d{4})\s*$/.exec(texto);
  if (!p) return null;
  const d = Number(p[1]);
  const m = Number(p[2]) - 1;
  const y = p[3].length === 2 ? 2000 + Number(p[3]) : Number(p[3]);
  // Rolled-over days such as 31/02 are no date.
  return diaReal(y, m, d);
}

function mismoDia(a: Dia, b: Date): boolean {
  return a.y === b.getFullYear() && a.m === b.getMonth() && a.d === b.getDate();
}

/** Whole calendar days from the day of `ts` to the day of `now` (0 the same day, negative ahead). */
export function diasDesde(ts: number, now: Date = new Date()): number {
  const a = new Date(ts);
  // Counted on the calendar, not in 24-hour spans, so a change of clock time never shifts a day.
  return Math.round(
    (Date.UTC(now.getFullYear(), now.getMonth(), now.getDate()) -
      Date.UTC(a.getFullYear(), a.getMonth(), a.getDate())) /
      DIA_MS,
  );
}

export type Momento = { ts: number } | { error: string };

/**
 * The time stamp a record gets for a typed day: the present moment when it is today (so the order
 * of today's records is the order of entry), noon of that day for an earlier one. A later day is
 * refused, and so is a text that is no date.
 */
export function momentoDe(texto: string, now: Date = new Date()): Momento {
  const f = leerFecha(texto);
  if (!f) return { error: FECHA_ILEGIBLE };
  if (mismoDia(f, now)) return { ts: now.getTime() };
  const ts = new Date(f.y, f.m, f.d, 12).getTime();
  if (ts > now.getTime()) return { error: FECHA_FUTURA };
  return { ts };
}
