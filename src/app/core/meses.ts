// The movements list by calendar month, newest first, each month with its income, spending and balance.
import type { Movimiento } from "./catalog";
import { num } from "./dinero";

/** A month as one number (year * 12 + month, local time); SIN_FECHA for a movement without a day. */
export type ClaveMes = number;
export const SIN_FECHA: ClaveMes = -1;

export const MESES = [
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

// What grouping needs of each movement (its month, kind and values), worked out once per list and
// valuation: a search then groups what it found with a few reads per movement, whatever it found.
const NO_REGISTRO = 0;
const GASTO = 1;
const INGRESO = 2;
const OTRO = 3;

interface Columnas {
  valor: (m: Movimiento) => number;
  mes: Int32Array;
  clase: Uint8Array;
  usd: Float64Array;
  bs: Float64Array;
}
const porLista = new WeakMap<Movimiento[], Columnas>();
// The last list's, so that the next one (a save keeps every other movement's object, in order)
// values only the movements that are new.
let ultima: { movs: Movimiento[]; cols: Columnas } | null = null;

function columnas(movs: Movimiento[], valor: (m: Movimiento) => number): Columnas {
  const hechas = porLista.get(movs);
  if (hechas && hechas.valor === valor) {
    ultima = { movs, cols: hechas };
    return hechas;
  }
  const n = movs.length;
  const cols: Columnas = {
    valor,
    mes: new Int32Array(n),
    clase: new Uint8Array(n),
    usd: new Float64Array(n),
    bs: new Float64Array(n),
  };
  const previa = ultima !== null && ultima.cols.valor === valor ? ultima : null;
  const antes = previa?.movs ?? [];
  let j = 0;
  // The month of a time stamp is found without a Date while it falls in the month of the one before
  // (the list is newest first, so nearly always).
  let desde = 0;
  let hasta = -1;
  let clave: ClaveMes = SIN_FECHA;
  for (let i = 0; i < n; i++) {
    const m = movs[i];
    const k = j < antes.length && antes[j] === m ? j : j + 1 < antes.length && antes[j + 1] === m ? j + 1 : -1;
    if (k >= 0 && previa !== null) {
      j = k + 1;
      cols.mes[i] = previa.cols.mes[k];
      cols.clase[i] = previa.cols.clase[k];
      cols.usd[i] = previa.cols.usd[k];
      cols.bs[i] = previa.cols.bs[k];
      continue;
    }
    if (typeof m !== "object" || m === null) {
      cols.clase[i] = NO_REGISTRO;
      cols.mes[i] = SIN_FECHA;
      continue;
    }
    const ts = m.ts;
    let mes: ClaveMes = SIN_FECHA;
    if (typeof ts === "number" && Number.isFinite(ts)) {
      if (ts < desde || ts >= hasta) {
        const d = new Date(ts);
        if (!Number.isNaN(d.getTime())) {
          desde = new Date(d.getFullYear(), d.getMonth(), 1).getTime();
          hasta = new Date(d.getFullYear(), d.getMonth() + 1, 1).getTime();
          clave = d.getFullYear() * 12 + d.getMonth();
        }
      }
      if (ts >= desde && ts < hasta) mes = clave;
    }
    cols.mes[i] = mes;
    cols.clase[i] = m.tipo === "gasto" ? GASTO : m.tipo === "ingreso" ? INGRESO : OTRO;
    cols.usd[i] = num(valor(m));
    cols.bs[i] = m.cur === "BS" ? num(m.monto) : 0;
  }
  porLista.set(movs, cols);
  ultima = { movs, cols };
  return cols;
}

/**
 * The movements at `indices` (every one when null) by month. Each month keeps the list's order.
 */
export function agrupar(
  movs: Movimiento[],
  indices: readonly number[] | null,
  valor: (m: Movimiento) => number,
): Agrupado {
  const { mes, clase, usd, bs } = columnas(movs, valor);
  const porMes = new Map<ClaveMes, Grupo>();
  const totales = totalesVacios();
  let ultimo: Grupo | null = null;
  const n = indices ? indices.length : movs.length;
  for (let j = 0; j < n; j++) {
    const i = indices ? indices[j] : j;
    const c = clase[i];
    if (c === NO_REGISTRO || c === undefined) continue;
    const k = mes[i];
    // The month of the movement before, nearly always.
    let g: Grupo | undefined = ultimo !== null && ultimo.mes === k ? ultimo : porMes.get(k);
    if (!g) {
      g = { mes: k, indices: [], totales: totalesVacios() };
      porMes.set(k, g);
    }
    ultimo = g;
    g.indices.push(i);
    const t = g.totales;
    t.n++;
    totales.n++;
    if (c === GASTO) {
      t.gastoUSD += usd[i];
      t.gastoBs += bs[i];
      totales.gastoUSD += usd[i];
      totales.gastoBs += bs[i];
    } else if (c === INGRESO) {
      t.ingresoUSD += usd[i];
      t.ingresoBs += bs[i];
      totales.ingresoUSD += usd[i];
      totales.ingresoBs += bs[i];
    }
  }
  const grupos = [...porMes.values()].sort((a, b) =>
    a.mes === SIN_FECHA ? 1 : b.mes === SIN_FECHA ? -1 : b.mes - a.mes,
  );
  return { grupos, totales };
}
