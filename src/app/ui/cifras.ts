// Guards between the figures and the screen: restored data may hold anything, and a figure that is
// not a finite number must never reach the page as "NaN" or "Infinity".
import { fmt, fmtEntero } from "../core/format";

/** a / b, or 0 when the quotient is not a finite number (a rate or budget of 0, overflow). */
export function dividir(a: number, b: number): number {
  const q = a / b;
  return Number.isFinite(q) ? q : 0;
}

/** `fmt` for a finite figure; a dash for one that overflowed. */
export function dinero(n: number): string {
  return Number.isFinite(n) ? fmt(n) : "\u2014";
}

/** Whole-number percentage text; a dash when not finite. */
export function entero(n: number): string {
  return Number.isFinite(n) ? fmtEntero(n) : "\u2014";
}
