import type { Movimiento, Saldos } from "./catalog";
import { catalogoDe } from "./catalogo";
import { diasDelMes, informe, type Entradas } from "./informes";

// Local noon of a day (the tests run in a fixed zone west of UTC).
const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
let id = 0;
function mov(tipo: string, cat: string, monto: number, cur: "USD" | "BS", ts: number | null, extra = {}): Movimiento {
  return {
    id: ++id,
    tipo,
    cat,
    desc: "x",
    monto,
    cur,
    cuenta: cur === "BS" ? "pm" : "efectivo",
    fecha: "",
    ts,
    ...extra,
  };
}
const SALDOS: Saldos = { efectivo: 100, zelle: 0, binance: 0, pm: 1000, bsBanco: 0 };
const NOW = new Date(2027, 1, 10, 12); // 10 February 2027
const base = (p: Partial<Entradas>): Entradas => ({
  movs: [],
  saldos: SALDOS,
  sobres: [],
  historial: [],
  hoy: 50,
  mes: { y: 2027, m: 1 },
  now: NOW,
  ...p,
});
const mesDe = (r: ReturnType<typeof informe>, y: number, m: number) => {
  const x = r.meses.find((e) => e.mes.y === y && e.mes.m === m - 1);
  if (!x) throw new Error(`no month ${y}-${m}`);
  return x;
};

describe("report months", () => {
  it("covers the chosen month and the twelve before it, across the year, oldest first", () => {
    const r = informe(base({}));
    expect(r.meses).toHaveLength(13);
    expect(r.meses[0].mes).toEqual({ y: 2026, m: 1 });
    expect(r.meses[12].mes).toEqual({ y: 2027, m: 1 });
  });
});

describe("income and spending per month", () => {
  const historial = [
    { fecha: "2026-11-01", tasa: 40 },
    { fecha: "2026-12-20", tasa: 45 },
  ];
  const movs = [
    mov("gasto", "comida", 400, "BS", dia(2026, 12, 10)), // rate of its day: 40 → $10
    mov("gasto", "comida", 450, "BS", dia(2026, 12, 31, 23)), // last hour of the year, 45 → $10
    mov("gasto", "comida", 5, "USD", dia(2027, 1, 1, 0)), // first moment of January
    mov("ingreso", "sueldo", 900, "BS", dia(2026, 12, 21), { tasa: 30, tasaPropia: true }), // its own rate wins: $30
    mov("transferencia", "", 50, "USD", dia(2026, 12, 5), { destino: "pm", montoDestino: 2000, curDestino: "BS" }),
    mov("ajuste", "", -7, "USD", dia(2026, 12, 6)),
    // Money put into a goal and taken out again: neither income nor spending.
    mov("meta", "meta", -12, "USD", dia(2026, 12, 7), { meta: 2 }),
    mov("meta", "meta", 4, "USD", dia(2026, 12, 8), { meta: 2 }),
  ];
  it.each([
    ["each at its own day's rate", false, 2026, 12, 30, 20],
    ["each at today's rate", true, 2026, 12, 18, 17],
    ["January apart from December", false, 2027, 1, 0, 5],
  ])("%s", (_, aTasaDeHoy, y, m, ingreso, gasto) => {
    const r = informe(base({ movs, historial, aTasaDeHoy }));
    const x = mesDe(r, y, m);
    expect([x.ingreso, x.gasto, x.balance]).toEqual([ingreso, gasto, ingreso - gasto]);
  });
});

describe("spending by category", () => {
  // January 2027 chosen: December is the month before, Oct–Dec the three before.
  const movs = [
    mov("gasto", "comida", 30, "USD", dia(2027, 1, 5)),
    mov("gasto", "comida", 20, "USD", dia(2026, 12, 5)),
    mov("gasto", "comida", 10, "USD", dia(2026, 11, 5)),
    mov("gasto", "comida", 30, "USD", dia(2026, 10, 5)),
    mov("gasto", "comida", 1000, "USD", dia(2026, 9, 5)), // four months back: in no average
    mov("gasto", "salud", 9, "USD", dia(2026, 10, 1)), // only three months back
    mov("gasto", "transporte", 4, "USD", dia(2027, 1, 2)),
    mov("ingreso", "sueldo", 500, "USD", dia(2027, 1, 1)), // income is no spending
    mov("transferencia", "comida", 70, "USD", dia(2027, 1, 3), {
      destino: "zelle",
      montoDestino: 70,
      curDestino: "USD",
    }),
    mov("ajuste", "comida", -8, "USD", dia(2027, 1, 4)),
    mov("meta", "comida", -15, "USD", dia(2027, 1, 4), { meta: 2 }),
  ];
  it("sets each beside the month before and the average of the three before", () => {
    const r = informe(base({ movs, mes: { y: 2027, m: 0 } }));
    expect(r.categorias).toEqual([
      { cat: "comida", mes: 30, anterior: 20, promedio3: 20 },
      { cat: "transporte", mes: 4, anterior: 0, promedio3: 0 },
      { cat: "salud", mes: 0, anterior: 0, promedio3: 3 },
    ]);
  });
});

describe("wealth at each month's end", () => {
  const historial = [
    { fecha: "2026-11-15", tasa: 40 },
    { fecha: "2026-12-31", tasa: 50 }, // the last day of December sets December's end
    { fecha: "2027-01-20", tasa: 60 },
  ];
  // Today: $100 and Bs 1000. Since then, backwards: January's spending, a transfer, an adjustment.
  const movs = [
    mov("gasto", "comida", 20, "USD", dia(2027, 1, 25)),
    mov("gasto", "comida", 500, "BS", dia(2027, 1, 3)),
    mov("transferencia", "", 10, "USD", dia(2027, 1, 2), { destino: "pm", montoDestino: 500, curDestino: "BS" }),
    mov("ajuste", "", 5, "USD", dia(2026, 12, 31, 20)),
    mov("ingreso", "sueldo", 300, "BS", dia(2026, 11, 20)),
  ];
  it.each([
    // month, $ held, Bs held, rate at its end, wealth $, wealth Bs
    ["January, at its last rate", 2027, 1, 100, 1000, 60, 100 + 1000 / 60, 100 * 60 + 1000],
    // Before January: +$20 back, +Bs 500 back, the transfer undone (+$10, −Bs 500)
    ["December, across the year", 2026, 12, 130, 1000, 50, 150, 130 * 50 + 1000],
    // Before the adjustment of 31 December: −$5
    ["November", 2026, 11, 125, 1000, 40, 125 + 25, 125 * 40 + 1000],
    // Before the November income: −Bs 300; no rate yet, so today's
    ["October, before any rate", 2026, 10, 125, 700, 50, 125 + 14, 125 * 50 + 700],
  ])("%s", (_, y, m, usd, bs, tasaFin, pUSD, pBs) => {
    const x = mesDe(informe(base({ movs, historial })), y, m);
    expect([x.usd, x.bs, x.tasaFin]).toEqual([usd, bs, tasaFin]);
    expect(x.patrimonioUSD).toBeCloseTo(pUSD, 9);
    expect(x.patrimonioBs).toBeCloseTo(pBs, 9);
  });
  it("values every month's end at today's rate when asked", () => {
    const x = mesDe(informe(base({ movs, historial, aTasaDeHoy: true })), 2026, 11);
    expect(x.tasaFin).toBe(50);
    expect(x.patrimonioUSD).toBeCloseTo(125 + 1000 / 50, 9);
  });
});

describe("what the rate cost", () => {
  // Bs 1000 held today; Bs 600 spent on 10 January, so Bs 1600 held before it.
  const movs = [mov("gasto", "comida", 600, "BS", dia(2027, 1, 10))];
  it.each([
    [
      "a rise costs what was held the night before",
      [
        ["2026-12-01", 40],
        ["2027-01-05", 50],
      ],
      2027,
      1,
      1600 / 50 - 1600 / 40,
    ],
    [
      "after the spending less is held",
      [
        ["2026-12-01", 40],
        ["2027-01-15", 50],
      ],
      2027,
      1,
      1000 / 50 - 1000 / 40,
    ],
    [
      "a fall gains",
      [
        ["2027-01-05", 50],
        ["2027-01-20", 40],
      ],
      2027,
      1,
      1000 / 40 - 1000 / 50,
    ],
    ["the first rate ever moves nothing", [["2027-01-05", 50]], 2027, 1, 0],
    [
      "a month without a change costs nothing",
      [
        ["2026-12-01", 40],
        ["2027-01-05", 50],
      ],
      2026,
      12,
      0,
    ],
  ] as [string, [string, number][], number, number, number][])("%s", (_, h, y, m, costo) => {
    const historial = h.map(([fecha, tasa]) => ({ fecha, tasa }));
    expect(mesDe(informe(base({ movs, historial })), y, m).costoTasa).toBeCloseTo(costo, 9);
  });
});

describe("envelopes and the rate over the period", () => {
  it("sets the budgets against the spending in their categories", () => {
    const movs = [
      mov("gasto", "comida", 30, "USD", dia(2027, 2, 1)),
      mov("gasto", "salud", 9, "USD", dia(2027, 2, 1)), // no envelope
    ];
    const sobres = [
      { id: "comida", budget: 100 },
      { id: "transporte", budget: 20 },
    ];
    const x = mesDe(informe(base({ movs, sobres })), 2027, 2);
    expect([x.plan, x.gastoSobres, x.gastoSinSobre]).toEqual([120, 30, 9]);
  });
  it("plans each month as that month planned it, not as today's budgets", () => {
    const sobres = [
      { id: "comida", budget: 100, desde: { "2026-11": 150, "2027-01": 90.1 } },
      { id: "transporte", budget: 20.2 },
      { id: "salud", budget: 0, desde: { "2026-12": 10 } },
    ];
    const r = informe(base({ sobres }));
    const plan = ([y, m]: number[]) => mesDe(r, y, m).plan;
    expect(
      [
        [2026, 10],
        [2026, 11],
        [2026, 12],
        [2027, 1],
        [2027, 2],
      ].map(plan),
    ).toEqual([120.2, 170.2, 180.2, 120.3, 120.3]);
  });
  it.each([
    [
      "no envelopes at all: every category is listed",
      [],
      [
        ["salud", 12.5],
        ["otros", 21.28 + 5],
      ],
      38.78,
    ],
    ["an envelope for otros: only salud is left", [{ id: "otros", budget: 10 }], [["salud", 12.5]], 12.5],
    [
      "envelopes for both: nothing is left",
      [
        { id: "otros", budget: 0 },
        { id: "salud", budget: 0 },
      ],
      [],
      0,
    ],
  ])("shows the chosen month's spending without an envelope: %s", (_, sobres, sin, total) => {
    const movs = [
      mov("gasto", "otros", 21.28, "USD", dia(2027, 2, 3)),
      mov("gasto", "salud", 625, "BS", dia(2027, 2, 3), { tasa: 50 }),
      mov("gasto", "otros", 250, "BS", dia(2027, 2, 4), { tasa: 50 }),
      mov("gasto", "salud", 99, "USD", dia(2027, 1, 4)), // January: not the chosen month
      mov("ingreso", "sueldo", 500, "USD", dia(2027, 2, 1)),
    ];
    const r = informe(base({ movs, sobres }));
    expect(r.sinSobre.map((x) => [x.cat, x.spent])).toEqual(sin.map(([c, v]) => [c, expect.closeTo(v as number, 10)]));
    const feb = mesDe(r, 2027, 2);
    expect(feb.gastoSinSobre).toBeCloseTo(total, 10);
    expect(feb.gastoSobres + feb.gastoSinSobre).toBeCloseTo(feb.gasto, 10);
  });
  it("lists the person's own categories without an envelope as Ajustes does, before Otros", () => {
    const catalogo = catalogoDe({
      categorias: [{ key: "c_colegio", tipo: "gasto", label: "Colegio", icon: "\u{1F3EB}", color: "#123456" }],
    });
    const movs = [
      mov("gasto", "otros", 5, "USD", dia(2027, 2, 3)),
      mov("gasto", "c_colegio", 40, "USD", dia(2027, 2, 3)),
      mov("gasto", "salud", 2, "USD", dia(2027, 2, 4)),
    ];
    expect(informe(base({ movs, sobres: [], catalogo })).sinSobre.map((x) => x.cat)).toEqual([
      "salud",
      "c_colegio",
      "otros",
    ]);
  });
  it("starts at the rate in force when the period starts and says how much it changed", () => {
    const historial = [
      { fecha: "2025-12-01", tasa: 20 },
      { fecha: "2026-01-15", tasa: 25 }, // before the period (Feb 2026 – Feb 2027): its start
      { fecha: "2026-06-01", tasa: 30 },
      { fecha: "2027-02-01", tasa: 50 },
    ];
    const r = informe(base({ historial }));
    expect(r.tasas.map((t) => t.tasa)).toEqual([25, 30, 50]);
    expect(r.cambioTasaPct).toBe(100);
    expect(informe(base({})).cambioTasaPct).toBeNull();
  });
});

describe("bad records", () => {
  it("never turn a figure into NaN", () => {
    const movs = [
      null,
      mov("gasto", "comida", NaN, "BS", dia(2027, 2, 1)),
      mov("gasto", "comida", 5, "USD", Infinity),
      { ...mov("gasto", "comida", 5, "USD", dia(2027, 2, 1)), cuenta: "desconocida" },
    ] as unknown as Movimiento[];
    const r = informe(base({ movs, saldos: { pm: "x" } as unknown as Saldos }));
    for (const x of r.meses) for (const v of Object.values(x)) if (typeof v === "number") expect(v).not.toBeNaN();
    expect(mesDe(r, 2027, 2).gasto).toBe(5);
  });
});

describe("a month as the Movements filter takes it", () => {
  it.each([
    [{ y: 2027, m: 1 }, "01/02/2027", "28/02/2027"],
    [{ y: 2028, m: 1 }, "01/02/2028", "29/02/2028"],
    [{ y: 2026, m: 11 }, "01/12/2026", "31/12/2026"],
  ])("%o", (mes, desde, hasta) => {
    expect(diasDelMes(mes)).toEqual({ desde, hasta });
  });
});
