// A movement's amount and the spending no envelope holds, as the screens write them. Restored data may
// hold anything: a figure that is not a finite number shows as a dash, never as "NaN".
import type { Movimiento } from "../core/catalog";
import { dinero } from "../core/montos";
import { AJUSTE, META, esTransferencia } from "../core/movimientos";

/** "Sin sobre: Salud $12,50 · Otros $21,28": the spending no envelope holds, named by `nombre`. */
export function textoSinSobre(sin: readonly { cat: string; spent: number }[], nombre: (cat: string) => string): string {
  return "Sin sobre: " + sin.map((x) => `${nombre(x.cat)} $${dinero(x.spent)}`).join(" \u00B7 ");
}

/**
 * The sign the movements list gives a movement's amount: − (U+2212) for spending, ＋ (U+FF0B) for
 * income, an adjustment or a goal's movement by its own sign, and none for a transfer, which is neither.
 */
export function signoDe(m: Movimiento): "\u2212" | "\uFF0B" | "" {
  if (esTransferencia(m)) return "";
  if (m.tipo === AJUSTE || m.tipo === META) return typeof m.monto === "number" && m.monto < 0 ? "\u2212" : "\uFF0B";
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
