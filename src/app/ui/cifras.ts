// Guards between the figures and the screen: restored data may hold anything, and a figure that is
// not a finite number must never reach the page as "NaN" or "Infinity".
import type { Movimiento } from "../core/catalog";
import { fmt, fmtEntero } from "../core/format";
import { AJUSTE, esTransferencia } from "../core/movimientos";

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

/** An amount with its currency sign, a negative one led by U+2212: "$12,00", "−Bs 3,50". */
export function importe(n: number, moneda: "$" | "Bs "): string {
  const t = dinero(Math.abs(n));
  // A figure that rounds to nothing carries no sign: "−$0,00" would read as a debt.
  return (n < 0 && t !== "0,00" ? "\u2212" : "") + moneda + t;
}

/** "Sin sobre: Salud $12,50 · Otros $21,28": the spending no envelope holds, named by `nombre`. */
export function textoSinSobre(sin: readonly { cat: string; spent: number }[], nombre: (cat: string) => string): string {
  return "Sin sobre: " + sin.map((x) => `${nombre(x.cat)} $${dinero(x.spent)}`).join(" \u00B7 ");
}

/**
 * The sign the movements list gives a movement's amount: − (U+2212) for spending, ＋ (U+FF0B) for
 * income, an adjustment by its own sign, and none for a transfer, which is neither.
 */
export function signoDe(m: Movimiento): "\u2212" | "\uFF0B" | "" {
  if (esTransferencia(m)) return "";
  if (m.tipo === AJUSTE) return typeof m.monto === "number" && m.monto < 0 ? "\u2212" : "\uFF0B";
  return m.tipo === "gasto" ? "\u2212" : "\uFF0B";
}

const simbolo = (cur: unknown) => (cur === "USD" ? "$" : "Bs ");
const cifra = (n: unknown) => (typeof n === "number" ? dinero(Math.abs(n)) : "\u2014");

/** A movement's amount as the list writes it: "−Bs 920,00", "＋$80,00", "$100,00 → Bs 8.950,00". */
export function importeDeMov(m: Movimiento): string {
  if (esTransferencia(m))
    return `${simbolo(m.cur)}${cifra(m.monto)} \u2192 ${simbolo(m.curDestino)}${cifra(m.montoDestino)}`;
  return signoDe(m) + simbolo(m.cur) + cifra(m.monto);
}
