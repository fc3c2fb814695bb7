// What the schedules still bring, for the forecast, the envelopes and Informes: worked out from the
// schedules and what is already recorded each time, never stored.
import type { Mes } from "./figuras";
import { dos } from "./dias";
import { sumar } from "./dinero";
import { montoPropuesto, ocurrencias, pendientes, sumarDias, DIAS_ATRAS, type Programado } from "./programados";
import type { MovFuturo } from "./pronostico";

/** How far ahead the forecast may look: its longest horizon. */
export const DIAS_PRONOSTICO = 90;

/**
 * Every occurrence not yet recorded, from as far back as the due list looks until `hasta`: what the
 * forecast adds to today's balances (an overdue one counts today). A Bs amount priced in $ is worked
 * out at `tasa`, today's rate; an amount asked for each time is not known and is left out.
 */
export function futurosDe(
  ps: Programado[],
  hechas: Set<string>,
  hoy: string,
  hasta: string,
  tasa: number,
): MovFuturo[] {
  const out: MovFuturo[] = [];
  for (const x of pendientes(ps, hechas, sumarDias(hoy, -DIAS_ATRAS), hasta, hoy)) {
    const p = x.programado;
    if (p.pausado) continue;
    const monto = montoPropuesto(p, tasa);
    if (monto === null || !(monto > 0)) continue;
    const f: MovFuturo = { fecha: x.fecha, tipo: p.tipo, cuenta: p.cuenta, cur: p.cur, monto };
    if (p.tipo === "transferencia") {
      if (typeof p.destino !== "string") continue;
      f.destino = p.destino;
      if (typeof p.montoDestino === "number" && p.montoDestino > 0) f.montoDestino = p.montoDestino;
    }
    out.push(f);
  }
  return out;
}

/** A schedule's spending in dollars: its price in $, a Bs amount at today's rate; null when not known. */
function enDolares(p: Programado, tasa: number): number | null {
  if (p.tipo !== "gasto") return null;
  if (p.cur === "USD") return montoPropuesto(p, tasa);
  if (typeof p.precioUSD === "number" && p.precioUSD > 0) return p.precioUSD;
  const bs = montoPropuesto(p, tasa);
  return bs === null || !(tasa > 0) ? null : bs / tasa;
}

const diasDe = (mes: Mes): [string, string] => {
  const ultimo = new Date(mes.y, mes.m + 1, 0).getDate();
  return [`${mes.y}-${dos(mes.m + 1)}-01`, `${mes.y}-${dos(mes.m + 1)}-${dos(ultimo)}`];
};

/** Spending of each category in dollars, summed in céntimos; a category without any is left out. */
function porCategoria(lista: [Programado, number][]): Record<string, number> {
  const out: Record<string, number> = {};
  for (const [p, usd] of lista) out[p.cat] = sumar(out[p.cat] ?? 0, usd);
  return out;
}

/**
 * What the schedules will still take from each envelope this month: their spending of the month not
 * yet recorded (overdue ones of the month included), in dollars by category.
 */
export function programadoEsteMes(ps: Programado[], hechas: Set<string>, hoy: string, mes: Mes, tasa: number) {
  const [desde, hasta] = diasDe(mes);
  const lista: [Programado, number][] = [];
  for (const x of pendientes(ps, hechas, desde, hasta, hoy)) {
    if (x.programado.pausado) continue;
    const usd = enDolares(x.programado, tasa);
    if (usd !== null && usd > 0) lista.push([x.programado, usd]);
  }
  return porCategoria(lista);
}

/** What the schedules plan to spend in a month, recorded or not, in dollars by category (Informes). */
export function programadoDelMes(ps: Programado[], mes: Mes, tasa: number): Record<string, number> {
  const [desde, hasta] = diasDe(mes);
  const lista: [Programado, number][] = [];
  for (const p of ps) {
    if (!p || typeof p !== "object") continue;
    const usd = enDolares(p, tasa);
    if (usd === null || !(usd > 0)) continue;
    for (let i = ocurrencias(p, desde, hasta).length; i > 0; i--) lista.push([p, usd]);
  }
  return porCategoria(lista);
}
