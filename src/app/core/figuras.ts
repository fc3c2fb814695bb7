// The figures derived from the slices: month totals, envelope spending and the Bs share.
// Every sum is one pass over the movements, and whatever a stored record holds, a figure is a finite
// number: an amount that is not a finite number counts as 0.
import { BS_KEYS, USD_KEYS, type Movimiento, type Saldos, type Sobre, type SobreCalc } from "./catalog";
import { enMesActual, num } from "./format";
import type { AlDolar } from "./tasas";

/** A calendar month: `m` 0-11. */
export interface Mes {
  y: number;
  m: number;
}

export const mesDe = (d: Date): Mes => ({ y: d.getFullYear(), m: d.getMonth() });

/** The month `n` months after `mes` (before, for a negative `n`), across years. */
export function sumarMeses(mes: Mes, n: number): Mes {
  const i = mes.y * 12 + mes.m + n;
  return { y: Math.floor(i / 12), m: ((i % 12) + 12) % 12 };
}

const mismoMes = (a: Mes, b: Mes) => a.y === b.y && a.m === b.m;

/**
 * Tells whether a movement counts in month `mes` (the month of `now` unless given); bounds computed
 * once for a whole pass. Undated movements (the example data) count in the current month only.
 */
export function filtroMes(now: Date = new Date(), mes: Mes = mesDe(now)): (m: Movimiento) => boolean {
  const desde = new Date(mes.y, mes.m, 1).getTime();
  const hasta = new Date(mes.y, mes.m + 1, 1).getTime();
  const actual = mismoMes(mes, mesDe(now));
  return (m) => {
    const ts = m.ts;
    if (typeof ts === "number") return ts >= desde && ts < hasta;
    return actual && enMesActual(m, now);
  };
}

/** A movement valued in dollars: at one rate for every bolívar movement, or by a valuation (tasas.ts). */
export type Valor = number | AlDolar;

const valuar = (v: Valor): AlDolar => (typeof v === "number" ? (m) => montoUSD(m, v) : v);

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

/** The month's spending and income in dollars (the month of `now` unless `mes` says which). */
export function totalesMes(movs: Movimiento[], tasa: Valor, now: Date = new Date(), mes?: Mes): TotalesMes {
  const delMes = filtroMes(now, mes);
  const usd = valuar(tasa);
  let gasto = 0;
  let ingreso = 0;
  for (const m of movs) {
    if (!esRegistro(m) || (m.tipo !== "gasto" && m.tipo !== "ingreso") || !delMes(m)) continue;
    if (m.tipo === "gasto") gasto += usd(m);
    else ingreso += usd(m);
  }
  return { gastoMesUSD: num(gasto), ingresoMesUSD: num(ingreso) };
}

/** Each envelope with its month's spending (`spent`, dollars). */
export function calcSobres(
  sobres: Sobre[],
  movs: Movimiento[],
  tasa: Valor,
  now: Date = new Date(),
  mes?: Mes,
): SobreCalc[] {
  const delMes = filtroMes(now, mes);
  const usd = valuar(tasa);
  const porCat = new Map<unknown, number>();
  for (const m of movs) {
    if (!esRegistro(m) || m.tipo !== "gasto" || !delMes(m)) continue;
    porCat.set(m.cat, (porCat.get(m.cat) ?? 0) + usd(m));
  }
  return sobres.filter(esRegistro).map((s) => ({ ...s, budget: num(s.budget), spent: num(porCat.get(s.id)) }));
}

export interface Patrimonio {
  usd: number;
  bsUSD: number;
  pctBs: number;
  /** Everything in bolívares: the dollars at the rate plus the bolívares as they are (no round trip). */
  totalBs: number;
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
  return { usd, bsUSD, pctBs, totalBs: num(usd * tasa + num(bs)) };
}
