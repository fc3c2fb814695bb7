// Envelopes month by month: the budget planned for each month, and what a month left (or, for an
// envelope marked so, what it overspent) carried into the next.
//
// A record `{id, budget}` of an earlier version plans `budget` in every month. Setting a budget in a
// month adds an entry to `desde` ("2026-03": 150) that holds from that month until the next entry;
// the months before the first entry keep `budget`. What is left carries over only from an envelope's
// first entry on: before it, every month shows exactly the figures it showed without rollover.
//
// All sums are whole céntimos; the spending of every month is one pass over the movements, kept for
// as long as the list and its valuation are the same.
import type { Movimiento, Sobre, SobreCalc } from "./catalog";
import { categoriasVisibles, type Catalogo } from "./catalogo";
import { dos, enMesActual } from "./dias";
import { centimos, num, sumar } from "./dinero";
import { compararCategorias, mesDe, type Mes, type SinSobre } from "./figuras";
import { MESES } from "./meses";
import { dinero } from "./montos";
import type { AlDolar } from "./tasas";

/** A month as one number: year * 12 + month (0-11). */
const clave = (m: Mes) => m.y * 12 + m.m;
const deClave = (k: number): Mes => ({ y: Math.floor(k / 12), m: ((k % 12) + 12) % 12 });

/** A month as `desde` keys it: "2026-03" for March 2026. */
export const textoMes = (m: Mes): string => `${m.y}-${dos(m.m + 1)}`;

/** The month a `desde` key names, as one number; null for any other text. */
function claveDeTexto(t: string): number | null {
  const r = /^(\d{4})-(\d{2})$/.exec(t);
  if (!r) return null;
  const mm = Number(r[2]);
  return mm >= 1 && mm <= 12 ? Number(r[1]) * 12 + mm - 1 : null;
}

/** An envelope as stored, with the optional fields of monthly plans and carried debt. */
export interface SobreMensual extends Sobre {
  /** Month ("2026-03") → the budget planned from that month on, until the next entry. */
  desde?: Record<string, number> | null;
  /** What is overspent in a month is taken off the next month's envelope (otherwise it starts clean). */
  arrastraDeuda?: boolean | null;
}

/** An envelope's plans in month order: usable entries only, a figure that is not a number is 0. */
function planes(s: SobreMensual): [number, number][] {
  const d = s.desde;
  if (typeof d !== "object" || d === null || Array.isArray(d)) return [];
  const out: [number, number][] = [];
  for (const [t, v] of Object.entries(d)) {
    const k = claveDeTexto(t);
    if (k !== null) out.push([k, num(v)]);
  }
  return out.sort((a, b) => a[0] - b[0]);
}

/** The budget planned for month `k`: the last entry at or before it, else the record's `budget`. */
function planEn(s: SobreMensual, p: [number, number][], k: number): number {
  let v = num(s.budget);
  for (const [desde, b] of p) {
    if (desde > k) break;
    v = b;
  }
  return v;
}

/** The budget an envelope plans for `mes`. */
export function presupuestoEn(s: SobreMensual, mes: Mes): number {
  return planEn(s, planes(s), clave(mes));
}

/** The envelope with `b` planned from `mes` on (until its next entry); the same record when nothing changes. */
export function conPresupuesto(s: SobreMensual, mes: Mes, b: number): SobreMensual {
  const t = textoMes(mes);
  const d = s.desde;
  const previo = typeof d === "object" && d !== null && !Array.isArray(d) ? d : {};
  if (previo[t] === b || (!(t in previo) && presupuestoEn(s, mes) === b)) return s;
  return { ...s, desde: { ...previo, [t]: b } };
}

/**
 * Envelope `b` added into `a` (two categories joined): every month plans the sum of what each planned,
 * so the months already shown keep their total; `a` keeps its own choice about carrying debt.
 */
export function sumarSobres(a: SobreMensual, b: SobreMensual): SobreMensual {
  const pa = planes(a);
  const pb = planes(b);
  const r: SobreMensual = { ...a, budget: sumar(num(a.budget), num(b.budget)) };
  if (pa.length === 0 && pb.length === 0) return r;
  const desde: Record<string, number> = {};
  for (const k of new Set([...pa, ...pb].map(([k]) => k)))
    desde[textoMes(deClave(k))] = sumar(planEn(a, pa, k), planEn(b, pb, k));
  return { ...r, desde };
}

/**
 * The envelope marked to carry its debt or not. Marked for the first time in a month before any plan,
 * it gets that month's plan as its first entry, so that carrying starts from the month it is turned on.
 */
export function conArrastre(s: SobreMensual, mes: Mes, si: boolean): SobreMensual {
  if ((s.arrastraDeuda === true) === si) return s;
  const r: SobreMensual = { ...s, arrastraDeuda: si };
  if (!si || planes(s).length > 0) return r;
  return { ...r, desde: { [textoMes(mes)]: num(s.budget) } };
}

/** One envelope in one month. */
export interface SobreDelMes extends SobreCalc {
  /** What the envelope holds this month: `plan` plus `arrastre` (what the advisor and the bar measure). */
  budget: number;
  /** The budget planned for the month. */
  plan: number;
  /** Carried from the month before: a remainder (above 0) or a debt (below 0); 0 when nothing is. */
  arrastre: number;
  arrastraDeuda: boolean;
  /** Stored: false for a category of the catalogue that has no record yet (an empty envelope). */
  guardado: boolean;
}

export interface SobresDelMes {
  /** The stored envelopes in stored order, then every other category of the catalogue that has one. */
  sobres: SobreDelMes[];
  /** Spending in keys the catalogue does not know and no envelope holds, in the catalogue's order. */
  sinSobre: SinSobre[];
}

/** Spending in dollars by month and category; undated movements count in the current month only. */
type GastoPorMes = Map<number, Map<unknown, number>>;

interface Hecho {
  valor: AlDolar;
  kAhora: number;
  /** The first month counted: earlier ones were not needed and are left out. */
  desde: number;
  porMes: GastoPorMes;
}
const hechos = new WeakMap<Movimiento[], Hecho>();

const inicioDe = (k: number) => new Date(Math.floor(k / 12), ((k % 12) + 12) % 12, 1).getTime();

/**
 * Spending by month from month `desde` on: one pass, kept until the list, the valuation or the
 * current month changes, or an earlier month is asked for. Only the movements of those months are
 * valued, and the month of a movement is found by comparing it with the bounds of the last one's
 * (the list is nearly always in time order), so the pass makes no date for most movements.
 */
function gastoPorMes(movs: Movimiento[], valor: AlDolar, now: Date, desde: number): GastoPorMes {
  const kAhora = clave(mesDe(now));
  const h = hechos.get(movs);
  if (h && h.valor === valor && h.kAhora === kAhora && h.desde <= desde) return h.porMes;
  const porMes: GastoPorMes = new Map();
  const inicio = inicioDe(desde);
  let lo = 0;
  let hi = 0;
  let cats: Map<unknown, number> | undefined;
  for (const m of movs) {
    if (typeof m !== "object" || m === null || m.tipo !== "gasto") continue;
    const ts = m.ts;
    let enMes: Map<unknown, number>;
    if (typeof ts === "number") {
      // Not a finite number, or before the first month asked for: not counted.
      if (!(ts >= inicio) || ts === Infinity) continue;
      if (!(ts >= lo && ts < hi) || !cats) {
        const d = new Date(ts);
        const k = d.getFullYear() * 12 + d.getMonth();
        lo = inicioDe(k);
        hi = inicioDe(k + 1);
        cats = porMes.get(k);
        if (!cats) porMes.set(k, (cats = new Map()));
      }
      enMes = cats;
    } else if (kAhora >= desde && enMesActual(m, now)) {
      const actual = porMes.get(kAhora);
      enMes = actual ?? new Map<unknown, number>();
      if (!actual) porMes.set(kAhora, enMes);
    } else continue;
    enMes.set(m.cat, (enMes.get(m.cat) ?? 0) + valor(m));
  }
  hechos.set(movs, { valor, kAhora, desde, porMes });
  return porMes;
}

const gastadoEn = (porMes: GastoPorMes, k: number, id: unknown): number => num(porMes.get(k)?.get(id));

/** An envelope's plan and carry in month `k`, in céntimos, walking its months from its first entry. */
function delMes(s: SobreMensual, porMes: GastoPorMes, k: number): { plan: number; arrastre: number } {
  const p = planes(s);
  const plan = centimos(planEn(s, p, k));
  if (p.length === 0 || k <= p[0][0]) return { plan, arrastre: 0 };
  const deuda = s.arrastraDeuda === true;
  let arrastre = 0;
  let i = 0;
  let vigente = num(s.budget);
  for (let j = p[0][0]; j < k; j++) {
    while (i < p.length && p[i][0] <= j) vigente = p[i++][1];
    const resto = centimos(vigente) + arrastre - centimos(gastadoEn(porMes, j, s.id));
    arrastre = resto >= 0 || deuda ? resto : 0;
  }
  return { plan, arrastre };
}

/**
 * The envelopes of month `mes` (the month of `now` unless given): each stored one with its plan,
 * what it carried and its spending, then an empty one for every visible expense category of the
 * catalogue without a record (and a hidden one with spending). Spending valued by `valor`.
 */
export function sobresDelMes(
  sobres: SobreMensual[],
  cat: Catalogo,
  movs: Movimiento[],
  valor: AlDolar,
  now: Date = new Date(),
  mes: Mes = mesDe(now),
): SobresDelMes {
  const k = clave(mes);
  const lista = sobres.filter((s): s is SobreMensual => typeof s === "object" && s !== null);
  // Spending is needed from the first month any envelope carries from, or this month alone.
  let desde = k;
  for (const s of lista) {
    const p = planes(s);
    if (p.length > 0 && p[0][0] < desde) desde = p[0][0];
  }
  const porMes = gastoPorMes(movs, valor, now, desde);
  const delMesK = porMes.get(k) ?? new Map<unknown, number>();
  const out: SobreDelMes[] = lista.map((s) => {
    const { plan, arrastre } = delMes(s, porMes, k);
    return {
      ...s,
      budget: (plan + arrastre) / 100,
      plan: plan / 100,
      arrastre: arrastre / 100,
      spent: num(delMesK.get(s.id)),
      arrastraDeuda: s.arrastraDeuda === true,
      guardado: true,
    };
  });
  const conSobre = new Set<unknown>(lista.map((s) => s.id));
  const vacio = (id: string): SobreDelMes => {
    const spent = num(delMesK.get(id));
    return { id, budget: 0, plan: 0, arrastre: 0, spent, arrastraDeuda: false, guardado: false };
  };
  const visibles = new Set(categoriasVisibles(cat, "gasto").map((c) => c.key));
  for (const key of Object.keys(cat.gasto)) {
    if (conSobre.has(key)) continue;
    if (visibles.has(key) || gastadoEn(porMes, k, key) !== 0) {
      out.push(vacio(key));
      conSobre.add(key);
    }
  }
  // A key the catalogue does not know is listed apart; one that is no text is listed, as everywhere,
  // as "otros" (and, as before, counts in no envelope).
  const fuera = new Map<string, number>();
  for (const [c, v] of delMesK) {
    if (conSobre.has(c)) continue;
    const key = typeof c === "string" && c !== "" ? c : "otros";
    if (key !== c && conSobre.has(key)) continue;
    fuera.set(key, (fuera.get(key) ?? 0) + v);
  }
  const sinSobre = [...fuera]
    .map(([c, v]) => ({ cat: c, spent: num(v) }))
    .filter((x) => x.spent !== 0)
    .sort((a, b) => compararCategorias(a.cat, b.cat, cat));
  return { sobres: out, sinSobre };
}

/** The month before `mes`, for "… que sobraron de noviembre". */
export const mesAnterior = (mes: Mes): Mes => deClave(clave(mes) - 1);

/**
 * Where an envelope's figure comes from, when something was carried: "$120,00 + $18,00 que sobraron
 * de noviembre", "$120,00 − $10,00 que faltaron en noviembre"; null when nothing was.
 */
export function origenDelSobre(plan: number, arrastre: number, mes: Mes): string | null {
  if (!(arrastre !== 0 && Number.isFinite(arrastre))) return null;
  const antes = MESES[mesAnterior(mes).m];
  return arrastre > 0
    ? `$${dinero(plan)} + $${dinero(arrastre)} que sobraron de ${antes}`
    : `$${dinero(plan)} \u2212 $${dinero(-arrastre)} que faltaron en ${antes}`;
}
