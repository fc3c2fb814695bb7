// Amount and date formatting shared by the finance model and the screens.
import { redondear } from "./dinero";

/**
 * Venezuelan amount: "." between thousands, "," before exactly two decimals, "-" for negatives.
 * Rounds half away from zero on the decimal value (core/dinero.ts), so 1.005 → "1,01",
 * -0.125 → "-0,13" and 45.35000000000001 → "45,35".
 */
export function fmt(n: number): string {
  if (!Number.isFinite(n)) return String(n);
  const q = redondear(n, 2);
  if (q === 0) return "0,00";
  const txt = fijo(Math.abs(q), 2);
  const coma = txt.indexOf(".");
  const int = txt.slice(0, coma).replace(/\B(?=(\d{3})+$)/g, ".");
  return (q < 0 ? "-" : "") + int + "," + txt.slice(coma + 1);
}

/** Fixed-point text of a non-negative finite number; never exponent notation. */
function fijo(x: number, decimales: number): string {
  // toFixed switches to exponent notation from 1e21 on, where every double is a whole number.
  if (x < 1e21) return x.toFixed(decimales);
  return BigInt(x).toString() + (decimales > 0 ? "." + "0".repeat(decimales) : "");
}

function conSigno(n: number, decimales: number): string {
  if (!Number.isFinite(n)) return String(n);
  // The one rounding of every figure (half away from zero on the decimal value); "-0" is kept.
  return n < 0 ? "-" + fijo(redondear(-n, decimales), decimales) : fijo(redondear(n, decimales), decimales);
}

/** Whole-number format of percentages and advice figures: halves away from zero, "-0" kept. */
export function fmtEntero(n: number): string {
  return conSigno(n, 0);
}

/** One-decimal format with a point as the decimal mark (halves away from zero). */
export function fmtDecimal1(n: number): string {
  return conSigno(n, 1);
}

/** A whole number as plain digits (1500, never 1.500 nor 1e+21). */
export function digitos(n: number): string {
  return conSigno(redondear(n, 0), 0);
}

/** An amount as the figures use it: anything that is not a finite number counts as 0. */
export function num(x: unknown): number {
  return typeof x === "number" && Number.isFinite(x) ? x : 0;
}

/** A stored name or note as text: a number shows as its digits, anything else as nothing. */
export function txt(t: unknown): string {
  return typeof t === "string" ? t : typeof t === "number" ? String(t) : "";
}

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
