import { D_MOVS, D_SALDOS, D_SOBRES, TASA_INICIAL, type Movimiento, type Saldos } from "./catalog";
import { calcSobres, patrimonio, totalesMes } from "./figuras";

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
