import type { Movimiento } from "./catalog";
import { SIN_FECHA, agrupar, balanceBs, balanceUSD, nombreMes } from "./meses";
import { alDolar } from "./tasas";

// Local noon of a day (the tests run in a fixed zone west of UTC).
const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
let id = 0;
function mov(tipo: string, monto: number, cur: string, ts: number | null): Movimiento {
  return {
    id: ++id,
    tipo,
    cat: "comida",
    desc: "x",
    monto,
    cur,
    cuenta: cur === "BS" ? "pm" : "efectivo",
    fecha: "",
    ts,
  };
}

describe("grouping by month", () => {
  const TASA = 40;
  const lista: Movimiento[] = [
    mov("gasto", 400, "BS", dia(2027, 1, 2)), // 0
    mov("ingreso", 100, "USD", dia(2027, 1, 1, 0)), // 1: the first moment of January, local time
    mov("gasto", 10, "USD", dia(2026, 12, 31, 23)), // 2: the last hour of the year
    mov("transferencia", 50, "USD", dia(2026, 12, 15)), // 3: a row, not income nor spending
    mov("ajuste", -5, "USD", dia(2026, 12, 14)), // 4
    mov("ingreso", 800, "BS", dia(2026, 11, 30)), // 5
    mov("gasto", 2, "USD", null), // 6: the example data has no day
    mov("gasto", 3, "USD", dia(2027, 1, 3)), // 7: out of order, as restored data may be
  ];
  const valor = alDolar([], TASA);

  it.each([
    [
      "every movement",
      null,
      [
        ["enero 2027", [0, 1, 7], 100, 13, 0, 400],
        ["diciembre 2026", [2, 3, 4], 0, 10, 0, 0],
        ["noviembre 2026", [5], 20, 0, 800, 0],
        ["Sin fecha", [6], 0, 2, 0, 0],
      ],
    ],
    [
      "a subset keeps its own figures",
      [1, 2, 5],
      [
        ["enero 2027", [1], 100, 0, 0, 0],
        ["diciembre 2026", [2], 0, 10, 0, 0],
        ["noviembre 2026", [5], 20, 0, 800, 0],
      ],
    ],
    ["nothing", [], []],
  ] as const)("%s", (_c, indices, esperado) => {
    const r = agrupar(lista, indices, valor);
    expect(
      r.grupos.map((g) => [
        nombreMes(g.mes),
        g.indices,
        g.totales.ingresoUSD,
        g.totales.gastoUSD,
        g.totales.ingresoBs,
        g.totales.gastoBs,
      ]),
    ).toEqual(esperado);
    expect(r.totales.n).toBe(indices === null ? lista.length : indices.length);
  });

  it("gives the balance in dollars and in bolívares", () => {
    const [enero, , noviembre] = agrupar(lista, null, valor).grupos;
    expect(balanceUSD(enero.totales)).toBe(87);
    expect(balanceBs(enero.totales)).toBe(-400);
    expect(balanceBs(noviembre.totales)).toBe(800);
  });

  it("puts a movement whose stamp is no usable time with the undated ones, and counts no NaN", () => {
    const raros = [
      { ...mov("gasto", NaN, "USD", 8.64e15 + 1) },
      { ...mov("gasto", "x" as unknown as number, "BS", dia(2026, 5, 5)) },
      null as unknown as Movimiento,
    ];
    const r = agrupar(raros, null, valor);
    expect(r.grupos.map((g) => nombreMes(g.mes))).toEqual(["mayo 2026", "Sin fecha"]);
    expect(r.totales).toEqual({ n: 2, ingresoUSD: 0, gastoUSD: 0, ingresoBs: 0, gastoBs: 0 });
    expect(r.grupos[1].mes).toBe(SIN_FECHA);
  });

  // Each new list as App makes it from the one before: its groups are those of its own movements,
  // whatever was worked out for the list before.
  const base = lista.filter((m) => m.ts !== null);
  const nuevo = mov("ingreso", 7, "BS", dia(2026, 12, 20));
  it.each([
    ["one added on top", [nuevo, ...base]],
    ["one removed", base.filter((_, i) => i !== 2)],
    ["one edited in place", base.map((m, i) => (i === 1 ? { ...m, monto: 55 } : m))],
    ["one moved to another month", base.map((m, i) => (i === 3 ? { ...m, ts: dia(2026, 11, 2) } : m))],
    ["one moved to the top", [base[4], ...base.filter((_, i) => i !== 4)]],
    ["two removed side by side", base.filter((_, i) => i !== 1 && i !== 2)],
    ["reversed", [...base].reverse()],
  ])("a new list with %s is grouped as its own movements are", (_c, nueva) => {
    agrupar(base, null, valor);
    const copia = nueva.map((m) => ({ ...m }));
    expect(agrupar(nueva, null, valor)).toEqual(agrupar(copia, null, valor));
  });

  it("values the same list anew at another rate", () => {
    agrupar(lista, null, valor);
    const [enero] = agrupar(lista, null, alDolar([], 80)).grupos;
    expect(enero.totales.gastoUSD).toBe(8);
  });
});
