import { aCentimo, centimos, mismoMonto, redondear, sumar } from "./dinero";
import { agregar, ajustar, type Cuentas } from "./movimientos";
import type { Movimiento, Saldos } from "./catalog";

describe("one rounding rule: half away from zero on the decimal value", () => {
  it.each([
    // [figure, places, rounded] — the binary float below each half sits on either side of it.
    [1.005, 2, 1.01],
    [-1.005, 2, -1.01],
    [0.125, 2, 0.13],
    [-0.125, 2, -0.13],
    [2.675, 2, 2.68],
    [1.255, 2, 1.26],
    [0.615, 2, 0.62],
    [8.345, 2, 8.35],
    [152603.575, 2, 152603.58],
    [1324.5 * 92.85 + 29623.75, 2, 152603.58],
    [45.35000000000001, 2, 45.35],
    [120 - 42.35 - 14.1 - 18.2, 2, 45.35],
    [0.1 + 0.2, 2, 0.3],
    [0.004, 2, 0],
    [-0.004, 2, -0],
    [2.5, 0, 3],
    [-2.5, 0, -3],
    [36.51235, 4, 36.5124],
    [1e15 + 0.5, 2, 1e15 + 0.5],
  ])("%s to %i places is %s", (x, d, r) => {
    expect(redondear(x, d)).toBe(r);
  });

  it("leaves what is no finite number as it is", () => {
    expect(redondear(NaN)).toBeNaN();
    expect(redondear(Infinity)).toBe(Infinity);
  });

  it("counts and compares in céntimos", () => {
    expect(centimos(45.35000000000001)).toBe(4535);
    expect(aCentimo(100.10000000000036)).toBe(100.1);
    expect(mismoMonto(45.35000000000001, 45.35)).toBe(true);
    expect(mismoMonto(45.35, 45.36)).toBe(false);
    expect(sumar(0.1, 0.2)).toBe(0.3);
  });
});

describe("balances kept in céntimos", () => {
  const gasto = (id: number, monto: number): Movimiento => ({
    id,
    tipo: "gasto",
    cat: "comida",
    desc: "x",
    monto,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "",
    ts: id,
  });
  const inicio = (efectivo: number): Cuentas => ({
    movs: [],
    saldos: { efectivo, zelle: 0, binance: 0, pm: 0, bsBanco: 0 } as Saldos,
  });
  const tras = (c: Cuentas, montos: number[]) => montos.reduce((a, m, i) => agregar(a, gasto(i + 1, m))!, c);

  it.each<[string, number, number[], number]>([
    ["$120 − 42,35 − 14,10 − 18,20", 120, [42.35, 14.1, 18.2], 45.35],
    ["ten coffees of 0,10", 1, Array(10).fill(0.1), 0],
    ["0,70 − 0,10 − 0,20", 0.7, [0.1, 0.2], 0.4],
    ["an earlier version's drifted balance", 45.35000000000001, [0.35], 45],
  ])("%s leaves a whole number of céntimos, and adjusting to it records nothing", (_c, saldo, montos, queda) => {
    const c = tras(inicio(saldo), montos);
    expect(c.saldos.efectivo).toBe(queda);
    expect(ajustar(c, "efectivo", queda, 99, "hoy")).toBeNull();
  });

  it("adjusting to the balance as shown records nothing, even over an earlier version's noise", () => {
    const c = inicio(45.35000000000001);
    expect(ajustar(c, "efectivo", 45.35, 99, "hoy")).toBeNull();
    const a = ajustar(c, "efectivo", 45.4, 99, "hoy")!;
    expect(a.movs[0].monto).toBe(0.05);
    expect(a.saldos.efectivo).toBe(45.4);
    // A typed figure with more decimals than céntimos is stored to the céntimo.
    expect(ajustar(c, "efectivo", 50.125, 99, "hoy")!.saldos.efectivo).toBe(50.13);
  });
});
