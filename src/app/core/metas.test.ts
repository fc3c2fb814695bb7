import { describe, expect, it } from "vitest";
import { D_METAS, D_SALDOS, type Meta, type Movimiento } from "./catalog";
import { totalesMes } from "./figuras";
import { historialDe, moverMeta, sinMovidaDe, type MovidaMeta } from "./metas";
import { META, efectos } from "./movimientos";

const TS = new Date(2027, 0, 2, 10).getTime();
const telefono = D_METAS[1]; // $80 saved
const datos = (metas: Meta[] = D_METAS) => ({ metas, movs: [] as Movimiento[], saldos: { ...D_SALDOS } });
const movida = (monto: number, cuenta: string | null = null): MovidaMeta => ({ monto, ts: TS, fecha: "2 ene", cuenta });

describe("a goal's deposits and withdrawals", () => {
  it.each<[string, MovidaMeta, number, Partial<typeof D_SALDOS>, Partial<Movimiento>[]]>([
    ["a deposit without an account", movida(12.5), 92.5, {}, []],
    ["a withdrawal without an account", movida(-30), 50, {}, []],
    [
      "a deposit from Zelle takes it out of Zelle",
      movida(40, "zelle"),
      120,
      { zelle: D_SALDOS.zelle - 40 },
      [{ tipo: META, monto: -40, cuenta: "zelle", desc: "A la meta: Teléfono nuevo", meta: 2 }],
    ],
    [
      "a withdrawal into cash puts it back in cash",
      movida(-80, "efectivo"),
      0,
      { efectivo: D_SALDOS.efectivo + 80 },
      [{ tipo: META, monto: 80, cuenta: "efectivo", desc: "De la meta: Teléfono nuevo", meta: 2 }],
    ],
  ])("%s", (_c, a, saved, saldos, movs) => {
    const r = moverMeta(datos(), 2, a)!;
    expect(r.metas[1].saved).toBe(saved);
    expect(r.saldos).toEqual({ ...D_SALDOS, ...saldos });
    expect(r.movs).toEqual(movs.map((m) => expect.objectContaining({ ...m, cur: "USD", ts: TS, id: TS })));
    const entrada = { monto: a.monto, ts: TS, fecha: "2 ene", ...(a.cuenta ? { cuenta: a.cuenta, mov: TS } : {}) };
    expect(r.metas[1].historial).toEqual([entrada]);
    // The others are the very records they were.
    expect(r.metas.filter((_, i) => i !== 1)).toEqual(D_METAS.filter((_, i) => i !== 1));
  });

  it.each<[string, number, MovidaMeta]>([
    ["a withdrawal larger than what is saved", 2, movida(-80.01, "zelle")],
    ["nothing", 2, movida(0)],
    ["less than a céntimo", 2, movida(0.001)],
    ["an amount that is no number", 2, movida(NaN)],
    ["a goal that is not there", 9, movida(5)],
  ])("refuses %s and changes nothing", (_c, id, a) => {
    expect(moverMeta(datos(), id, a)).toBeNull();
  });

  it("a goal of an earlier version (no history) starts one, and a damaged history keeps only its entries", () => {
    expect(historialDe(telefono)).toEqual([]);
    const roto = { ...telefono, historial: [null, { monto: "5" }, { monto: 5, ts: 1, fecha: "" }] } as unknown as Meta;
    expect(historialDe(roto)).toEqual([{ monto: 5, ts: 1, fecha: "" }]);
    const r = moverMeta(datos([roto]), 2, movida(1))!;
    expect(r.metas[0].historial).toHaveLength(2);
  });

  it("its movement is neither income nor spending, and moves only its account", () => {
    const r = moverMeta(datos(), 2, movida(40, "zelle"))!;
    expect(totalesMes(r.movs, 92.47, new Date(TS))).toEqual(totalesMes([], 92.47, new Date(TS)));
    expect(efectos(r.movs[0])).toEqual([["zelle", -40]]);
  });

  it("a deleted goal movement takes its entry out of the history and its money out of the goal", () => {
    const r1 = moverMeta(datos(), 2, movida(40, "zelle"))!;
    const r2 = moverMeta(r1, 2, { ...movida(5), ts: TS + 1 })!;
    const metas = sinMovidaDe(r2.metas, r2.movs[0]);
    expect(metas[1].saved).toBe(85);
    expect(historialDe(metas[1])).toEqual([{ monto: 5, ts: TS + 1, fecha: "2 ene" }]);
    expect(sinMovidaDe(r2.metas, { ...r2.movs[0], meta: null })).toBe(r2.metas);
  });
});
