import { describe, expect, it } from "vitest";
import type { Movimiento } from "./catalog";
import { CATALOGO_BASE, type Catalogo } from "./catalogo";
import { montoUSD } from "./figuras";
import {
  conArrastre,
  conPresupuesto,
  origenDelSobre,
  presupuestoEn,
  sobresDelMes,
  type SobreMensual,
} from "./sobresMes";

const NOW = new Date(2027, 2, 15, 12); // 15 March 2027
const usd = (m: Movimiento) => montoUSD(m, 50);
let id = 0;
const gasto = (y: number, m: number, monto: number, cat = "comida", cur: "USD" | "BS" = "USD"): Movimiento => ({
  id: ++id,
  tipo: "gasto",
  cat,
  desc: "x",
  monto,
  cur,
  cuenta: cur === "USD" ? "efectivo" : "pm",
  fecha: "",
  ts: new Date(y, m - 1, 10, 12).getTime(),
});

/** The comida envelope in month y/m: [plan, carried, what it holds, spent]. */
function comida(s: SobreMensual, movs: Movimiento[], y: number, m: number) {
  const e = sobresDelMes([s], CATALOGO_BASE, movs, usd, NOW, { y, m: m - 1 }).sobres[0];
  return [e.plan, e.arrastre, e.budget, e.spent];
}

describe("rollover across the year's end", () => {
  const desdeNov = { id: "comida", budget: 120, desde: { "2026-11": 120 } };
  const desdeDic = { id: "comida", budget: 120, desde: { "2026-12": 120 } };
  // envelope, spending per month, the month asked for, [plan, carried, holds, spent]
  const CASOS: [string, SobreMensual, Movimiento[], [number, number], number[]][] = [
    ["a remainder adds to the next month", desdeNov, [gasto(2026, 11, 102)], [2026, 12], [120, 18, 138, 0]],
    [
      "and keeps adding into January",
      desdeNov,
      [gasto(2026, 11, 102), gasto(2026, 12, 100)],
      [2027, 1],
      [120, 38, 158, 0],
    ],
    [
      "a month that spends what it held passes nothing on",
      desdeNov,
      [gasto(2026, 11, 102), gasto(2026, 12, 138), gasto(2027, 1, 5)],
      [2027, 1],
      [120, 0, 120, 5],
    ],
    ["overspending is not carried unless marked", desdeDic, [gasto(2026, 12, 130)], [2027, 1], [120, 0, 120, 0]],
    [
      "overspending of a marked envelope is a debt",
      { ...desdeDic, arrastraDeuda: true },
      [gasto(2026, 12, 130)],
      [2027, 1],
      [120, -10, 110, 0],
    ],
    [
      "a debt paid off by spending less passes the rest on",
      { ...desdeDic, arrastraDeuda: true },
      [gasto(2026, 12, 130), gasto(2027, 1, 100)],
      [2027, 2],
      [120, 10, 130, 0],
    ],
    [
      "a debt larger than a month's plan keeps going",
      { ...desdeNov, arrastraDeuda: true },
      [gasto(2026, 11, 400)],
      [2027, 1],
      [120, -160, -40, 0],
    ],
    [
      "a budget changed in January plans it from January on, the carry follows",
      { id: "comida", budget: 120, desde: { "2026-11": 120, "2027-01": 150 } },
      [gasto(2026, 11, 100), gasto(2026, 12, 140), gasto(2027, 1, 150)],
      [2027, 2],
      [150, 0, 150, 0],
    ],
    [
      "the month of the change gets the old month's remainder on the new plan",
      { id: "comida", budget: 120, desde: { "2026-11": 120, "2027-01": 150 } },
      [gasto(2026, 12, 100)],
      [2027, 1],
      [150, 140, 290, 0],
    ],
    [
      "bolívares are valued and summed in whole céntimos",
      desdeDic,
      [gasto(2026, 12, 0.1), gasto(2026, 12, 0.2), gasto(2026, 12, 1000, "comida", "BS")],
      [2027, 1],
      [120, 99.7, 219.7, 0],
    ],
    ["the first planned month carries nothing in", desdeNov, [gasto(2026, 10, 10)], [2026, 11], [120, 0, 120, 0]],
  ];
  it.each(CASOS)("%s", (_, s, movs, [y, m], esperado) => {
    expect(comida(s, movs, y, m)).toEqual(esperado);
  });
});

describe("data of an earlier version computes as before", () => {
  const movs = [gasto(2026, 11, 10), gasto(2026, 12, 200), gasto(2027, 3, 42)];
  it.each([
    [2026, 11, [120, 0, 120, 10]],
    [2026, 12, [120, 0, 120, 200]],
    [2027, 3, [120, 0, 120, 42]],
  ])("an envelope without plans holds its budget in %s/%s, nothing carried", (y, m, esperado) => {
    expect(comida({ id: "comida", budget: 120 }, movs, y, m)).toEqual(esperado);
  });

  it.each([
    ["a month before the first plan keeps the stored budget", { "2027-02": 150 }, [2027, 1], 120],
    ["the plan in force is the last one at or before the month", { "2026-05": 80, "2027-02": 150 }, [2026, 12], 80],
    ["text that names no month is left out", { "2026-13": 1, junio: 2, "2026-1": 3 }, [2027, 3], 120],
    ["a plan that is not a number is 0", { "2027-01": "x" as unknown as number }, [2027, 3], 0],
    ["plans that are no record are none", [5] as unknown as Record<string, number>, [2027, 3], 120],
  ])("%s", (_, desde, [y, m], plan) => {
    expect(presupuestoEn({ id: "comida", budget: 120, desde }, { y, m: m - 1 })).toBe(plan);
  });
});

describe("setting a budget in a month", () => {
  const marzo = { y: 2026, m: 2 };
  it.each([
    ["an old record gets its first plan; earlier months keep 120", { id: "c", budget: 120 }, 150, { "2026-03": 150 }],
    ["a later plan stays", { id: "c", budget: 120, desde: { "2026-06": 90 } }, 150, { "2026-03": 150, "2026-06": 90 }],
    ["the month's own plan is replaced", { id: "c", budget: 0, desde: { "2026-03": 10 } }, 150, { "2026-03": 150 }],
  ])("%s", (_, s, b, desde) => {
    const r = conPresupuesto(s, marzo, b);
    expect(r.desde).toEqual(desde);
    expect(r.budget).toBe(s.budget);
    expect(presupuestoEn(r, { y: 2026, m: 1 })).toBe(s.budget);
  });

  it("the figure already in force changes nothing", () => {
    const s = { id: "c", budget: 120 };
    expect(conPresupuesto(s, marzo, 120)).toBe(s);
  });

  it.each([
    ["marked before any plan, carrying starts this month", { id: "c", budget: 40 }, true, { "2026-03": 40 }],
    ["marked with plans, they stay", { id: "c", budget: 40, desde: { "2025-01": 40 } }, true, { "2025-01": 40 }],
    ["unmarked", { id: "c", budget: 40, arrastraDeuda: true }, false, undefined],
  ])("%s", (_, s, si, desde) => {
    const r = conArrastre(s, marzo, si);
    expect([r.arrastraDeuda, r.desde]).toEqual([si, desde]);
    expect(presupuestoEn(r, marzo)).toBe(40);
  });
});

describe("the month's envelopes", () => {
  const cat: Catalogo = {
    ...CATALOGO_BASE,
    gasto: {
      ...CATALOGO_BASE.gasto,
      salud: { ...CATALOGO_BASE.gasto.salud, oculta: true },
      familia: { ...CATALOGO_BASE.gasto.familia, oculta: true },
    },
  };
  it("lists stored ones first, then every visible category, hidden ones only with spending", () => {
    const movs = [gasto(2027, 3, 5, "salud"), gasto(2027, 3, 7, "mascotas"), gasto(2027, 2, 9, "familia")];
    const r = sobresDelMes([{ id: "antojos", budget: 35 }], cat, movs, usd, NOW);
    expect(r.sobres.map((s) => [s.id, s.guardado, s.spent])).toEqual([
      ["antojos", true, 0],
      ["comida", false, 0],
      ["transporte", false, 0],
      ["servicios", false, 0],
      ["salud", false, 5],
      ["prestamos", false, 0],
      ["otros", false, 0],
    ]);
    expect(r.sinSobre).toEqual([{ cat: "mascotas", spent: 7 }]);
  });

  it("undated movements count in the current month only", () => {
    const sinFecha = { ...gasto(2027, 3, 8), ts: undefined };
    const s = { id: "comida", budget: 20, desde: { "2027-01": 20 } };
    expect(comida(s, [sinFecha], 2027, 3)).toEqual([20, 40, 60, 8]);
    expect(comida(s, [sinFecha], 2027, 2)).toEqual([20, 20, 40, 0]);
  });
});

describe("where the figure comes from", () => {
  it.each([
    [120, 18, { y: 2026, m: 11 }, "$120,00 + $18,00 que sobraron de noviembre"],
    [120, -10, { y: 2027, m: 0 }, "$120,00 \u2212 $10,00 que faltaron en diciembre"],
    [120, 0, { y: 2027, m: 0 }, null],
    [120, NaN, { y: 2027, m: 0 }, null],
  ])("plan %s, carried %s in %j: %j", (plan, arrastre, mes, texto) => {
    expect(origenDelSobre(plan, arrastre, mes)).toBe(texto);
  });
});
