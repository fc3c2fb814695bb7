// A bolívar expense or income priced in dollars: the condominio at $45, paid in Bs at the day's rate.
// The Bs paid are the price times the rate, rounded once to the céntimo; the rate is then the
// movement's own, so a later correction of that day's rate changes neither figure.
import type { Movimiento } from "./catalog";
import { aCentimo } from "./dinero";
import { dinero } from "./montos";
import { tasaUsable } from "./tasas";

/** The Bs paid for a price in $ at a rate: round(price × rate), once. */
export function bsDePrecio(precioUSD: number, tasa: number): number {
  return aCentimo(precioUSD * tasa);
}

/** The price in $ of a movement that has one: a bolívar expense or income with its own rate; else null. */
export function precioDe(m: Movimiento): number | null {
  if (typeof m !== "object" || m === null || m.cur !== "BS") return null;
  if (m.tipo !== "gasto" && m.tipo !== "ingreso") return null;
  if (m.tasaPropia !== true || !tasaUsable(m.tasa)) return null;
  const p = m.precioUSD;
  return typeof p === "number" && Number.isFinite(p) && p > 0 ? p : null;
}

/** What a priced movement says beside its Bs: "$45,00 a 86,75"; null for any other movement. */
export function textoPrecio(m: Movimiento): string | null {
  const p = precioDe(m);
  return p === null ? null : `$${dinero(p)} a ${dinero(m.tasa as number)}`;
}
