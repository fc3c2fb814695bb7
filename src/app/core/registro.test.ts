import type { Movimiento, Saldos } from "./catalog";
import { CATALOGO_BASE } from "./catalogo";
import { FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";
import { ajustarEl, despuesDe, diferenciaAl, momentoDelSaldo, registroDe, saldoAl } from "./registro";

// Local noon of a day (the tests run in a fixed zone west of UTC).
const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
const AHORA = dia(2027, 1, 2, 15);
let id = 0;
const m = (tipo: string, monto: number, ts: number | null, extra: Partial<Movimiento> = {}): Movimiento =>
  ({
    id: ++id,
    tipo,
    cat: tipo,
    desc: tipo,
    monto,
    cur: "USD",
    cuenta: "zelle",
    fecha: "",
    ts,
    ...extra,
  }) as Movimiento;
const con = (desc: string, x: Movimiento): Movimiento => ({ ...x, desc });
const salida = (monto: number, ts: number, destino = "efectivo") =>
  m("transferencia", monto, ts, { destino, montoDestino: monto, curDestino: "USD" } as Partial<Movimiento>);
const entrada = (monto: number, ts: number) =>
  m("transferencia", monto, ts, {
    cuenta: "efectivo",
    destino: "zelle",
    montoDestino: monto,
    curDestino: "USD",
  } as Partial<Movimiento>);

/** The register as [movement, what it moved, balance after], newest first, and the balance before it all. */
function filas(movs: Movimiento[], saldo: number, cuenta = "zelle") {
  const r = registroDe(movs, cuenta, saldo, AHORA);
  const out = Array.from(r.indices, (i, j) => [movs[i].desc, r.delta[j] / 100, r.saldo[j] / 100]);
  return { filas: out, antes: r.saldo[r.indices.length] / 100 };
}

describe("an account's register", () => {
  const casos: [string, () => Movimiento[], number, (string | number)[][], number][] = [
    [
      "income and spending, newest first, balance after each from today's",
      () => [
        con("super", m("gasto", 10, dia(2026, 12, 20))),
        con("sueldo", m("ingreso", 100, dia(2026, 12, 15))),
        con("pan", m("gasto", 5, dia(2026, 12, 3))),
      ],
      185,
      [
        ["super", -10, 185],
        ["sueldo", 100, 195],
        ["pan", -5, 95],
      ],
      100,
    ],
    [
      "a transfer out and one in are the account's; another account's movements are not",
      () => [
        con("a efectivo", salida(30, dia(2026, 12, 20))),
        con("de efectivo", m("gasto", 99, dia(2026, 12, 19), { cuenta: "efectivo" })),
        con("desde efectivo", entrada(12.5, dia(2026, 12, 10))),
      ],
      50,
      [
        ["a efectivo", -30, 50],
        ["desde efectivo", 12.5, 80],
      ],
      67.5,
    ],
    [
      "an adjustment moves by its signed difference; a dated opening balance is the oldest row",
      () => [
        con("ajuste", m("ajuste", -2.25, dia(2027, 1, 2))),
        con("gasto", m("gasto", 20, dia(2026, 12, 5))),
        con("apertura", m("ajuste", 300, dia(2026, 12, 1, 0))),
      ],
      277.75,
      [
        ["ajuste", -2.25, 277.75],
        ["gasto", -20, 280],
        ["apertura", 300, 300],
      ],
      0,
    ],
    [
      "a list out of date order (an older version's) is read newest first, equal moments in list order",
      () => [
        con("viejo", m("gasto", 1, dia(2026, 12, 1))),
        con("nuevo 1", m("gasto", 2, dia(2026, 12, 9))),
        con("nuevo 2", m("gasto", 3, dia(2026, 12, 9))),
      ],
      10,
      [
        ["nuevo 1", -2, 10],
        ["nuevo 2", -3, 12],
        ["viejo", -1, 15],
      ],
      16,
    ],
    [
      "undated movements (the example data) stand at the present moment, before any dated one",
      () => [
        con("sin fecha", m("gasto", 4, null)),
        con("después", m("ingreso", 6, AHORA + 1000)),
        con("antes", m("gasto", 1, dia(2026, 12, 9))),
      ],
      20,
      [
        ["después", 6, 20],
        ["sin fecha", -4, 14],
        ["antes", -1, 18],
      ],
      19,
    ],
    [
      "a record without a usable amount is listed and moves nothing; a transfer to itself nets nothing",
      () => [
        con("roto", m("gasto", "x" as unknown as number, dia(2026, 12, 9))),
        con("a sí misma", salida(8, dia(2026, 12, 8), "zelle")),
        con("céntimos", m("ingreso", 0.1, dia(2026, 12, 7))),
      ],
      0.3,
      [
        ["roto", 0, 0.3],
        ["a sí misma", 0, 0.3],
        ["céntimos", 0.1, 0.3],
      ],
      0.2,
    ],
  ];
  it.each(casos)("%s", (_c, lista, saldo, esperado, antes) => {
    const r = filas(lista(), saldo);
    expect(r.filas).toEqual(esperado);
    expect(r.antes).toBeCloseTo(antes, 9);
  });

  it("gives the balance on any moment, a moment's own movements counted", () => {
    const movs = [
      m("gasto", 10, dia(2026, 12, 20)),
      m("ingreso", 100, dia(2026, 12, 15)),
      m("ajuste", 50, dia(2026, 12, 1, 0)),
    ];
    const r = registroDe(movs, "zelle", 140, AHORA);
    expect(
      [dia(2027, 1, 1), dia(2026, 12, 20), dia(2026, 12, 20) - 1, dia(2026, 12, 1, 0), dia(2026, 12, 1, 0) - 1].map(
        (t) => saldoAl(r, t),
      ),
    ).toEqual([140, 140, 150, 50, 0]);
    expect(despuesDe(r, dia(2026, 12, 16))).toBe(1);
    expect(diferenciaAl(r, dia(2026, 12, 16), 149.999)).toBe(0);
  });
});

describe("the moment a typed day stands at", () => {
  const now = new Date(AHORA);
  const casos: [string, string, "inicio" | "cierre", ReturnType<typeof momentoDelSaldo>][] = [
    ["today is the present moment", "02/01/2027", "inicio", { ts: AHORA, hoy: true }],
    ["an opening balance is the day's start", "1/12/2026", "inicio", { ts: dia(2026, 12, 1, 0), hoy: false }],
    ["a statement is the day's last moment", "15/12/26", "cierre", { ts: dia(2026, 12, 16, 0) - 1, hoy: false }],
    ["tomorrow is refused", "03/01/2027", "cierre", { error: FECHA_FUTURA }],
    ["no real day is refused", "31/02/2026", "inicio", { error: FECHA_ILEGIBLE }],
    ["words are refused", "ayer", "inicio", { error: FECHA_ILEGIBLE }],
  ];
  it.each(casos)("%s", (_c, texto, cuando, esperado) => {
    expect(momentoDelSaldo(texto, cuando, now)).toEqual(esperado);
  });
});

describe("a dated adjustment", () => {
  const ajuste = (ts: number, real: number) => ({
    cuenta: "zelle",
    real,
    ts,
    fecha: "1 dic.",
    id: AHORA,
    ahora: AHORA,
  });
  const movs = () => [m("gasto", 10, dia(2026, 12, 20)), m("ingreso", 100, dia(2026, 12, 15))];
  const saldos = { efectivo: 0, zelle: 90, binance: 0, pm: 0, bsBanco: 0 } as Saldos;

  it("sets the balance of its moment and moves today's by the same difference", () => {
    const c = ajustarEl({ movs: movs(), saldos }, CATALOGO_BASE, ajuste(dia(2026, 12, 1, 0), 250.4))!;
    expect(c.movs.map((x) => x.tipo)).toEqual(["gasto", "ingreso", "ajuste"]);
    expect(c.movs[2]).toMatchObject({ monto: 250.4, cur: "USD", cuenta: "zelle", ts: dia(2026, 12, 1, 0), id: AHORA });
    expect(c.saldos.zelle).toBe(340.4);
    const r = registroDe(c.movs, "zelle", c.saldos.zelle, AHORA);
    expect(saldoAl(r, dia(2026, 12, 1, 0))).toBe(250.4);
    expect(saldoAl(r, dia(2026, 12, 1, 0) - 1)).toBe(0);
  });

  const nada: [string, number, number, string][] = [
    ["the balance it already had", dia(2026, 12, 16), 100, "zelle"],
    ["the same to the céntimo", dia(2026, 12, 16), 100.004, "zelle"],
    ["no number", dia(2026, 12, 16), NaN, "zelle"],
    ["an account the catalogue does not hold", dia(2026, 12, 16), 5, "constructor"],
  ];
  it.each(nada)("records nothing for %s", (_c, ts, real, cuenta) => {
    expect(ajustarEl({ movs: movs(), saldos }, CATALOGO_BASE, { ...ajuste(ts, real), cuenta })).toBeNull();
  });
});
