// The figures derived from the slices: month totals, envelope spending and the Bs share.
// Every sum is one pass over the movements, and whatever a stored record holds, a figure is a finite
// number: an amount that is not a finite number counts as 0.
import { type Movimiento, type Saldos, type Sobre, type SobreCalc } from "./catalog";
import { CATALOGO_BASE, todasLasCuentas, type Catalogo } from "./catalogo";
import { enMesActual } from "./dias";
import { num } from "./dinero";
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

/** Spending of a category that has no envelope, in the month's figures. */
export interface SinSobre {
  cat: string;
  spent: number;
}

export interface RepartoSobres {
  /** Each envelope with its month's spending (`spent`, dollars), in stored order. */
  sobres: SobreCalc[];
  /**
   * Spending of the categories no envelope is for, in the catalogue's order (categories outside it
   * after, by key), so that envelopes and these together add up to the month's spending.
   */
  sinSobre: SinSobre[];
}

// Each catalogue's expense categories by position, made once per catalogue (a new one is made only
// when the person changes a category).
const ordenes = new WeakMap<Catalogo, Map<string, number>>();
function ordenDe(cat: Catalogo): Map<string, number> {
  let o = ordenes.get(cat);
  if (!o) {
    o = new Map(Object.keys(cat.gasto).map((k, i) => [k, i]));
    ordenes.set(cat, o);
  }
  return o;
}

/**
 * Expense categories in the catalogue's order, the order Ajustes lists them in (the person's own
 * before "Otros"); keys the catalogue does not hold after, by key.
 */
export function compararCategorias(a: string, b: string, cat: Catalogo = CATALOGO_BASE): number {
  const o = ordenDe(cat);
  return (o.get(a) ?? o.size) - (o.get(b) ?? o.size) || (a < b ? -1 : a > b ? 1 : 0);
}

/** The month's spending shared out to the envelopes, and what fell in no envelope: one pass. */
export function repartoSobres(
  sobres: Sobre[],
  movs: Movimiento[],
  tasa: Valor,
  now: Date = new Date(),
  mes?: Mes,
): RepartoSobres {
  const delMes = filtroMes(now, mes);
  const usd = valuar(tasa);
  const porCat = new Map<unknown, number>();
  for (const m of movs) {
    if (!esRegistro(m) || m.tipo !== "gasto" || !delMes(m)) continue;
    porCat.set(m.cat, (porCat.get(m.cat) ?? 0) + usd(m));
  }
  const lista = sobres.filter(esRegistro);
  const conSobre = new Set<unknown>(lista.map((s) => s.id));
  // A category that is no text is listed, as everywhere, as "otros".
  const fuera = new Map<string, number>();
  for (const [cat, v] of porCat) {
    if (conSobre.has(cat)) continue;
    const k = typeof cat === "string" && cat !== "" ? cat : "otros";
    if (k !== cat && conSobre.has(k)) continue;
    fuera.set(k, (fuera.get(k) ?? 0) + v);
  }
  const sinSobre = [...fuera]
    .map(([cat, v]) => ({ cat, spent: num(v) }))
    .filter((x) => x.spent !== 0)
    .sort((a, b) => compararCategorias(a.cat, b.cat));
  return {
    sobres: lista.map((s) => ({ ...s, budget: num(s.budget), spent: num(porCat.get(s.id)) })),
    sinSobre,
  };
}

/** Each envelope with its month's spending (`spent`, dollars). */
export function calcSobres(
  sobres: Sobre[],
  movs: Movimiento[],
  tasa: Valor,
  now: Date = new Date(),
  mes?: Mes,
): SobreCalc[] {
  return repartoSobres(sobres, movs, tasa, now, mes).sobres;
}

export interface Patrimonio {
  usd: number;
  bsUSD: number;
  pctBs: number;
  /** Everything in bolívares: the dollars at the rate plus the bolívares as they are (no round trip). */
  totalBs: number;
}

/** Dollars held, bolívares in dollars, and the share in bolívares (0 unless the total is positive). */
export function patrimonio(saldos: Saldos, tasa: number, cat: Catalogo = CATALOGO_BASE): Patrimonio {
  // Every account counts, hidden ones too: hiding one takes it off the lists, not out of the money.
  const s = saldos as Record<string, unknown>;
  let usd = 0;
  let bs = 0;
  for (const c of todasLasCuentas(cat)) {
    if (c.cur === "USD") usd += num(s[c.key]);
    else bs += num(s[c.key]);
  }
  usd = num(usd);
  const bsUSD = num(bs / tasa);
  const total = usd + bsUSD;
  const pctBs = total > 0 ? num((bsUSD / total) * 100) : 0;
  return { usd, bsUSD, pctBs, totalBs: num(usd * tasa + num(bs)) };
}

/** What the emergency fund is measured against: a month's spending, and how it was worked out. */
export interface GastoReferencia {
  /** Dollars of spending in one month. */
  gasto: number;
  /** The full months averaged (1 to 3); 0 when there are none and the current month's spending is used. */
  meses: number;
}

/** How many full months the fund's reference spending averages at most. */
export const MESES_REFERENCIA = 3;

/**
 * A month's spending for the emergency fund: the average of the last full months (those before the
 * current one, from the month of the oldest dated movement on; at most three), so that the first days
 * of a month do not make the fund look full. With no full month, the current month's spending.
 */
export function gastoReferencia(movs: Movimiento[], tasa: Valor, now: Date = new Date()): GastoReferencia {
  const usd = valuar(tasa);
  const actual = mesDe(now);
  const kActual = actual.y * 12 + actual.m;
  const inicioActual = new Date(actual.y, actual.m, 1).getTime();
  const desde = new Date(actual.y, actual.m - MESES_REFERENCIA, 1).getTime();
  let primero = Infinity;
  let enMeses = 0;
  for (const m of movs) {
    if (!esRegistro(m) || typeof m.ts !== "number" || !Number.isFinite(m.ts)) continue;
    if (m.ts < primero) primero = m.ts;
    if (m.tipo === "gasto" && m.ts >= desde && m.ts < inicioActual) enMeses += usd(m);
  }
  if (!(primero < inicioActual)) return { gasto: totalesMes(movs, tasa, now).gastoMesUSD, meses: 0 };
  const p = new Date(primero);
  const kPrimero = p.getFullYear() * 12 + p.getMonth();
  const meses = Math.min(MESES_REFERENCIA, kActual - kPrimero);
  return { gasto: num(enMeses / meses), meses };
}
