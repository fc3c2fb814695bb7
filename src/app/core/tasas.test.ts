import type { Movimiento } from "./catalog";
import { FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";
import { calcSobres, sumarMeses, totalesMes } from "./figuras";
import {
  alDolar,
  aplicarImportacion,
  DIA_REPETIDO,
  filasHistorial,
  leerDiaYTasa,
  leerHistorial,
  leerImportacion,
  ponerTasa,
  quitarTasa,
  TASA_INVALIDA,
  tasaDudosa,
  tasaGuardada,
  type TasaDia,
} from "./tasas";

const AHORA = new Date(2026, 11, 16, 9, 30);
const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
const mov = (c: Partial<Movimiento>): Movimiento => ({
  id: 1,
  tipo: "gasto",
  cat: "comida",
  desc: "Mercado",
  monto: 3600,
  cur: "BS",
  cuenta: "pm",
  fecha: "",
  ...c,
});

const HISTORIAL: TasaDia[] = [
  { fecha: "2026-11-10", tasa: 36 },
  { fecha: "2026-12-01", tasa: 60 },
  { fecha: "2026-12-16", tasa: 92 },
];

describe("valuing a movement in dollars", () => {
  // Today is 16/12/2026; the history's own entry for today says 92 while the dashboard says 92.5.
  it.each([
    ["a dollar movement as it is", mov({ cur: "USD", monto: 50, tasa: 10 }), 50],
    ["a Bs movement at the rate typed on it", mov({ ts: dia(2026, 11, 20), tasa: 40, tasaPropia: true }), 90],
    ["the rate typed on it wins over the history", mov({ ts: dia(2026, 12, 2), tasa: 36, tasaPropia: true }), 100],
    ["without one, the history's rate of its day", mov({ ts: dia(2026, 12, 1, 0) }), 60],
    ["a day without entry: the latest before it", mov({ ts: dia(2026, 11, 30, 23) }), 100],
    ["dated today: today's rate, not the history's entry", mov({ ts: dia(2026, 12, 16, 8) }), 3600 / 92.5],
    ["before the whole history: today's rate", mov({ ts: dia(2026, 11, 9, 23) }), 3600 / 92.5],
    ["undated (example data): today's rate", mov({}), 3600 / 92.5],
    ["an earlier version's copy follows the history", mov({ ts: dia(2026, 12, 2), tasa: 36 }), 60],
    ["an earlier version's copy stands before the history", mov({ ts: dia(2026, 11, 2), tasa: 36 }), 100],
    [
      "an earlier version's copy of today gives way to today's rate",
      mov({ ts: dia(2026, 12, 16), tasa: 36 }),
      3600 / 92.5,
    ],
    ["an unusable own rate is no rate", mov({ ts: dia(2026, 12, 2), tasa: 0, tasaPropia: true }), 60],
    ["a negative own rate is no rate", mov({ ts: dia(2026, 12, 2), tasa: -5, tasaPropia: true }), 60],
    ["an own rate of 1e-300 is no rate", mov({ ts: dia(2026, 12, 2), tasa: 1e-300, tasaPropia: true }), 60],
    ["an own rate of 1e308 is no rate", mov({ ts: dia(2026, 12, 2), tasa: 1e308, tasaPropia: true }), 60],
    [
      "a transfer between currencies at its operation's rate",
      mov({ tipo: "transferencia", monto: 4000, tasa: 40, ts: dia(2026, 12, 2) }),
      100,
    ],
    ["an amount that is no number counts 0", mov({ monto: "x" as unknown as number, tasa: 40 }), 0],
  ])("%s", (_c, m, usd) => {
    expect(alDolar(HISTORIAL, 92.5, AHORA)(m)).toBeCloseTo(usd, 10);
  });

  it("leaves data of earlier versions (no rate on movements, no history) exactly as before", () => {
    const movs = [
      mov({ ts: dia(2026, 12, 3), monto: 1234.56 }),
      mov({ ts: dia(2026, 12, 5), cur: "USD", monto: 7 }),
      mov({ tipo: "ingreso", monto: 999.99 }),
    ];
    for (const tasa of [36.5, 92.47]) {
      expect(totalesMes(movs, alDolar([], tasa, AHORA), AHORA)).toEqual(totalesMes(movs, tasa, AHORA));
      expect(calcSobres([{ id: "comida", budget: 5 }], movs, alDolar([], tasa, AHORA), AHORA)).toEqual(
        calcSobres([{ id: "comida", budget: 5 }], movs, tasa, AHORA),
      );
    }
  });

  it("keeps last month's groceries at their dollars when today's rate changes", () => {
    const movs = [mov({ ts: dia(2026, 11, 20) })];
    const nov = { y: 2026, m: 10 };
    const antes = totalesMes(movs, alDolar(HISTORIAL, 36, AHORA), AHORA, nov).gastoMesUSD;
    const despues = totalesMes(
      movs,
      alDolar(ponerTasa(HISTORIAL, "2026-12-16", 120), 120, AHORA),
      AHORA,
      nov,
    ).gastoMesUSD;
    expect(antes).toBe(100);
    expect(despues).toBe(100);
  });
});

describe("month figures across a year boundary", () => {
  const movs = [
    mov({ id: 1, ts: dia(2026, 12, 31, 23), monto: 10, cur: "USD" }),
    mov({ id: 2, ts: dia(2027, 1, 1, 0), monto: 20, cur: "USD" }),
    mov({ id: 3, ts: dia(2026, 1, 15), monto: 40, cur: "USD" }),
    mov({ id: 4, tipo: "ingreso", ts: dia(2026, 12, 1, 0), monto: 3600, tasa: 36, tasaPropia: true }),
    mov({ id: 5, monto: 1000, cur: "USD" }), // undated: the current month only
  ];
  const ahora = new Date(2027, 0, 10);
  it.each([
    ["January 2027 (current)", { y: 2027, m: 0 }, { gastoMesUSD: 1020, ingresoMesUSD: 0 }],
    ["December 2026", sumarMeses({ y: 2027, m: 0 }, -1), { gastoMesUSD: 10, ingresoMesUSD: 100 }],
    ["January 2026", sumarMeses({ y: 2027, m: 0 }, -12), { gastoMesUSD: 40, ingresoMesUSD: 0 }],
    ["November 2026 (nothing)", sumarMeses({ y: 2027, m: 0 }, -2), { gastoMesUSD: 0, ingresoMesUSD: 0 }],
  ])("%s", (_c, mes, esperado) => {
    expect(totalesMes(movs, alDolar([], 50, ahora), ahora, mes)).toEqual(esperado);
  });

  it.each([
    [{ y: 2026, m: 11 }, 1, { y: 2027, m: 0 }],
    [{ y: 2027, m: 0 }, -1, { y: 2026, m: 11 }],
    [{ y: 2027, m: 0 }, -13, { y: 2025, m: 11 }],
  ])("%j moved by %i is %j", (mes, n, esperado) => {
    expect(sumarMeses(mes, n)).toEqual(esperado);
  });
});

describe("the history", () => {
  it.each([
    ["the same day replaced", "2026-12-01", 61, [36, 61, 92]],
    ["an earlier day typed in its place", "2026-11-20", 40, [36, 40, 60, 92]],
    ["a day before all of them", "2026-01-02", 30, [30, 36, 60, 92]],
    ["a new day after all of them", "2026-12-17", 95, [36, 60, 92, 95]],
  ])("%s", (_c, fecha, tasa, tasas) => {
    const h = ponerTasa(HISTORIAL, fecha, tasa);
    expect(h.map((e) => e.tasa)).toEqual(tasas);
    expect(new Set(h.map((e) => e.fecha)).size).toBe(h.length);
  });

  it("keeps the very list when nothing changes, and deletes one day", () => {
    expect(ponerTasa(HISTORIAL, "2026-12-01", 60)).toBe(HISTORIAL);
    expect(quitarTasa(HISTORIAL, "2026-01-01")).toBe(HISTORIAL);
    expect(quitarTasa(HISTORIAL, "2026-12-01").map((e) => e.fecha)).toEqual(["2026-11-10", "2026-12-16"]);
  });

  it("shows newest first with the change from the entry before", () => {
    const filas = filasHistorial(HISTORIAL).map((f) => [f.fecha, f.tasa, f.cambioPct?.toFixed(2) ?? null]);
    expect(filas).toEqual([
      ["2026-12-16", 92, "53.33"],
      ["2026-12-01", 60, "66.67"],
      ["2026-11-10", 36, null],
    ]);
  });

  it.each([
    ["missing", undefined, []],
    ["not a list", { a: 1 }, []],
    [
      "bad entries left out, sorted, one per day",
      [
        { fecha: "2026-12-01", tasa: 60 },
        null,
        { fecha: "2026-02-30", tasa: 5 },
        { fecha: "2026-11-10", tasa: 0 },
        { fecha: "2026-11-10", tasa: "36" },
        { fecha: "2026-11-10", tasa: 36 },
        { fecha: "2026-12-01", tasa: 61 },
      ],
      [
        { fecha: "2026-11-10", tasa: 36 },
        { fecha: "2026-12-01", tasa: 61 },
      ],
    ],
    [
      "rates outside 0,0001 to 10¹² left out",
      [
        { fecha: "2026-11-01", tasa: 1e-300 },
        { fecha: "2026-11-02", tasa: 1e308 },
        { fecha: "2026-11-03", tasa: 0.0001 },
        { fecha: "2026-11-04", tasa: 1e12 },
        { fecha: "2026-11-05", tasa: 1.0001e12 },
      ],
      [
        { fecha: "2026-11-03", tasa: 0.0001 },
        { fecha: "2026-11-04", tasa: 1e12 },
      ],
    ],
  ])("reads a stored value that is %s", (_c, v, esperado) => {
    expect(leerHistorial(v)).toEqual(esperado);
  });

  it("keeps a well-formed stored list as it is", () => {
    expect(leerHistorial(HISTORIAL)).toBe(HISTORIAL);
  });
});

describe("a typed day and rate", () => {
  it.each([
    ["15/12/2026", "36,50", { ok: { fecha: "2026-12-15", tasa: 36.5 } }],
    ["16/12/2026", "1.234,5", { ok: { fecha: "2026-12-16", tasa: 1234.5 } }],
    ["17/12/2026", "36", { error: FECHA_FUTURA }],
    ["31/02/2026", "36", { error: FECHA_ILEGIBLE }],
    ["ayer", "36", { error: FECHA_ILEGIBLE }],
    ["15/12/2026", "0", { error: TASA_INVALIDA }],
    ["15/12/2026", "-3", { error: TASA_INVALIDA }],
    ["15/12/2026", "abc", { error: TASA_INVALIDA }],
    ["15/12/2026", "", { error: TASA_INVALIDA }],
    ["15/12/2026", "0,00001", { error: TASA_INVALIDA }],
    ["15/12/2026", "2.000.000.000.000", { error: TASA_INVALIDA }],
  ])("%s and %s give %j", (f, t, esperado) => {
    expect(leerDiaYTasa(f, t, AHORA)).toEqual(esperado);
  });
});

describe("importing a pasted list", () => {
  const texto = [
    "Fecha\tTasa", // a heading
    "09/11/2026\t35,90", // new
    "10/11/2026\t36,10", // replaces 36
    "01/12/2026;60", // already so
    "", // blank
    '02/12/2026,"60,50"', // CSV with quotes: new
    "09/11/2026\t35,95", // the same day twice: refused
    "20/12/2026\t99", // future: refused
    "03/12/2026\t0", // rate 0: refused
    "04/12/2026\tabc", // refused
    "cualquier cosa", // refused
    "06/12/2026;1;2", // three columns: refused
    "05/12/2026 61.5", // space-separated: new
  ].join("\r\n");

  it("sorts every line into added, replaced, unchanged or refused with its reason", () => {
    const imp = leerImportacion(texto, HISTORIAL, AHORA);
    expect(imp.nuevas).toEqual([
      { fecha: "2026-11-09", tasa: 35.9 },
      { fecha: "2026-12-02", tasa: 60.5 },
      { fecha: "2026-12-05", tasa: 61.5 },
    ]);
    expect(imp.reemplazos).toEqual([{ fecha: "2026-11-10", tasa: 36.1, antes: 36 }]);
    expect(imp.iguales).toEqual([{ fecha: "2026-12-01", tasa: 60 }]);
    expect(imp.rechazos.map((r) => [r.linea, r.motivo])).toEqual([
      [7, DIA_REPETIDO],
      [8, FECHA_FUTURA],
      [9, TASA_INVALIDA],
      [10, TASA_INVALIDA],
      [11, FECHA_ILEGIBLE],
      [12, expect.stringContaining("No se entiende la línea")],
    ]);
    expect(aplicarImportacion(HISTORIAL, imp).map((e) => `${e.fecha}=${e.tasa}`)).toEqual([
      "2026-11-09=35.9",
      "2026-11-10=36.1",
      "2026-12-01=60",
      "2026-12-02=60.5",
      "2026-12-05=61.5",
      "2026-12-16=92",
    ]);
  });

  it("changes nothing when every line is refused", () => {
    const imp = leerImportacion("abc\n17/12/2026;5", HISTORIAL, AHORA);
    expect(imp.rechazos).toHaveLength(2);
    expect(aplicarImportacion(HISTORIAL, imp)).toBe(HISTORIAL);
  });
});

describe("a rate far from a near day's asks first", () => {
  const h: TasaDia[] = [
    { fecha: "2026-12-10", tasa: 91.3 },
    { fecha: "2026-12-14", tasa: 90 },
  ];
  it.each<[string, string, number, string | null]>([
    ["900 % above the day before", "2026-12-11", 913, "¿Seguro? Es un 900 % más que el día anterior"],
    ["90 % below the day before", "2026-12-11", 9.13, "¿Seguro? Es un 90 % menos que el día anterior"],
    ["two days after an entry", "2026-12-12", 200, "¿Seguro? Es un 119 % más que dos días antes"],
    ["the day before an entry", "2026-12-13", 30, "¿Seguro? Es un 67 % menos que el día siguiente"],
    ["two days before an entry", "2026-12-08", 200, "¿Seguro? Es un 119 % más que dos días después"],
    ["as near to both: the earlier one is named", "2026-12-12", 300, "¿Seguro? Es un 229 % más que dos días antes"],
    ["exactly 50 % above is not questioned", "2026-12-11", 136.95, null],
    ["exactly 50 % below is not questioned", "2026-12-11", 45.65, null],
    ["three days away is never questioned", "2026-12-07", 900, null],
    ["a correction of the day itself is compared with its neighbours only", "2026-12-10", 912, null],
    ["no history, no question", "2026-12-11", 913, null],
  ])("%s", (c, fecha, tasa, pregunta) => {
    expect(tasaDudosa(c.startsWith("no history") ? [] : h, fecha, tasa)).toBe(pregunta);
  });

  it("marks such rows of an import, and only those", () => {
    // Compared with the stored entries only: 12/12 is in line with both, whatever the typo beside it.
    const imp = leerImportacion("11/12/2026;913\n12/12/2026;91\n13/12/2026;9", h, AHORA);
    expect([...imp.dudas.keys()]).toEqual(["2026-12-11", "2026-12-13"]);
    expect(imp.dudas.get("2026-12-13")).toBe("¿Seguro? Es un 90 % menos que el día siguiente");
  });
});

describe("the stored rate of today", () => {
  it.each<[string, unknown, TasaDia[], number, boolean]>([
    ["a usable one as it is", 36.5, HISTORIAL, 36.5, false],
    ["-40: the history's latest", -40, HISTORIAL, 92, true],
    ["0: the history's latest", 0, HISTORIAL, 92, true],
    ["1e308: the history's latest", 1e308, HISTORIAL, 92, true],
    ["a text: the history's latest", "92", HISTORIAL, 92, true],
    ["-40 with no history: the starting one", -40, [], 92.47, true],
  ])("%s", (_c, guardada, historial, tasa, avisa) => {
    const r = tasaGuardada(guardada, historial, 92.47);
    expect(r.tasa).toBe(tasa);
    expect(r.aviso !== null).toBe(avisa);
  });

  it("says which rate it uses", () => {
    expect(tasaGuardada(-40, HISTORIAL, 92.47).aviso).toBe(
      "La tasa BCV guardada no era un número válido; se usa Bs 92,00 (la del 16/12/2026 del historial). Revísala en Ajustes.",
    );
  });
});
