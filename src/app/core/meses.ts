// The movements list by calendar month, newest first, each month with its income, spending and balance.
import type { Movimiento } from "./catalog";
import { num } from "./format";

/** A month as one number (year * 12 + month, local time); SIN_FECHA for a movement without a day. */
export type ClaveMes = number;
export const SIN_FECHA: ClaveMes = -1;

const MESES = [
  "enero",
  "febrero",
  "marzo",
  "abril",
  "mayo",
  "junio",
  "julio",
  "agosto",
  "septiembre",
  "octubre",
  "noviembre",
  "diciembre",
];

/** "diciembre 2026"; "Sin fecha" for the movements without a day (the example data). */
export function nombreMes(k: ClaveMes): string {
  if (k === SIN_FECHA) return "Sin fecha";
  return `${MESES[k % 12]} ${Math.floor(k / 12)}`;
}

export interface Totales {
  /** Movements of every kind. */
  n: number;
  ingresoUSD: number;
  gastoUSD: number;
  /** The same, of the bolívar movements only, in bolívares. */
  ingresoBs: number;
  gastoBs: number;
}

export const totalesVacios = (): Totales => ({ n: 0, ingresoUSD: 0, gastoUSD: 0, ingresoBs: 0, gastoBs: 0 });

/** Income less spending, in dollars. */
export const balanceUSD = (t: Totales): number => num(t.ingresoUSD - t.gastoUSD);
export const balanceBs = (t: Totales): number => num(t.ingresoBs - t.gastoBs);

/** `m` counted into `t`: income and spending only; transfers and adjustments just count as rows. */
export function sumar(t: Totales, m: Movimiento, usd: number): void {
  t.n++;
  if (m.tipo !== "gasto" && m.tipo !== "ingreso") return;
  const bs = m.cur === "BS" ? num(m.monto) : 0;
  if (m.tipo === "gasto") {
    t.gastoUSD += usd;
    t.gastoBs += bs;
  } else {
    t.ingresoUSD += usd;
    t.ingresoBs += bs;
  }
}

export interface Grupo {
  mes: ClaveMes;
  /** Positions in the list of its movements, in list order. */
  indices: number[];
  totales: Totales;
}

export interface Agrupado {
  /** Newest month first; the movements without a day last. */
  grupos: Grupo[];
  /** Of every movement grouped. */
  totales: Totales;
}

/**
 * The movements at `indices` (every one when null) by month. Each month keeps the list's order; the
 * month of a time stamp is found without a Date while it falls in the month of the one before (the
 * list is newest first, so nearly always).
 */
export function agrupar(
  movs: Movimiento[],
  indices: readonly number[] | null,
  valor: (m: Movimiento) => number,
): Agrupado {
  const porMes = new Map<ClaveMes, Grupo>();
  const totales = totalesVacios();
  let desde = 0;
  let hasta = -1;
  let clave: ClaveMes = SIN_FECHA;
  let ultimo: Grupo | null = null;
  const n = indices ? indices.length : movs.length;
  for (let j = 0; j < n; j++) {
    const i = indices ? indices[j] : j;
    const m = movs[i];
    if (typeof m !== "object" || m === null) continue;
    const ts = m.ts;
    let k: ClaveMes = SIN_FECHA;
    if (typeof ts === "number" && Number.isFinite(ts)) {
      if (ts < desde || ts >= hasta) {
        const d = new Date(ts);
        if (Number.isNaN(d.getTime())) {
          k = SIN_FECHA;
        } else {
          desde = new Date(d.getFullYear(), d.getMonth(), 1).getTime();
          hasta = new Date(d.getFullYear(), d.getMonth() + 1, 1).getTime();
          clave = d.getFullYear() * 12 + d.getMonth();
        }
      }
      if (ts >= desde && ts < hasta) k = clave;
    }
    // The month of the movement before, nearly always.
    let g: Grupo | undefined = ultimo !== null && ultimo.mes === k ? ultimo : porMes.get(k);
    if (!g) {
      g = { mes: k, indices: [], totales: totalesVacios() };
      porMes.set(k, g);
    }
    ultimo = g;
    g.indices.push(i);
    const usd = num(valor(m));
    sumar(g.totales, m, usd);
    sumar(totales, m, usd);
  }
  const grupos = [...porMes.values()].sort((a, b) =>
    a.mes === SIN_FECHA ? 1 : b.mes === SIN_FECHA ? -1 : b.mes - a.mes,
  );
  return { grupos, totales };
}
