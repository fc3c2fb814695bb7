// "¿Me alcanza?": the balances day by day from today, for 30, 60 or 90 days or until the next income,
// from today's balances, the movements still to come (given as a list: whoever knows them makes it)
// and what is left to spend in this month's envelopes. Every account is followed in its own currency,
// to the céntimo; the total is in dollars and bolívares, a bolívar always valued at today's rate
// (nobody knows a later day's). Nothing here reads the clock: `hoy` says which day is today.
import { aCentimo, num } from "./dinero";
import { todasLasCuentas, type Catalogo } from "./catalogo";
import type { Moneda } from "./catalog";
import { importe } from "./montos";
import { claveDia, inicioDia, tasaUsable } from "./tasas";

/** One movement still to come, on a calendar day ("2027-02-12"); an amount above 0 in `cur`. */
export interface MovFuturo {
  fecha: string;
  tipo: "gasto" | "ingreso" | "transferencia";
  cuenta: string;
  cur: Moneda | string;
  monto: number;
  destino?: string;
  /** What arrives, in the destination's currency; without it the same figure (or, between currencies, converted at today's rate). */
  montoDestino?: number;
}

/** How far the forecast looks: a number of days after today, or until the day of the next income. */
export type Horizonte = 30 | 60 | 90 | "ingreso";

export const HORIZONTES: readonly Horizonte[] = [30, 60, 90, "ingreso"];

/** Without an income ahead, "until the next income" looks this far. */
export const DIAS_SIN_INGRESO = 30;
/** The furthest the next income is looked for: past a year no forecast says anything. */
export const DIAS_MAXIMOS = 366;

export interface EntradaPronostico {
  saldos: Readonly<Record<string, unknown>>;
  catalogo: Catalogo;
  /** Today's rate, Bs per $. */
  tasa: number;
  futuros: readonly MovFuturo[];
  /** What is left to spend in this month's envelopes, in dollars: spent evenly over the month's remaining days. */
  sobresRestantes: number;
  /** Today, "2027-01-02". */
  hoy: string;
  horizonte: Horizonte;
}

/** The first day a balance is below zero and by how much (above 0, in the balance's currency). */
export interface Corto {
  fecha: string;
  falta: number;
}

export interface CuentaPronostico {
  key: string;
  cur: Moneda;
  /** The balance at each day's end, in the account's currency. */
  saldos: number[];
  corto: Corto | null;
}

export interface Pronostico {
  /** Today and each day after it up to the horizon. */
  dias: string[];
  cuentas: CuentaPronostico[];
  /** All the money at each day's end less the envelopes' spending so far, in $ and in Bs (today's rate). */
  totalUSD: number[];
  totalBs: number[];
  /** The envelopes' spending counted up to each day, in $. */
  sobres: number[];
  /** When the total goes below zero, in $. */
  corto: Corto | null;
  /** The first shortfall of all: an account's (key) or the total's (null), in its currency. */
  primerCorto: (Corto & { cuenta: string | null; cur: Moneda }) | null;
  /** The last day looked at. */
  hasta: string;
  /** "Until the next income" with none ahead: `DIAS_SIN_INGRESO` days are shown. */
  sinIngreso: boolean;
}

/** The day `n` days after the key's (calendar days, whatever the clock changes). */
export function diaMas(fecha: string, n: number): string {
  const t = inicioDia(fecha);
  if (t === null) return fecha;
  const d = new Date(t);
  return claveDia(new Date(d.getFullYear(), d.getMonth(), d.getDate() + n));
}

/** "12/02": the day and month of a key, as the forecast's sentences name a day. */
export function diaCorto(fecha: string): string {
  const p = /^\d{4}-(\d{2})-(\d{2})$/.exec(fecha);
  return p ? `${p[2]}/${p[1]}` : fecha;
}

const enCentimos = (x: number) => Math.round(aCentimo(x) * 100);

/** Calendar days from `desde` to `hasta` (keys), 0 when either is no day. */
function diasEntre(desde: string, hasta: string): number {
  const a = inicioDia(desde);
  const b = inicioDia(hasta);
  if (a === null || b === null) return 0;
  return Math.round((b - a) / 86_400_000);
}

/** The last day of the month of a key. */
function finDeMes(fecha: string): string {
  const t = inicioDia(fecha);
  if (t === null) return fecha;
  const d = new Date(t);
  return claveDia(new Date(d.getFullYear(), d.getMonth() + 1, 0));
}

const esDia = (f: unknown): f is string => typeof f === "string" && inicioDia(f) !== null;

function horizonteDe(e: EntradaPronostico): { fin: string; sinIngreso: boolean } {
  if (e.horizonte !== "ingreso") return { fin: diaMas(e.hoy, e.horizonte), sinIngreso: false };
  const limite = diaMas(e.hoy, DIAS_MAXIMOS);
  let proximo: string | null = null;
  for (const f of e.futuros) {
    if (typeof f !== "object" || f === null || f.tipo !== "ingreso" || !esDia(f.fecha)) continue;
    if (!(num(f.monto) > 0)) continue;
    if (f.fecha > e.hoy && f.fecha <= limite && (proximo === null || f.fecha < proximo)) proximo = f.fecha;
  }
  return proximo === null
    ? { fin: diaMas(e.hoy, DIAS_SIN_INGRESO), sinIngreso: true }
    : { fin: proximo, sinIngreso: false };
}

/** The forecast (see the top of this file). Bad entries (no day, no amount, an unknown account) count for nothing. */
export function pronosticar(e: EntradaPronostico): Pronostico {
  const tasa = tasaUsable(e.tasa) ? e.tasa : 1;
  const { fin, sinIngreso } = horizonteDe(e);
  const n = Math.max(0, diasEntre(e.hoy, fin)) + 1;
  const dias: string[] = new Array(n);
  for (let i = 0; i < n; i++) dias[i] = diaMas(e.hoy, i);

  const cuentas = todasLasCuentas(e.catalogo);
  const pos = new Map(cuentas.map((c, i) => [c.key, i]));
  // Each account's change on each day, in céntimos of its own currency.
  const cambios: number[][] = cuentas.map(() => new Array<number>(n).fill(0));
  /** An amount of `cur` in the currency of account `i`, in céntimos (converted at today's rate). */
  const en = (i: number, monto: number, cur: unknown): number => {
    const destino = cuentas[i].cur;
    if (cur === destino || (cur !== "USD" && destino === "BS")) return enCentimos(monto);
    return enCentimos(destino === "BS" ? monto * tasa : monto / tasa);
  };
  for (const f of e.futuros) {
    if (typeof f !== "object" || f === null || !esDia(f.fecha) || f.fecha > fin) continue;
    const monto = num(f.monto);
    if (!(monto > 0)) continue;
    // Something due before today and not recorded yet is still to be paid: it counts today.
    const dia = f.fecha < e.hoy ? 0 : diasEntre(e.hoy, f.fecha);
    const i = pos.get(f.cuenta);
    if (i === undefined) continue;
    if (f.tipo === "ingreso") cambios[i][dia] += en(i, monto, f.cur);
    else if (f.tipo === "gasto") cambios[i][dia] -= en(i, monto, f.cur);
    else if (f.tipo === "transferencia") {
      const j = typeof f.destino === "string" ? pos.get(f.destino) : undefined;
      if (j === undefined || j === i) continue;
      const llega = num(f.montoDestino);
      cambios[i][dia] -= en(i, monto, f.cur);
      cambios[j][dia] += llega > 0 ? enCentimos(llega) : en(j, monto, f.cur);
    }
  }

  // The envelopes' remainder, spent evenly from today to the month's end, counted up to each day.
  const restoC = Math.max(0, enCentimos(num(e.sobresRestantes)));
  const diasMes = diasEntre(e.hoy, finDeMes(e.hoy)) + 1;
  const sobresC: number[] = new Array(n);
  for (let i = 0; i < n; i++) sobresC[i] = i + 1 >= diasMes ? restoC : Math.round((restoC * (i + 1)) / diasMes);

  const usdC = new Array<number>(n).fill(0);
  const bsC = new Array<number>(n).fill(0);
  const porCuenta: CuentaPronostico[] = cuentas.map((c, i) => {
    let s = enCentimos(num(e.saldos[c.key]));
    let corto: Corto | null = null;
    const saldos: number[] = new Array(n);
    const total = c.cur === "USD" ? usdC : bsC;
    for (let d = 0; d < n; d++) {
      s += cambios[i][d];
      saldos[d] = s / 100;
      total[d] += s;
      if (corto === null && s < 0) corto = { fecha: dias[d], falta: -s / 100 };
    }
    return { key: c.key, cur: c.cur, saldos, corto };
  });

  const totalUSD: number[] = new Array(n);
  const totalBs: number[] = new Array(n);
  let corto: Corto | null = null;
  for (let d = 0; d < n; d++) {
    const usd = (usdC[d] - sobresC[d]) / 100;
    const bs = bsC[d] / 100;
    totalUSD[d] = aCentimo(usd + bs / tasa);
    totalBs[d] = aCentimo(bs + usd * tasa);
    if (corto === null && totalUSD[d] < 0) corto = { fecha: dias[d], falta: -totalUSD[d] };
  }

  // The earliest shortfall; on one day an account's before the total's, accounts in their order.
  let primerCorto: Pronostico["primerCorto"] = null;
  for (const c of porCuenta)
    if (c.corto && (primerCorto === null || c.corto.fecha < primerCorto.fecha))
      primerCorto = { ...c.corto, cuenta: c.key, cur: c.cur };
  if (corto && (primerCorto === null || corto.fecha < primerCorto.fecha))
    primerCorto = { ...corto, cuenta: null, cur: "USD" };

  return {
    dias,
    cuentas: porCuenta,
    totalUSD,
    totalBs,
    sobres: sobresC.map((c) => c / 100),
    corto,
    primerCorto,
    hasta: fin,
    sinIngreso,
  };
}

/** What is left to spend in envelopes: each one's budget less what it spent and what is scheduled in it, never below 0. */
export function restoDeSobres(
  sobres: readonly { id: string; budget: number; spent: number }[],
  programado: Readonly<Record<string, number>> = {},
): number {
  let c = 0;
  for (const s of sobres) {
    if (typeof s !== "object" || s === null) continue;
    const queda = num(s.budget) - num(s.spent) - num(programado[s.id]);
    if (queda > 0) c += enCentimos(queda);
  }
  return c / 100;
}

/** An amount as the forecast's sentences write it: "Bs 1.200", "$45,50" (no ",00" on a whole figure). */
export function montoCorto(n: number, cur: Moneda): string {
  return importe(n, cur === "USD" ? "$" : "Bs ").replace(/,00$/, "");
}

/**
 * The dashboard's sentence: the first shortfall ("Pago Móvil se queda corto el 12/02: faltan Bs 1.200",
 * "Tu dinero se queda corto el …" for the total), else "Te alcanza hasta el 15/02".
 */
export function frasePronostico(p: Pronostico, nombre: (key: string) => string): string {
  const c = p.primerCorto;
  if (!c) return `Te alcanza hasta el ${diaCorto(p.hasta)}`;
  const quien = c.cuenta === null ? "Tu dinero" : nombre(c.cuenta);
  return `${quien} se queda corto el ${diaCorto(c.fecha)}: faltan ${montoCorto(c.falta, c.cur)}`;
}
