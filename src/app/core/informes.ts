// The figures of the reports: a chosen month and the twelve before it. Spending by category beside
// the month before and the average of the three before; income, spending and balance per month;
// wealth at each month's end; the rate over the period; envelopes planned against spent; and what
// moving rates cost the bolívares held.
//
// Spending and income value each bolívar movement at its own day's rate (the one valuation of
// tasas.ts), or every one at today's rate when asked. Transfers and adjustments are neither income
// nor spending, but they do move balances, so the rebuilt balances take them into account.
import type { Movimiento, Saldos, Sobre } from "./catalog";
import { CATALOGO_BASE, todasLasCuentas, type Catalogo } from "./catalogo";
import { dos } from "./dias";
import { compararCategorias, montoUSD, type Mes, type SinSobre } from "./figuras";
import { centimos, num } from "./dinero";
import { presupuestoEn } from "./sobresMes";
import { efectos } from "./movimientos";
import { alDolar, inicioDeHoy, inicioDia, tasaEn, type AlDolar, type TasaDia, type TasaEn } from "./tasas";

/** How many months a report covers: the chosen one and the twelve before it. */
export const MESES_INFORME = 13;

export interface MesInforme {
  mes: Mes;
  ingreso: number;
  gasto: number;
  /** Income less spending. */
  balance: number;
  /** Dollars held at the month's end. */
  usd: number;
  /** Bolívares held at the month's end. */
  bs: number;
  /** The rate the month's end is valued at: the history's last of the month (or today's). */
  tasaFin: number;
  /** The history's rate in force at the month's end, whatever the valuation; null before any. */
  tasaHistorial: number | null;
  /** Everything held at the month's end, in dollars and in bolívares at `tasaFin`. */
  patrimonioUSD: number;
  patrimonioBs: number;
  /** The envelopes' budgets, the month's spending in their categories, and in categories with none. */
  plan: number;
  gastoSobres: number;
  gastoSinSobre: number;
  /** Dollars the bolívares held gained (above 0) or lost (below 0) as the rate moved during the month. */
  costoTasa: number;
}

export interface FilaCategoria {
  cat: string;
  /** Spending of the chosen month, of the month before, and the average of the three before it. */
  mes: number;
  anterior: number;
  promedio3: number;
}

export interface Informe {
  /** Oldest first; the last is the chosen month. */
  meses: MesInforme[];
  /** Most spent first; every category spent in during the chosen month or the three before. */
  categorias: FilaCategoria[];
  /** The rate over the period: the one in force when it starts, then each change, oldest first. */
  tasas: TasaDia[];
  /** Change of the rate from the first to the last of `tasas` in %; null with fewer than two. */
  cambioTasaPct: number | null;
  /** The chosen month's spending in categories that have no envelope, in the catalogue's order. */
  sinSobre: SinSobre[];
}

export interface Entradas {
  movs: Movimiento[];
  saldos: Saldos;
  sobres: Sobre[];
  historial: TasaDia[];
  /** Today's rate. */
  hoy: number;
  /** The chosen month. */
  mes: Mes;
  /** Values every bolívar movement and balance at today's rate instead. */
  aTasaDeHoy?: boolean;
  now?: Date;
  /** The household's accounts (the built-in ones when not given). */
  catalogo?: Catalogo;
}

const clave = (m: Mes) => m.y * 12 + m.m;
const deClave = (k: number): Mes => ({ y: Math.floor(k / 12), m: ((k % 12) + 12) % 12 });
const inicioMes = (k: number) => new Date(Math.floor(k / 12), ((k % 12) + 12) % 12, 1).getTime();

/** The envelopes' budgets planned for a month, in céntimos. */
function centimosEn(sobres: Sobre[], mes: Mes): number {
  let c = 0;
  for (const s of sobres) c += centimos(presupuestoEn(s, mes));
  return c;
}

const esRegistro = (m: unknown): m is Movimiento => typeof m === "object" && m !== null;

/** Dollar and bolívar changes of the balances, in time order, for the balances at any past moment. */
interface Cambios {
  ts: number[];
  /** Suffix sums: what every change from index i on added, in each currency. */
  usdDesde: number[];
  bsDesde: number[];
}

// What a report needs of the movements, whatever the month: built in one pass over them and kept for
// as long as the list is the same (every change of the data makes a new list), so that opening the
// screen again or switching its month costs a few months' worth of work, not a pass over every movement.
interface DeMovs {
  /** The balances' changes, and the moment undated movements were placed at (null when there are none). */
  cambios?: { c: Cambios; ahora: number | null; cat: Catalogo };
  /** Income, spending and spending by category of every month, for one valuation. */
  meses?: { clave: unknown[]; porMes: Map<number, TotalesMes> };
}
interface TotalesMes {
  ingreso: number;
  gasto: number;
  porCat: Map<string, number>;
}
const deMovs = new WeakMap<Movimiento[], DeMovs>();
function memo(movs: Movimiento[]): DeMovs {
  let d = deMovs.get(movs);
  if (!d) deMovs.set(movs, (d = {}));
  return d;
}

// Undated movements (the example data) count in the current month, and so they happened "now".
function cambios(movs: Movimiento[], ahora: number, cat: Catalogo): Cambios {
  const d = memo(movs);
  if (d.cambios && d.cambios.cat === cat && (d.cambios.ahora === null || d.cambios.ahora === ahora)) return d.cambios.c;
  // In which currency each account is held: looked up once per movement, so kept at hand.
  const ES_BS = new Map(todasLasCuentas(cat).map((c) => [c.key, c.cur === "BS"]));
  // Flat arrays rather than a record per change: a list of 200,000 movements is read in a moment.
  const total = movs.length;
  const ts = new Float64Array(total);
  const usdDe = new Float64Array(total);
  const bsDe = new Float64Array(total);
  let n = 0;
  let sinFecha = false;
  for (const m of movs) {
    if (!esRegistro(m)) continue;
    const fechado = typeof m.ts === "number" && Number.isFinite(m.ts);
    let usd = 0;
    let bs = 0;
    for (const [cuenta, delta] of efectos(m)) {
      const esBs = ES_BS.get(cuenta);
      if (esBs === undefined || !Number.isFinite(delta)) continue;
      if (esBs) bs += delta;
      else usd += delta;
    }
    if (usd === 0 && bs === 0) continue;
    ts[n] = fechado ? (m.ts as number) : ahora;
    usdDe[n] = usd;
    bsDe[n] = bs;
    n++;
    if (!fechado) sinFecha = true;
  }
  // In time order, equal moments in list order. The list is nearly always newest first already, so
  // a list strictly in one order is only read backwards or forwards; any other is sorted.
  let subiendo = true;
  let bajando = true;
  for (let i = 1; i < n && (subiendo || bajando); i++) {
    if (ts[i] < ts[i - 1]) subiendo = false;
    if (ts[i] >= ts[i - 1]) bajando = false;
  }
  let orden: ArrayLike<number>;
  if (subiendo) {
    orden = Uint32Array.from({ length: n }, (_, i) => i);
  } else if (bajando) {
    orden = Uint32Array.from({ length: n }, (_, i) => n - 1 - i);
  } else {
    orden = Array.from({ length: n }, (_, i) => i).sort((a, b) => ts[a] - ts[b] || a - b);
  }
  const out: Cambios = { ts: new Array(n), usdDesde: new Array(n + 1), bsDesde: new Array(n + 1) };
  out.usdDesde[n] = 0;
  out.bsDesde[n] = 0;
  for (let i = n - 1; i >= 0; i--) {
    const j = orden[i];
    out.ts[i] = ts[j];
    out.usdDesde[i] = out.usdDesde[i + 1] + usdDe[j];
    out.bsDesde[i] = out.bsDesde[i + 1] + bsDe[j];
  }
  d.cambios = { c: out, ahora: sinFecha ? ahora : null, cat };
  return out;
}

/**
 * Income, spending and spending by category of every month that has any, each movement valued once.
 * `clave` names what the valuation depends on; the months are kept while it stays the same.
 */
function totalesPorMes(
  movs: Movimiento[],
  valuacion: () => AlDolar,
  clave: unknown[],
  kAhora: number,
): Map<number, TotalesMes> {
  const d = memo(movs);
  const k = [...clave, kAhora];
  if (d.meses && d.meses.clave.length === k.length && d.meses.clave.every((x, i) => Object.is(x, k[i])))
    return d.meses.porMes;
  const valor = valuacion();
  const porMes = new Map<number, TotalesMes>();
  let lo = Infinity;
  let hi = -Infinity;
  let kCache = 0;
  let t: TotalesMes | undefined;
  let kT = NaN;
  for (const m of movs) {
    if (!esRegistro(m) || (m.tipo !== "gasto" && m.tipo !== "ingreso")) continue;
    let km: number;
    if (typeof m.ts === "number") {
      if (!Number.isFinite(m.ts)) continue;
      // The list is nearly always in date order: most movements fall in the month of the one before.
      if (m.ts < lo || m.ts >= hi) {
        const f = new Date(m.ts);
        kCache = f.getFullYear() * 12 + f.getMonth();
        lo = inicioMes(kCache);
        hi = inicioMes(kCache + 1);
      }
      km = kCache;
    } else {
      km = kAhora;
    }
    if (km !== kT) {
      t = porMes.get(km);
      if (!t) porMes.set(km, (t = { ingreso: 0, gasto: 0, porCat: new Map() }));
      kT = km;
    }
    const v = num(valor(m));
    if (m.tipo === "ingreso") {
      t!.ingreso += v;
    } else {
      t!.gasto += v;
      const cat = typeof m.cat === "string" ? m.cat : "otros";
      t!.porCat.set(cat, (t!.porCat.get(cat) ?? 0) + v);
    }
  }
  d.meses = { clave: k, porMes };
  return porMes;
}

/** The first index whose change is at or after `t`. */
function desde(c: Cambios, t: number): number {
  let lo = 0;
  let hi = c.ts.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (c.ts[mid] < t) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** Dollars and bolívares held just before moment `t`: today's balances less every change since. */
function saldosEn(c: Cambios, actual: { usd: number; bs: number }, t: number): { usd: number; bs: number } {
  const i = desde(c, t);
  return { usd: num(actual.usd - c.usdDesde[i]), bs: num(actual.bs - c.bsDesde[i]) };
}

/** The history's dated entries with the start of each day, parsed once per history. */
interface Historia {
  hist: TasaDia[];
  inicios: number[];
  delDia: TasaEn;
}
const historias = new WeakMap<TasaDia[], Historia>();
function deHistorial(historial: TasaDia[]): Historia {
  let h = historias.get(historial);
  if (h) return h;
  const hist: TasaDia[] = [];
  const inicios: number[] = [];
  for (const t of historial) {
    const ts = inicioDia(t.fecha);
    if (ts === null) continue;
    hist.push(t);
    inicios.push(ts);
  }
  h = { hist, inicios, delDia: tasaEn(historial) };
  historias.set(historial, h);
  return h;
}

const mesDeTs = (t: number) => {
  const d = new Date(t);
  return d.getFullYear() * 12 + d.getMonth();
};

export function informe(e: Entradas): Informe {
  const now = e.now ?? new Date();
  const ahora = now.getTime();
  const kFin = clave(e.mes);
  const kIni = kFin - (MESES_INFORME - 1);
  const valor = (): AlDolar => (e.aTasaDeHoy ? (m) => montoUSD(m, e.hoy) : alDolar(e.historial, e.hoy, now));
  const kAhora = now.getFullYear() * 12 + now.getMonth();

  // Each month's income and spending, and spending by category: one pass over the movements, kept
  // (for the day too: today's movements are valued at today's rate, yesterday's at their day's).
  const porMes = totalesPorMes(e.movs, valor, [e.aTasaDeHoy === true, e.hoy, e.historial, inicioDeHoy(now)], kAhora);
  const vacio: TotalesMes = { ingreso: 0, gasto: 0, porCat: new Map() };
  const delMes = Array.from({ length: MESES_INFORME }, (_, i) => porMes.get(kIni + i) ?? vacio);
  const ingreso = delMes.map((t) => t.ingreso);
  const gasto = delMes.map((t) => t.gasto);
  const porCat = delMes.map((t) => t.porCat);

  // Balances at each month's end, rebuilt backwards from today's.
  const cat = e.catalogo ?? CATALOGO_BASE;
  const c = cambios(e.movs, ahora, cat);
  const actual = { usd: 0, bs: 0 };
  const saldos = e.saldos as Record<string, unknown> | undefined;
  for (const k of todasLasCuentas(cat)) {
    if (k.cur === "BS") actual.bs += num(saldos?.[k.key]);
    else actual.usd += num(saldos?.[k.key]);
  }
  const { hist, inicios, delDia } = deHistorial(e.historial);
  const sobres = (Array.isArray(e.sobres) ? e.sobres : []).filter(esRegistro) as unknown as Sobre[];
  // Each month's planned budgets, as that month planned them (a record without plans: its budget).
  const planDe = (k: number) => centimosEn(sobres, deClave(k)) / 100;
  const enSobres = new Set(sobres.map((s) => s.id));

  // The rate's changes: each day of the history after the first, with the rate before it.
  const costo = new Array<number>(MESES_INFORME).fill(0);
  const iniPeriodo = inicioMes(kIni);
  const finPeriodo = inicioMes(kFin + 1);
  for (let j = 1; j < hist.length; j++) {
    const t = inicios[j];
    if (t < iniPeriodo || t >= finPeriodo) continue;
    const k = mesDeTs(t);
    // What was held through the night before the new rate, in dollars then and now.
    const { bs } = saldosEn(c, actual, t);
    costo[k - kIni] += bs / hist[j].tasa - bs / hist[j - 1].tasa;
  }

  const meses: MesInforme[] = [];
  for (let i = 0; i < MESES_INFORME; i++) {
    const k = kIni + i;
    const fin = inicioMes(k + 1);
    const { usd, bs } = saldosEn(c, actual, fin);
    const tasaHistorial = delDia(fin - 1);
    // A month that has not ended yet closes at today's rate, the one the dashboard shows.
    const tasaFin = e.aTasaDeHoy || fin > ahora ? e.hoy : (tasaHistorial ?? e.hoy);
    let gastoSobres = 0;
    let gastoSinSobre = 0;
    for (const [cat, v] of porCat[i]) {
      if (enSobres.has(cat)) gastoSobres += v;
      else gastoSinSobre += v;
    }
    meses.push({
      mes: deClave(k),
      ingreso: num(ingreso[i]),
      gasto: num(gasto[i]),
      balance: num(ingreso[i] - gasto[i]),
      usd,
      bs,
      tasaFin,
      tasaHistorial,
      patrimonioUSD: num(usd + bs / tasaFin),
      patrimonioBs: num(usd * tasaFin + bs),
      plan: planDe(k),
      gastoSobres: num(gastoSobres),
      gastoSinSobre: num(gastoSinSobre),
      costoTasa: num(costo[i]),
    });
  }

  const ult = MESES_INFORME - 1;
  const cats = new Set<string>();
  for (let i = ult - 3; i <= ult; i++) for (const cat of porCat[i].keys()) cats.add(cat);
  const categorias = [...cats]
    .map((cat) => ({
      cat,
      mes: num(porCat[ult].get(cat)),
      anterior: num(porCat[ult - 1].get(cat)),
      promedio3: num(
        ((porCat[ult - 1].get(cat) ?? 0) + (porCat[ult - 2].get(cat) ?? 0) + (porCat[ult - 3].get(cat) ?? 0)) / 3,
      ),
    }))
    .sort((a, b) => b.mes - a.mes || b.promedio3 - a.promedio3 || (a.cat < b.cat ? -1 : 1));

  // The rate over the period: the one in force at its start, then every entry up to its end.
  const tasas: TasaDia[] = [];
  let previa: TasaDia | null = null;
  for (let j = 0; j < hist.length; j++) {
    if (inicios[j] < iniPeriodo) previa = hist[j];
    else if (inicios[j] < finPeriodo) tasas.push(hist[j]);
  }
  if (previa) tasas.unshift(previa);
  const cambioTasaPct =
    tasas.length >= 2 ? num(((tasas[tasas.length - 1].tasa - tasas[0].tasa) / tasas[0].tasa) * 100) : null;

  const sinSobre = [...porCat[ult]]
    .filter(([cat]) => !enSobres.has(cat))
    .map(([cat, v]) => ({ cat, spent: num(v) }))
    .filter((x) => x.spent !== 0)
    .sort((a, b) => compararCategorias(a.cat, b.cat, cat));

  return { meses, categorias, tasas, cambioTasaPct, sinSobre };
}

/** The first and last day of a month as the Movements filter takes them: "01/03/2026", "31/03/2026". */
export function diasDelMes(mes: Mes): { desde: string; hasta: string } {
  const ultimo = new Date(mes.y, mes.m + 1, 0).getDate();
  const mm = dos(mes.m + 1);
  return { desde: `01/${mm}/${mes.y}`, hasta: `${ultimo}/${mm}/${mes.y}` };
}
