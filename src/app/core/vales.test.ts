import { describe, expect, it } from "vitest";
import { D_SALDOS, type Movimiento, type Vale } from "./catalog";
import { abonarVale, faltaDe, pagosDe, sinPagoDe, totalesVales, type Abono } from "./vales";

const TS = new Date(2027, 0, 2, 10).getTime();
const luis: Vale = { id: 1, tipo: "me_deben", persona: "Luis", monto: 60, cur: "USD", nota: "", dias: 0, ts: TS };
const hermana: Vale = { id: 2, tipo: "debo", persona: "Mi hermana", monto: 1500, cur: "BS", nota: "", dias: 5 };
const datos = (vales: Vale[] = [luis, hermana]) => ({ vales, movs: [] as Movimiento[], saldos: { ...D_SALDOS } });
const abono = (monto: number, cuenta: string | null = null): Abono => ({ monto, ts: TS + 1, fecha: "2 ene", cuenta });

describe("an IOU's payments", () => {
  it.each<[string, number, Abono, (r: ReturnType<typeof datos>) => void]>([
    [
      "a part payment without an account keeps the amount lent and moves no balance",
      1,
      abono(25),
      (r) => {
        expect(r.vales[0]).toEqual({ ...luis, pagos: [{ monto: 25, ts: TS + 1, fecha: "2 ene" }] });
        expect(faltaDe(r.vales[0])).toBe(35);
        expect(r.movs).toEqual([]);
        expect(r.saldos).toEqual(D_SALDOS);
      },
    ],
    [
      "money owed to the household comes into the account as income under Préstamos",
      1,
      abono(25, "zelle"),
      (r) => {
        expect(r.movs).toEqual([
          {
            id: TS + 1,
            tipo: "ingreso",
            cat: "prestamos",
            desc: "Abono de Luis",
            monto: 25,
            cur: "USD",
            cuenta: "zelle",
            fecha: "2 ene",
            ts: TS + 1,
            vale: 1,
          },
        ]);
        expect(r.saldos).toEqual({ ...D_SALDOS, zelle: D_SALDOS.zelle + 25 });
        expect(pagosDe(r.vales[0])).toEqual([{ monto: 25, ts: TS + 1, fecha: "2 ene", cuenta: "zelle", mov: TS + 1 }]);
        expect(faltaDe(r.vales[0])).toBe(35);
      },
    ],
    [
      "money the household owed goes out of a bolívar account as spending",
      2,
      abono(500, "pm"),
      (r) => {
        expect(r.movs.map((m) => [m.tipo, m.cat, m.desc, m.monto, m.cur, m.cuenta])).toEqual([
          ["gasto", "prestamos", "Pago a Mi hermana", 500, "BS", "pm"],
        ]);
        expect(r.saldos.pm).toBe(D_SALDOS.pm - 500);
        expect(faltaDe(r.vales[1])).toBe(1000);
      },
    ],
    [
      "paying what is left settles it: it leaves the list, its money still moves",
      1,
      abono(60, "efectivo"),
      (r) => {
        expect(r.vales.map((v) => v.id)).toEqual([2]);
        expect(r.saldos.efectivo).toBe(D_SALDOS.efectivo + 60);
      },
    ],
  ])("%s", (_c, id, a, comprobar) => {
    const r = abonarVale(datos(), id, a);
    expect(r).not.toBeNull();
    comprobar(r!);
  });

  it.each<[string, Vale[], number, Abono]>([
    ["more than is owed", [luis], 1, abono(60.01, "zelle")],
    [
      "more than is left after earlier payments",
      [{ ...luis, pagos: [{ monto: 40, ts: TS, fecha: "" }] }],
      1,
      abono(21),
    ],
    ["an IOU that is not there", [luis], 9, abono(5)],
    ["nothing", [luis], 1, abono(0, "zelle")],
    ["a negative amount", [luis], 1, abono(-5)],
    ["an amount that is no number", [luis], 1, abono(NaN, "zelle")],
  ])("refuses %s and changes nothing", (_c, vales, id, a) => {
    expect(abonarVale(datos(vales), id, a)).toBeNull();
  });

  it("pays in céntimos: an IOU stored with a drift is settled by the figure shown", () => {
    const r = abonarVale(datos([{ ...luis, monto: 45.35000000000001 }]), 1, abono(45.35));
    expect(r?.vales).toEqual([]);
  });

  it.each<[string, Vale, number]>([
    ["an IOU of an earlier version (no payments) owes its amount", { ...hermana, monto: 750 }, 750],
    [
      "payments are added up in céntimos",
      { ...luis, pagos: [0.1, 0.2].map((monto) => ({ monto, ts: 0, fecha: "" })) },
      59.7,
    ],
    [
      "a stored list with damaged entries counts only the payments",
      { ...luis, pagos: [null, { monto: "10" }, { monto: 10 }, { monto: Infinity }] as unknown as Vale["pagos"] },
      50,
    ],
    ["payments beyond the amount owe nothing, never less", { ...luis, pagos: [{ monto: 80, ts: 0, fecha: "" }] }, 0],
    ["a stored amount that is no number owes 0", { ...luis, monto: "x" as unknown as number }, 0],
  ])("%s", (_c, v, falta) => {
    expect(faltaDe(v)).toBe(falta);
  });

  it("totals what is owed each way in dollars, a bolívar IOU at the rate given", () => {
    const pagado = { ...luis, pagos: [{ monto: 25, ts: 0, fecha: "" }] };
    const carla: Vale = { ...luis, id: 3, persona: "Carla", monto: 10 };
    expect(totalesVales([pagado, hermana, carla], 100)).toEqual({ meDeben: 45, debo: 15 });
    // A rate that is no rate counts the bolívar IOUs as nothing rather than as NaN.
    expect(totalesVales([hermana, null as unknown as Vale], 0)).toEqual({ meDeben: 0, debo: 0 });
  });

  it("a deleted payment movement takes its payment out of the IOU, and only that one", () => {
    const r = abonarVale(datos(), 1, abono(10, "zelle"))!;
    const r2 = abonarVale(r, 1, { ...abono(5), ts: TS + 2 })!;
    const quedan = sinPagoDe(r2.vales, r2.movs[0]);
    expect(pagosDe(quedan[0])).toEqual([{ monto: 5, ts: TS + 2, fecha: "2 ene" }]);
    // A movement that is no payment leaves the IOUs as they are.
    const otro = { ...r2.movs[0], vale: undefined };
    expect(sinPagoDe(r2.vales, otro)).toBe(r2.vales);
  });
});
