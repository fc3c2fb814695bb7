import { D_MOVS, D_SALDOS, D_SOBRES, TASA_INICIAL, type Movimiento, type Saldos } from "./catalog";
import { calcSobres, compararCategorias, gastoReferencia, patrimonio, repartoSobres, totalesMes } from "./figuras";
import { CATALOGO_BASE, catalogoDe, type CategoriaGuardada } from "./catalogo";
import { fondoObjetivo } from "./advisor";
import { alDolar } from "./tasas";

const gasto = (cat: string, monto: number, cur = "USD", extra: Partial<Movimiento> = {}): Movimiento => ({
  id: 1,
  tipo: "gasto",
  cat,
  desc: "x",
  monto,
  cur,
  cuenta: cur === "USD" ? "efectivo" : "pm",
  fecha: "1 ene.",
  ...extra,
});
const CERO: Saldos = { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 };

describe("figures on the seed data", () => {
  it("gives the month totals, the Bs share and the envelope spending", () => {
    expect(patrimonio(D_SALDOS, TASA_INICIAL)).toEqual({
      usd: 465,
      bsUSD: 5750 / 92.47,
      pctBs: expect.closeTo(11.8, 2),
      totalBs: 465 * 92.47 + 5750,
    });
    const t = totalesMes(D_MOVS, TASA_INICIAL);
    expect(t.ingresoMesUSD).toBe(230);
    expect(t.gastoMesUSD).toBeCloseTo(85 + 2840 / 92.47, 10);
    expect(calcSobres(D_SOBRES, D_MOVS, TASA_INICIAL).map((s) => [s.id, s.budget, +s.spent.toFixed(2)])).toEqual([
      ["comida", 120, 42],
      ["transporte", 25, 6.92],
      ["servicios", 45, 23.79],
      ["antojos", 35, 25],
      ["familia", 40, 18],
    ]);
  });

  it("follows a new rate in every bolívar figure", () => {
    const t = totalesMes(D_MOVS, 40);
    expect(t.gastoMesUSD).toBeCloseTo(85 + 2840 / 40, 10);
    expect(calcSobres(D_SOBRES, D_MOVS, 40)[1].spent).toBe(16);
    expect(patrimonio(D_SALDOS, 40).bsUSD).toBe(5750 / 40);
  });
});

describe("month figures", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 6, 10, 12));
  });
  afterEach(() => vi.useRealTimers());

  it("are 0 without movements", () => {
    expect(totalesMes([], 92.47)).toEqual({ gastoMesUSD: 0, ingresoMesUSD: 0 });
    expect(calcSobres(D_SOBRES, [], 92.47).every((s) => s.spent === 0)).toBe(true);
  });

  it("count only this local month, a null or absent ts counting always", () => {
    const julio = new Date(2025, 6, 1).getTime();
    const movs = [
      gasto("comida", 1, "USD", { ts: julio }),
      gasto("comida", 10, "USD", { ts: julio - 1 }),
      gasto("comida", 100, "USD", { ts: null }),
      gasto("comida", 1000, "USD", { ts: 0 }),
      gasto("comida", 10000, "USD", { ts: "ayer" as unknown as number }),
      gasto("comida", 100000),
    ];
    expect(totalesMes(movs, 92.47).gastoMesUSD).toBe(100101);
    expect(calcSobres([{ id: "comida", budget: 5 }], movs, 92.47)[0].spent).toBe(100101);
  });

  it("put salud and otros spending only in the month total, income in no envelope", () => {
    const movs = [gasto("salud", 5), gasto("otros", 7), { ...gasto("comida", 9), tipo: "ingreso" }];
    expect(totalesMes(movs, 1)).toEqual({ gastoMesUSD: 12, ingresoMesUSD: 9 });
    expect(calcSobres(D_SOBRES, movs, 1).map((s) => s.spent)).toEqual([0, 0, 0, 0, 0]);
  });

  it("count unreadable stored amounts and records as 0", () => {
    const movs = [
      gasto("comida", "12" as unknown as number),
      gasto("comida", Number.NaN),
      gasto("comida", 1e308),
      gasto("comida", 1e308),
      null as unknown as Movimiento,
      gasto("comida", 3),
    ];
    // Two 1e308 overflow the sum: the figure falls back to 0 rather than Infinity.
    expect(Number.isFinite(totalesMes(movs, 92.47).gastoMesUSD)).toBe(true);
    expect(totalesMes([movs[0], movs[1], movs[4], movs[5]], 92.47).gastoMesUSD).toBe(3);
    const [s] = calcSobres([{ id: "comida", budget: "x" as unknown as number }], [movs[0], movs[5]], 92.47);
    expect(s).toEqual({ id: "comida", budget: 0, spent: 3 });
  });
});

describe("patrimonio", () => {
  it.each([
    ["negative total gives a 0 share", { ...CERO, efectivo: -10 }, { usd: -10, bsUSD: 0, pctBs: 0, totalBs: -1000 }],
    ["all zero", CERO, { usd: 0, bsUSD: 0, pctBs: 0, totalBs: 0 }],
    ["only bolívares", { ...CERO, pm: 100 }, { usd: 0, bsUSD: 1, pctBs: 100, totalBs: 100 }],
    [
      "missing and non-number accounts read as 0",
      { efectivo: 50, pm: "mucho" } as unknown as Saldos,
      { usd: 50, bsUSD: 0, pctBs: 0, totalBs: 5000 },
    ],
  ])("%s", (_caso, saldos, esperado) => {
    expect(patrimonio(saldos, 100)).toEqual(esperado);
  });
});

describe("spending that no envelope holds", () => {
  const ENE = new Date(2027, 0, 20, 12);
  const dic = (d: number) => new Date(2026, 11, d, 12).getTime();
  const ene = (d: number) => new Date(2027, 0, d, 12).getTime();
  const SOBRES = [
    { id: "comida", budget: 100 },
    { id: "antojos", budget: 0 },
  ];
  it.each([
    ["no movements", [], [0, 0], []],
    [
      "categories without an envelope, in the catalogue's order",
      [gasto("otros", 21.28, "USD", { ts: ene(3) }), gasto("salud", 12.5, "USD", { ts: ene(4) })],
      [0, 0],
      [
        ["salud", 12.5],
        ["otros", 21.28],
      ],
    ],
    [
      "a bolívar expense at its rate; an envelope's own spending stays in it",
      [gasto("salud", 400, "BS", { ts: ene(5), tasa: 40 }), gasto("comida", 30, "USD", { ts: ene(5) })],
      [30, 0],
      [["salud", 10]],
    ],
    [
      "another month, income, a transfer and an adjustment count nowhere",
      [
        gasto("salud", 9, "USD", { ts: dic(20) }),
        { ...gasto("sueldo", 100, "USD", { ts: ene(1) }), tipo: "ingreso" },
        { ...gasto("transferencia", 50, "USD", { ts: ene(2) }), tipo: "transferencia" },
        { ...gasto("ajuste", -5, "USD", { ts: ene(2) }), tipo: "ajuste" },
      ],
      [0, 0],
      [],
    ],
    [
      "a category outside the catalogue after the catalogue's, a category that is no text as otros",
      [
        gasto("mascotas", 4, "USD", { ts: ene(6) }),
        gasto(null as unknown as string, 2, "USD", { ts: ene(6) }),
        gasto("familia", 3, "USD", { ts: ene(6) }),
      ],
      [0, 0],
      [
        ["familia", 3],
        ["otros", 2],
        ["mascotas", 4],
      ],
    ],
  ])("%s", (_, movs, enSobres, sin) => {
    const r = repartoSobres(SOBRES, movs as Movimiento[], alDolar([], 50, ENE), ENE);
    expect(r.sobres.map((s) => s.spent)).toEqual(enSobres);
    expect(r.sinSobre.map((x) => [x.cat, x.spent])).toEqual(sin);
    // Envelopes and the rest add up to the month's spending.
    const todo = r.sobres.reduce((a, s) => a + s.spent, 0) + r.sinSobre.reduce((a, x) => a + x.spent, 0);
    expect(todo).toBeCloseTo(totalesMes(movs as Movimiento[], alDolar([], 50, ENE), ENE).gastoMesUSD, 10);
  });

  it("follows the month asked for", () => {
    const movs = [gasto("salud", 9, "USD", { ts: dic(20) }), gasto("salud", 1, "USD", { ts: ene(2) })];
    expect(repartoSobres(SOBRES, movs, 50, ENE, { y: 2026, m: 11 }).sinSobre).toEqual([{ cat: "salud", spent: 9 }]);
  });
});

describe("the month's spending the emergency fund is measured against", () => {
  const HOY = new Date(2027, 0, 2, 10);
  const en = (y: number, m: number, d = 15) => new Date(y, m, d, 12).getTime();
  const g = (monto: number, ts: number, extra: Partial<Movimiento> = {}) =>
    gasto("comida", monto, "USD", { ts, ...extra });
  it.each([
    ["the example data (undated): this month's", D_MOVS, 85 + 2840 / 92.47, 0],
    ["nothing at all: this month's, 0", [], 0, 0],
    ["only this month: this month's", [g(35, en(2027, 0, 1))], 35, 0],
    [
      "one full month (December) against two days of January",
      [g(35, en(2027, 0, 1)), g(174.91, en(2026, 11, 5))],
      174.91,
      1,
    ],
    ["two full months averaged", [g(100, en(2026, 11)), g(50, en(2026, 10))], 75, 2],
    [
      "three full months, the fourth before them left out",
      [g(90, en(2026, 11)), g(60, en(2026, 10)), g(30, en(2026, 9)), g(1000, en(2026, 8))],
      60,
      3,
    ],
    ["a month with no spending inside the data counts as 0", [g(90, en(2026, 11)), g(30, en(2026, 9))], 40, 3],
    [
      "a transfer begins the data but is no spending; Bs at its rate",
      [g(400, en(2026, 11), { cur: "BS", cuenta: "pm", tasa: 40 }), { ...g(10, en(2026, 10)), tipo: "transferencia" }],
      5,
      2,
    ],
  ])("%s", (_, movs, gastoEsperado, meses) => {
    const r = gastoReferencia(movs as Movimiento[], alDolar([], 92.47), HOY);
    expect(r.meses).toBe(meses);
    expect(r.gasto).toBeCloseTo(gastoEsperado, 10);
  });

  it("gives the fund's target of 3 × that spending", () => {
    const movs = [g(35, en(2027, 0, 1)), g(174.91, en(2026, 11, 5))];
    expect(fondoObjetivo(gastoReferencia(movs, 92.47, HOY).gasto)).toBe(525);
    expect(fondoObjetivo(gastoReferencia(D_MOVS, TASA_INICIAL, HOY).gasto)).toBe(347);
  });
});

describe("the order categories are listed in", () => {
  const propia = (key: string, label: string, extra: Partial<CategoriaGuardada> = {}): CategoriaGuardada => ({
    key,
    tipo: "gasto",
    label,
    icon: "\u{1F3EB}",
    color: "#123456",
    ...extra,
  });
  const KEYS = ["zz", "otros", "c_colegio", "comida", "a_mascotas", "salud", "transporte"];
  it.each([
    [
      "earlier data: the built-in order, unknown keys after by key",
      undefined,
      ["comida", "transporte", "salud", "otros", "a_mascotas", "c_colegio", "zz"],
    ],
    [
      "the built-in catalogue itself orders as earlier data",
      CATALOGO_BASE,
      ["comida", "transporte", "salud", "otros", "a_mascotas", "c_colegio", "zz"],
    ],
    [
      "the person's own in the order they were added, before Otros",
      catalogoDe({ categorias: [propia("c_colegio", "Colegio"), propia("a_mascotas", "Mascotas")] }),
      ["comida", "transporte", "salud", "c_colegio", "a_mascotas", "otros", "zz"],
    ],
    [
      "a renamed or hidden built-in one keeps its place",
      catalogoDe({ categorias: [propia("salud", "Farmacia", { oculta: true }), propia("c_colegio", "Colegio")] }),
      ["comida", "transporte", "salud", "c_colegio", "otros", "a_mascotas", "zz"],
    ],
    [
      "an income category of the same key does not place an expense",
      catalogoDe({ categorias: [propia("c_colegio", "Becas", { tipo: "ingreso" })] }),
      ["comida", "transporte", "salud", "otros", "a_mascotas", "c_colegio", "zz"],
    ],
  ])("%s", (_, cat, orden) => {
    expect([...KEYS].sort((a, b) => compararCategorias(a, b, cat))).toEqual(orden);
  });
});
