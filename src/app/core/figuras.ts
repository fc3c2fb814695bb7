// The figures derived from the slices: month totals, envelope spending and the Bs share.
// Every sum is one pass over the movements, and whatever a stored record holds, a figure is a finite
// number: an amount that is not a finite number counts as 0.
import { BS_KEYS, USD_KEYS, type Movimiento, type Saldos, type Sobre, type SobreCalc } from "./catalog";
import { enMesActual, num } from "./format";

/** Tells whether a movement counts in the month of `now`; bounds computed once for a whole pass. */
export function filtroMes(now: Date = new Date()): (m: Movimiento) => boolean {
  const desde = new Date(now.getFullYear(), now.getMonth(), 1).getTime();
  const hasta = new Date(now.getFullYear(), now.getMonth() + 1, 1).getTime();
  return (m) => {
    const ts = m.ts;
    if (typeof ts === "number") return ts >= desde && ts < hasta;
    return enMesActual(m, now);
  };
}

/** The movement's amount in dollars: bolívares are divided by the rate. */
export function montoUSD(m: Movimiento, tasa: number): number {
  const v = m.cur === "USD" ? m.monto : m.monto / tasa;
  return num(v);
}

function esRegistro<T>(m: T): m is T & object {
  return typeof m === "object" && m !== null;
}

export interface TotalesMes {
  gastoMesUSD: number;
  ingresoMesUSD: number;
}

/** The month's spending and income in dollars. */
export function totalesMes(movs: Movimiento[], tasa: number, now: Date = new Date()): TotalesMes {
  const delMes = filtroMes(now);
  let gasto = 0;
  let ingreso = 0;
  for (const m of movs) {
    if (!esRegistro(m) || (m.tipo !== "gasto" && m.tipo !== "ingreso") || !delMes(m)) continue;
    if (m.tipo === "gasto") gasto += montoUSD(m, tasa);
    else ingreso += montoUSD(m, tasa);
  }
  return { gastoMesUSD: num(gasto), ingresoMesUSD: num(ingreso) };
}

/** Each envelope with its month's spending (`spent`, dollars). */
export function calcSobres(sobres: Sobre[], movs: Movimiento[], tasa: number, now: Date = new Date()): SobreCalc[] {
  const delMes = filtroMes(now);
  const porCat = new Map<unknown, number>();
  for (const m of movs) {
    if (!esRegistro(m) || m.tipo !== "gasto" || !delMes(m)) continue;
    porCat.set(m.cat, (porCat.get(m.cat) ?? 0) + montoUSD(m, tasa));
  }
  return sobres.filter(esRegistro).map((s) => ({ ...s, budget: num(s.budget), spent: num(porCat.get(s.id)) }));
}

export interface Patrimonio {
  usd: number;
  bsUSD: number;
  pctBs: number;
}

/** Dollars held, bolívares in dollars, and the share in bolívares (0 unless the total is positive). */
export function patrimonio(saldos: Saldos, tasa: number): Patrimonio {
  let usd = 0;
  for (const k of USD_KEYS) usd += num(saldos[k]);
  let bs = 0;
  for (const k of BS_KEYS) bs += num(saldos[k]);
  usd = num(usd);
  const bsUSD = num(bs / tasa);
  const total = usd + bsUSD;
  const pctBs = total > 0 ? num((bsUSD / total) * 100) : 0;
  return { usd, bsUSD, pctBs };
}
