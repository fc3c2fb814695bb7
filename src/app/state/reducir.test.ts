import { asesorar, saludScore } from "../core/advisor";
import { D_METAS, D_MOVS, D_SALDOS, D_SOBRES, D_VALES, type Movimiento, type Vale } from "../core/catalog";
import { calcSobres, patrimonio, totalesMes } from "../core/figuras";
import { presupuestoEn } from "../core/sobresMes";
import { alDolar } from "../core/tasas";
import { faltaDe } from "../core/vales";
import { reducir, reducirConDeshacer, estadoInicial, type Accion, type Datos, type Estado } from "./reducir";

const semilla = (): Datos => ({
  theme: "dark",
  tasa: 92.47,
  saldos: { ...D_SALDOS },
  movs: D_MOVS.map((m) => ({ ...m })),
  sobres: D_SOBRES.map((s) => ({ ...s })),
  metas: D_METAS.map((m) => ({ ...m })),
  vales: D_VALES.map((v) => ({ ...v })),
  tasas: [],
  cuentas: [],
  categorias: [],
  programados: [],
});

const HOY = new Date(2026, 11, 16, 10).getTime();
/** The moment of a goal's or an IOU's change, as the actions carry it. */
const CUANDO = { ts: HOY, fecha: "16 dic" };
const mov = (extra: Partial<Movimiento>): Movimiento => ({
  id: 500,
  tipo: "gasto",
  cat: "comida",
  desc: "Pan",
  monto: 10,
  cur: "USD",
  cuenta: "efectivo",
  fecha: "16 dic",
  ts: HOY,
  ...extra,
});
const transfer = (
  cuenta: string,
  monto: number,
  destino: string,
  montoDestino: number,
  extra: Partial<Movimiento> = {},
) =>
  mov({
    tipo: "transferencia",
    cat: "transferencia",
    desc: "Cambio",
    cuenta,
    monto,
    cur: cuenta === "pm" || cuenta === "bsBanco" ? "BS" : "USD",
    destino,
    montoDestino,
    curDestino: destino === "pm" || destino === "bsBanco" ? "BS" : "USD",
    ...extra,
  } as Partial<Movimiento>);

describe("movements and balances", () => {
  it.each<[string, Accion[], Partial<Record<keyof typeof D_SALDOS, number>>, (movs: Movimiento[]) => void]>([
    [
      "edit the amount of the seed's Mercado semanal",
      [{ t: "editMov", id: 2, m: { ...D_MOVS[1], monto: 24 } }],
      { efectivo: 138 },
      (movs) => expect(movs[1]).toEqual({ ...D_MOVS[1], monto: 24 }),
    ],
    [
      "edit an expense into an income on another account",
      [{ t: "editMov", id: 2, m: { ...D_MOVS[1], tipo: "ingreso", cat: "extra", cuenta: "zelle", monto: 5 } }],
      { efectivo: 162, zelle: 265 },
      (movs) => expect(movs[1].id).toBe(2),
    ],
    [
      "edit a dollar expense into a bolívar one",
      [{ t: "editMov", id: 2, m: { ...D_MOVS[1], cuenta: "pm", cur: "BS", monto: 3650 } }],
      { efectivo: 162, pm: 250 },
      (movs) => expect(movs[1]).toMatchObject({ id: 2, cur: "BS", cuenta: "pm" }),
    ],
    [
      "edit keeps the id whatever the form sent",
      [{ t: "editMov", id: 3, m: { ...D_MOVS[2], id: 999 } }],
      {},
      (movs) => expect(movs.map((m) => m.id)).toEqual([1, 2, 3, 4, 5, 6, 7, 8]),
    ],
    [
      "delete the seed's Mercado semanal",
      [{ t: "delMov", id: 2 }],
      { efectivo: 162 },
      (movs) => expect(movs.map((m) => m.id)).toEqual([1, 3, 4, 5, 6, 7, 8]),
    ],
    ["delete an income", [{ t: "delMov", id: 1 }], { zelle: 80 }, (movs) => expect(movs).toHaveLength(7)],
    ["delete an unknown id", [{ t: "delMov", id: 77 }], {}, (movs) => expect(movs).toHaveLength(8)],
    [
      "transfer USD→BS",
      [{ t: "addMov", m: transfer("zelle", 20, "pm", 7300) }],
      { zelle: 240, pm: 11200 },
      (movs) => expect(movs[0].tipo).toBe("transferencia"),
    ],
    [
      "transfer BS→USD",
      [{ t: "addMov", m: transfer("bsBanco", 1850, "efectivo", 5) }],
      { bsBanco: 0, efectivo: 125 },
      (movs) => expect(movs).toHaveLength(9),
    ],
    [
      "transfer of one currency",
      [{ t: "addMov", m: transfer("efectivo", 20, "binance", 20) }],
      { efectivo: 100, binance: 105 },
      () => {},
    ],
    [
      "edit a transfer's destination and amounts",
      [
        { t: "addMov", m: transfer("zelle", 20, "pm", 7300) },
        { t: "editMov", id: 500, pos: 0, m: transfer("zelle", 10, "bsBanco", 3700) },
      ],
      { zelle: 250, bsBanco: 5550 },
      (movs) => expect(movs[0]).toMatchObject({ destino: "bsBanco", montoDestino: 3700 }),
    ],
    [
      "delete a transfer",
      [
        { t: "addMov", m: transfer("zelle", 20, "pm", 7300) },
        { t: "delMov", id: 500 },
      ],
      {},
      (movs) => expect(movs).toEqual(D_MOVS),
    ],
    [
      "adjust an account down",
      [{ t: "ajustar", cuenta: "efectivo", real: 100.5, ts: HOY, fecha: "16 dic" }],
      { efectivo: 100.5 },
      (movs) =>
        expect(movs[0]).toEqual({
          id: HOY,
          tipo: "ajuste",
          cat: "ajuste",
          desc: "Ajuste de saldo",
          monto: -19.5,
          cur: "USD",
          cuenta: "efectivo",
          fecha: "16 dic",
          ts: HOY,
        }),
    ],
    [
      "adjust a bolívar account up",
      [{ t: "ajustar", cuenta: "pm", real: 4000.1, ts: HOY, fecha: "16 dic" }],
      { pm: 4000.1 },
      // In whole céntimos: 4000.1 − 3900 in binary is 100.10000000000036.
      (movs) => expect(movs[0]).toMatchObject({ monto: 100.1, cur: "BS" }),
    ],
    [
      "adjust to the same balance records nothing",
      [{ t: "ajustar", cuenta: "pm", real: 3900, ts: HOY, fecha: "16 dic" }],
      {},
      (movs) => expect(movs).toHaveLength(8),
    ],
    [
      "delete an adjustment",
      [
        { t: "ajustar", cuenta: "efectivo", real: 100, ts: HOY, fecha: "x" },
        { t: "delMov", id: HOY },
      ],
      {},
      (movs) => expect(movs).toHaveLength(8),
    ],
  ])("%s", (_caso, acciones, cambios, comprobar) => {
    const d = acciones.reduce(reducir, semilla());
    expect(d.saldos).toEqual({ ...D_SALDOS, ...cambios });
    comprobar(d.movs);
  });

  it("refuses an edit that would overflow a balance, and leaves everything as it was", () => {
    const d = semilla();
    expect(reducir(d, { t: "editMov", id: 1, m: { ...D_MOVS[0], monto: Infinity } })).toBe(d);
    expect(reducir(d, { t: "ajustar", cuenta: "pm", real: NaN, ts: HOY, fecha: "" })).toBe(d);
  });

  it("addresses the row that was clicked when restored data repeats an id", () => {
    const d = {
      ...semilla(),
      movs: [mov({ id: 7, monto: 1 }), mov({ id: 7, monto: 2 })],
      saldos: { ...D_SALDOS, efectivo: 0 },
    };
    const r = reducir(d, { t: "delMov", id: 7, pos: 1 });
    expect(r.movs.map((m) => m.monto)).toEqual([1]);
    expect(r.saldos.efectivo).toBe(2);
  });
});

describe("dated movements", () => {
  const dia = (d: number) => new Date(2026, 11, d, 12).getTime();
  const fechadas = [mov({ id: 10, ts: dia(10) }), ...D_MOVS.slice(0, 2), mov({ id: 5, ts: dia(5) })];

  it.each([
    ["today's goes first", dia(16), [99, 10, 1, 2, 5]],
    ["between two dated ones", dia(7), [10, 1, 2, 99, 5]],
    ["older than every dated one", dia(1), [10, 1, 2, 5, 99]],
    ["the same day goes before", dia(10), [99, 10, 1, 2, 5]],
  ])("%s; undated ones keep their place", (_c, ts, orden) => {
    const d = reducir({ ...semilla(), movs: fechadas }, { t: "addMov", m: mov({ id: 99, ts }) });
    expect(d.movs.map((m) => m.id)).toEqual(orden);
  });

  it("an edit that changes the date moves the row; one that keeps it does not", () => {
    const d0 = { ...semilla(), movs: fechadas };
    expect(reducir(d0, { t: "editMov", id: 10, m: { ...fechadas[0], ts: dia(3) } }).movs.map((m) => m.id)).toEqual([
      1, 2, 5, 10,
    ]);
    expect(reducir(d0, { t: "editMov", id: 5, m: { ...fechadas[3], monto: 1 } }).movs.map((m) => m.id)).toEqual([
      10, 1, 2, 5,
    ]);
  });

  it("an undated seed movement edited without a date stays undated and in every month", () => {
    const d = reducir(semilla(), { t: "editMov", id: 2, m: { ...D_MOVS[1], monto: 50 } });
    expect(d.movs[1]).not.toHaveProperty("ts");
    expect(totalesMes(d.movs, 92.47).gastoMesUSD).toBeCloseTo(93 + 2840 / 92.47, 10);
  });
});

describe("figures leave transfers and adjustments out", () => {
  const figuras = (d: Datos) => {
    const { gastoMesUSD, ingresoMesUSD } = totalesMes(d.movs, d.tasa);
    const sobresCalc = calcSobres(d.sobres, d.movs, d.tasa);
    const { pctBs } = patrimonio(d.saldos, d.tasa);
    const ahorro = ingresoMesUSD > 0 ? ((ingresoMesUSD - gastoMesUSD) / ingresoMesUSD) * 100 : 0;
    const ok = sobresCalc.filter((s) => s.spent <= s.budget).length / sobresCalc.length;
    return {
      gastoMesUSD,
      ingresoMesUSD,
      sobresCalc,
      consejos: asesorar(pctBs, sobresCalc, d.metas, gastoMesUSD, ingresoMesUSD),
      score: saludScore(pctBs, ahorro, (145 / Math.max(100, Math.round(gastoMesUSD * 3))) * 100, ok),
    };
  };

  it.each<[string, Accion]>([
    ["a transfer of one currency", { t: "addMov", m: transfer("efectivo", 50, "zelle", 50) }],
    ["a transfer USD→BS", { t: "addMov", m: transfer("zelle", 20, "pm", 7300) }],
    ["a transfer BS→USD", { t: "addMov", m: transfer("pm", 3650, "efectivo", 10) }],
    ["an adjustment", { t: "ajustar", cuenta: "binance", real: 0, ts: HOY, fecha: "16 dic" }],
  ])("%s: the month, envelopes, score and advice are those of its balances alone", (_c, a) => {
    const d = reducir(semilla(), a);
    expect(d.movs).toHaveLength(9);
    // The same balances without the new row give the same figures: the row itself counts for nothing.
    expect(figuras(d)).toEqual(figuras({ ...d, movs: D_MOVS }));
    expect(totalesMes(d.movs, d.tasa)).toEqual(totalesMes(D_MOVS, d.tasa));
  });

  it("a transfer of one currency changes no figure at all", () => {
    const d = reducir(semilla(), { t: "addMov", m: transfer("efectivo", 50, "zelle", 50) });
    expect(figuras(d)).toEqual(figuras(semilla()));
    expect(patrimonio(d.saldos, d.tasa)).toEqual(patrimonio(D_SALDOS, 92.47));
  });
});

describe("goals and IOUs", () => {
  const ahora = new Date(2026, 11, 16, 10);
  it.each<[string, Accion[], (d: Datos) => void]>([
    [
      "add a goal",
      [{ t: "addMeta", c: { name: "Moto", emoji: "🏍️", target: 900 } }],
      (d) => expect(d.metas[3]).toEqual({ id: 4, name: "Moto", emoji: "🏍️", target: 900, saved: 0 }),
    ],
    [
      "rename the fund; its target stays as stored",
      [{ t: "editMeta", id: 1, c: { name: "Colchón", emoji: "🧯", target: 5 } }],
      (d) => expect(d.metas[0]).toEqual({ ...D_METAS[0], name: "Colchón", emoji: "🧯" }),
    ],
    [
      "change a goal's target",
      [{ t: "editMeta", id: 2, c: { name: "Teléfono", emoji: "📱", target: 300 } }],
      (d) => expect(d.metas[1]).toEqual({ ...D_METAS[1], name: "Teléfono", target: 300 }),
    ],
    ["take money out", [{ t: "retirar", id: 2, v: 30, ...CUANDO }], (d) => expect(d.metas[1].saved).toBe(50)],
    [
      "taking out more than saved changes nothing",
      [{ t: "retirar", id: 3, v: 31, ...CUANDO }],
      (d) => expect(d.metas[2]).toEqual(D_METAS[2]),
    ],
    ["delete a goal", [{ t: "delMeta", id: 2 }], (d) => expect(d.metas.map((m) => m.id)).toEqual([1, 3])],
    ["the fund is never deleted", [{ t: "delMeta", id: 1 }], (d) => expect(d.metas).toEqual(D_METAS)],
    [
      "after a reset a goal can be added",
      [{ t: "reset" }, { t: "addMeta", c: { name: "Moto", emoji: "🏍️", target: 900 } }],
      (d) => expect(d.metas.map((m) => m.id)).toEqual([1, 2]),
    ],
    [
      "add an IOU with its date",
      [
        {
          t: "addVale",
          c: {
            tipo: "debo",
            persona: "Ana",
            monto: 12.5,
            cur: "USD",
            nota: "Taxi",
            ts: new Date(2026, 11, 1, 12).getTime(),
          },
          now: ahora.getTime(),
        },
      ],
      (d) =>
        expect(d.vales[3]).toEqual({
          id: 4,
          tipo: "debo",
          persona: "Ana",
          monto: 12.5,
          cur: "USD",
          nota: "Taxi",
          dias: 15,
          ts: new Date(2026, 11, 1, 12).getTime(),
        }),
    ],
    [
      "edit an undated IOU without a date keeps its dias",
      [
        {
          t: "editVale",
          id: 1,
          c: { tipo: "me_deben", persona: "Luis", monto: 30, cur: "USD", nota: "", ts: null },
          now: ahora.getTime(),
        },
      ],
      (d) =>
        expect(d.vales[0]).toEqual({
          id: 1,
          tipo: "me_deben",
          persona: "Luis",
          monto: 30,
          cur: "USD",
          nota: "",
          dias: 12,
        }),
    ],
    [
      "a partial payment",
      [{ t: "abonarVale", id: 2, v: 750, ...CUANDO }],
      // The amount lent stays; the payment is kept beside it.
      (d) => expect(d.vales[1]).toEqual({ ...D_VALES[1], pagos: [{ monto: 750, ...CUANDO }] }),
    ],
    [
      "a payment of the whole settles it",
      [{ t: "abonarVale", id: 3, v: 10, ...CUANDO }],
      (d) => expect(d.vales.map((v: Vale) => v.id)).toEqual([1, 2]),
    ],
    ["delete an IOU", [{ t: "delVale", id: 1 }], (d) => expect(d.vales.map((v: Vale) => v.id)).toEqual([2, 3])],
  ])("%s", (_c, acciones, comprobar) => {
    const d = acciones.reduce(reducir, semilla());
    comprobar(d);
    if (acciones[0].t !== "reset") expect(d.saldos).toEqual(D_SALDOS);
  });
});

describe("the rate a movement records", () => {
  const dia = (d: number) => new Date(2026, 11, d, 12).getTime();
  const conHistorial = (): Datos => ({
    ...semilla(),
    tasa: 92,
    tasas: [
      { fecha: "2026-12-01", tasa: 36 },
      { fecha: "2026-12-10", tasa: 60 },
    ],
  });
  const bs = (extra: Partial<Movimiento>) => mov({ id: 77, cur: "BS", cuenta: "pm", monto: 3600, ...extra });

  // Only what the person decided is stored; the day's rate is looked up whenever it is needed.
  it.each<[string, Movimiento, Partial<Movimiento> | null]>([
    ["a Bs movement stores no copy of its day's rate", bs({ ts: dia(5) }), null],
    ["nor does an undated one", bs({ ts: undefined }), null],
    [
      "a rate typed on it is stored with its flag",
      bs({ ts: dia(5), tasa: 40, tasaPropia: true }),
      { tasa: 40, tasaPropia: true },
    ],
    ["an unusable typed rate is dropped", bs({ ts: dia(5), tasa: 1e308, tasaPropia: true }), null],
    ["an unflagged rate handed in is no rate of its own", bs({ ts: dia(5), tasa: 50 }), null],
    ["a dollar movement records none", mov({ ts: dia(5) }), null],
    [
      "a transfer between currencies keeps its operation's rate",
      transfer("zelle", 10, "pm", 400, { tasa: 40 }),
      { tasa: 40 },
    ],
    ["a Bs transfer: none", transfer("pm", 100, "bsBanco", 100, { ts: dia(11) }), null],
  ])("%s", (_c, m, guardado) => {
    const d = reducir(conHistorial(), { t: "addMov", m });
    const { tasa, tasaPropia } = d.movs[0];
    expect({ tasa, tasaPropia }).toEqual({ tasa: guardado?.tasa, tasaPropia: guardado?.tasaPropia });
  });

  it("a corrected movement keeps an earlier version's copy only while it keeps its day", () => {
    const d0 = { ...conHistorial(), movs: [bs({ ts: dia(5), tasa: 30 })] };
    expect(reducir(d0, { t: "editMov", id: 77, m: bs({ ts: dia(5), desc: "Otro" }) }).movs[0].tasa).toBe(30);
    expect(reducir(d0, { t: "editMov", id: 77, m: bs({ ts: dia(11) }) }).movs[0].tasa).toBeUndefined();
    // A rate of its own is taken off when the person empties the field.
    const d1 = reducir(d0, { t: "editMov", id: 77, m: bs({ ts: dia(5), tasa: 45, tasaPropia: true }) });
    expect(d1.movs[0]).toMatchObject({ tasa: 45, tasaPropia: true });
    expect(reducir(d1, { t: "editMov", id: 77, m: bs({ ts: dia(5) }) }).movs[0].tasa).toBeUndefined();
  });
});

describe("the dollars of a bolívar movement", () => {
  const AHORA = new Date(HOY);
  const dia = (y: number, m: number, d: number) => new Date(y, m - 1, d, 12).getTime();
  const bs = (extra: Partial<Movimiento>) =>
    mov({ id: 77, cur: "BS", cuenta: "pm", monto: 3600, ts: dia(2026, 12, 5), ...extra });
  const conHistorial = (movs: Movimiento[]): Datos => ({
    ...semilla(),
    movs,
    tasa: 92,
    tasas: [
      { fecha: "2026-12-01", tasa: 36 },
      { fecha: "2026-12-16", tasa: 92 },
    ],
  });
  // The earlier version: a rate of 92,47 and no history at all.
  const anterior = (movs: Movimiento[]): Datos => ({ ...semilla(), movs, tasa: 92.47, tasas: [] });
  const hoy = "2026-12-16";
  const enDolares = (d: Datos, id = 77) => {
    const m = d.movs.find((x) => x.id === id)!;
    return alDolar(d.tasas, d.tasa, AHORA)(m);
  };

  it.each<[string, Datos, Accion[], number]>([
    [
      "a rate typed on it, whatever the history says",
      conHistorial([bs({ tasa: 40, tasaPropia: true })]),
      [{ t: "tasaDia", fecha: "2026-12-01", tasa: 50, hoy }],
      90,
    ],
    [
      "the history's rate after a correction",
      conHistorial([]),
      [
        { t: "addMov", m: bs({}) },
        { t: "tasaDia", fecha: "2026-12-01", tasa: 40, hoy },
      ],
      90,
    ],
    [
      "an earlier day added before it revalues it",
      conHistorial([bs({})]),
      [{ t: "tasaDia", fecha: "2026-12-04", tasa: 45, hoy }],
      80,
    ],
    [
      "an earlier version's copy follows a correction of its day",
      conHistorial([bs({ tasa: 36 })]),
      [{ t: "tasaDia", fecha: "2026-12-01", tasa: 40, hoy }],
      90,
    ],
    [
      "an earlier version's copy stands where the history does not reach",
      conHistorial([bs({ ts: dia(2026, 11, 20), tasa: 30 })]),
      [{ t: "tasaDia", fecha: "2026-12-01", tasa: 40, hoy }],
      120,
    ],
    [
      "today's rate after an earlier day is typed into data of the earlier version",
      anterior([]),
      [
        { t: "tasaDia", fecha: "2024-12-15", tasa: 36, hoy },
        { t: "addMov", m: bs({ monto: 920, ts: HOY }) },
      ],
      920 / 92.47,
    ],
    [
      "today's rate after today's entry is deleted",
      conHistorial([]),
      [
        { t: "quitarTasaDia", fecha: hoy, hoy },
        { t: "addMov", m: bs({ monto: 920, ts: HOY }) },
      ],
      10,
    ],
    [
      "a transfer's rate untouched by corrections",
      conHistorial([transfer("zelle", 10, "pm", 400, { id: 77, tasa: 40, ts: dia(2026, 12, 5) })]),
      [{ t: "tasaDia", fecha: "2026-12-01", tasa: 50, hoy }],
      10,
    ],
    [
      "a typo corrected: 913 for 9/12 becomes 91,30",
      { ...semilla(), tasa: 92.85, tasas: [{ fecha: "2026-12-08", tasa: 91.2 }] },
      [
        { t: "tasaDia", fecha: "2026-12-09", tasa: 913, hoy },
        { t: "addMov", m: bs({ monto: 1000, ts: dia(2026, 12, 9) }) },
        { t: "tasaDia", fecha: "2026-12-09", tasa: 91.3, hoy },
      ],
      1000 / 91.3,
    ],
  ])("%s", (_c, d0, acciones, usd) => {
    const d = acciones.reduce(reducir, d0);
    expect(enDolares(d)).toBeCloseTo(usd, 10);
  });

  it.each<[string, Datos]>([
    [
      "data of the earlier version, an earlier day typed",
      reducir(anterior([]), { t: "tasaDia", fecha: "2024-12-15", tasa: 36, hoy }),
    ],
    ["today's entry deleted", reducir(conHistorial([]), { t: "quitarTasaDia", fecha: hoy, hoy })],
  ])("an expense of today keeps today's rate tomorrow too (%s)", (_c, d0) => {
    const d = reducir(d0, { t: "addMov", m: bs({ monto: 920, ts: HOY }), hoy });
    expect(d.tasas[d.tasas.length - 1]).toEqual({ fecha: hoy, tasa: d0.tasa });
    const manana = new Date(2026, 11, 17, 9);
    expect(alDolar(d.tasas, d.tasa, manana)(d.movs[0])).toBe(920 / d0.tasa);
    // A movement of another day, or in dollars, leaves the history alone.
    expect(reducir(d0, { t: "addMov", m: bs({ ts: dia(2026, 12, 5) }), hoy }).tasas).toBe(d0.tasas);
    expect(reducir(d0, { t: "addMov", m: mov({}), hoy }).tasas).toBe(d0.tasas);
  });

  it("says how many movements a day's rate revalues, and one undo takes it back", () => {
    const d0 = conHistorial([
      bs({ id: 1 }),
      bs({ id: 2, ts: dia(2026, 12, 9) }),
      bs({ id: 3, tasa: 40, tasaPropia: true }),
      bs({ id: 4, ts: dia(2026, 11, 20) }),
      mov({ id: 5, ts: dia(2026, 12, 5) }),
    ]);
    const e0 = estadoInicial(d0);
    const e1 = reducirConDeshacer(e0, { t: "tasaDia", fecha: "2026-12-01", tasa: 40, hoy });
    expect(e1.undo?.texto).toBe("Tasa del día guardada · Cambia el valor en $ de 2 movimientos");
    const e2 = reducirConDeshacer(e1, { t: "deshacer" });
    expect(e2.d.tasas).toBe(d0.tasas);
    expect(enDolares(e2.d, 1)).toBe(100);
    const e3 = reducirConDeshacer(e0, { t: "quitarTasaDia", fecha: "2026-12-01", hoy });
    expect(e3.undo?.texto).toBe("Tasa del día eliminada · Cambia el valor en $ de 2 movimientos");
    const e4 = reducirConDeshacer(e0, { t: "tasaDia", fecha: "2026-11-01", tasa: 30, hoy });
    expect(e4.undo?.texto).toBe("Tasa del día guardada · Cambia el valor en $ de 1 movimiento");
    const e5 = reducirConDeshacer(e0, { t: "tasaDia", fecha: "2026-12-12", tasa: 70, hoy });
    expect(e5.undo?.texto).toBe("Tasa del día guardada · Ningún movimiento cambia de valor en $");
  });
});

describe("an import of movements", () => {
  const dia = (d: number) => new Date(2026, 11, d, 12).getTime();
  const fila = (extra: Partial<Movimiento>): Omit<Movimiento, "id"> => {
    const { id: _id, ...r } = mov(extra);
    return r;
  };
  const datos = (): Datos => ({ ...semilla(), movs: [], tasa: 92, tasas: [{ fecha: "2026-12-01", tasa: 36 }] });

  it("adds every row as one change, Bs rows following the history unless the file gave a rate of their own; one undo takes all back", () => {
    const e0 = estadoInicial(datos());
    const filas = [
      fila({ desc: "Mercado", cur: "BS", cuenta: "pm", monto: 3600, ts: dia(5) }),
      fila({ desc: "Pasaje", cur: "BS", cuenta: "pm", monto: 100, ts: dia(6), tasa: 40 }),
      fila({ desc: "Copia", cur: "BS", cuenta: "pm", monto: 0.005, ts: dia(7), tasa: 38, tasaPropia: false }),
      fila({ desc: "Quincena", tipo: "ingreso", cat: "sueldo", monto: 200, ts: dia(1) }),
    ];
    const e1 = reducirConDeshacer(e0, { t: "importarMovs", movs: filas, now: HOY });
    // The file's rate is the operation's own unless the row says it is a copy of the day's.
    expect(e1.d.movs.map((m) => [m.desc, m.monto, m.tasa, m.tasaPropia])).toEqual([
      ["Copia", 0.01, 38, undefined],
      ["Pasaje", 100, 40, true],
      ["Mercado", 3600, undefined, undefined],
      ["Quincena", 200, undefined, undefined],
    ]);
    expect(e1.d.saldos).toEqual({ ...e0.d.saldos, pm: 199.99, efectivo: e0.d.saldos.efectivo + 200 });
    expect(e1.undo?.texto).toBe("Movimientos importados");
    const e2 = reducirConDeshacer(e1, { t: "deshacer" });
    expect(e2.d.movs).toBe(e0.d.movs);
    expect(e2.d.saldos).toBe(e0.d.saldos);
  });

  it("changes nothing when a balance would overflow", () => {
    const d = datos();
    const filas = [fila({ monto: Number.MAX_VALUE }), fila({ monto: Number.MAX_VALUE })];
    expect(reducir(d, { t: "importarMovs", movs: filas, now: HOY })).toBe(d);
  });
});

describe("the rate history", () => {
  const d0 = (): Datos => ({ ...semilla(), tasa: 92, tasas: [{ fecha: "2026-12-16", tasa: 92 }] });
  it.each<[string, Accion, Datos["tasas"] | null, number]>([
    [
      "setting today's rate replaces today's entry",
      { t: "setTasa", x: 95, hoy: "2026-12-16" },
      [{ fecha: "2026-12-16", tasa: 95 }],
      95,
    ],
    [
      "setting it on a new day adds that day",
      { t: "setTasa", x: 95, hoy: "2026-12-17" },
      [
        { fecha: "2026-12-16", tasa: 92 },
        { fecha: "2026-12-17", tasa: 95 },
      ],
      95,
    ],
    [
      "an earlier day typed leaves today's rate",
      { t: "tasaDia", fecha: "2026-12-01", tasa: 36, hoy: "2026-12-16" },
      [
        { fecha: "2026-12-01", tasa: 36 },
        { fecha: "2026-12-16", tasa: 92 },
      ],
      92,
    ],
    [
      "today's typed moves today's rate",
      { t: "tasaDia", fecha: "2026-12-16", tasa: 90, hoy: "2026-12-16" },
      [{ fecha: "2026-12-16", tasa: 90 }],
      90,
    ],
    ["a future day changes nothing", { t: "tasaDia", fecha: "2026-12-17", tasa: 90, hoy: "2026-12-16" }, null, 92],
    ["a rate of 0 changes nothing", { t: "tasaDia", fecha: "2026-12-01", tasa: 0, hoy: "2026-12-16" }, null, 92],
    ["deleting today's keeps today's rate", { t: "quitarTasaDia", fecha: "2026-12-16" }, [], 92],
    ["deleting a day not there changes nothing", { t: "quitarTasaDia", fecha: "2026-12-02" }, null, 92],
  ])("%s", (_c, a, tasas, tasa) => {
    const antes = d0();
    const d = reducir(antes, a);
    if (tasas === null) expect(d).toBe(antes);
    else expect(d.tasas).toEqual(tasas);
    expect(d.tasa).toBe(tasa);
  });
});

describe("the message of a movement that overdraws an account", () => {
  it.each([
    [
      "an expense beyond cash ($120)",
      { t: "addMov", m: mov({ monto: 495.5 }) },
      "Movimiento anotado \u00B7 Efectivo $ queda en \u2212$375,50",
    ],
    ["an expense within it", { t: "addMov", m: mov({ monto: 20 }) }, "Movimiento anotado"],
    [
      "a correction beyond it",
      { t: "editMov", id: 2, m: { ...D_MOVS[1], monto: 500 } },
      "Movimiento corregido \u00B7 Efectivo $ queda en \u2212$338,00",
    ],
    [
      "a balance adjusted below zero is what the person typed",
      { t: "ajustar", cuenta: "efectivo", real: -5, ts: HOY, fecha: "x" },
      "Saldo ajustado",
    ],
  ] as [string, Accion, string][])("%s", (_, a, texto) => {
    expect(reducirConDeshacer(estadoInicial(semilla()), a).undo?.texto).toBe(texto);
  });
});

describe("an envelope for a category that has none", () => {
  const d0 = semilla();
  it.each([
    ["a catalogue category without one is added at the end, empty", "salud", [...D_SOBRES.map((s) => s.id), "salud"]],
    ["one that has an envelope already changes nothing", "comida", D_SOBRES.map((s) => s.id)],
    ["a key outside the catalogue changes nothing", "constructor", D_SOBRES.map((s) => s.id)],
  ])("%s", (_, id, ids) => {
    const d = reducir(d0, { t: "crearSobre", id });
    expect(d.sobres.map((s) => s.id)).toEqual(ids);
    if (ids.length > D_SOBRES.length) expect(d.sobres[d.sobres.length - 1]).toEqual({ id, budget: 0 });
    else expect(d).toBe(d0);
  });
});

const DIC = { y: 2026, m: 11 };

describe("an envelope's budget and carry, set in a month", () => {
  const d0 = semilla();
  it.each<[string, Accion, Record<string, unknown> | null]>([
    [
      "a budget applies from the month on, the stored one stays for the months before",
      { t: "setSobre", id: "comida", b: 150.004, mes: DIC },
      { id: "comida", budget: 120, desde: { "2026-12": 150 } },
    ],
    [
      "a category without an envelope gets one, empty before the month",
      { t: "setSobre", id: "salud", b: 30, mes: DIC },
      { id: "salud", budget: 0, desde: { "2026-12": 30 } },
    ],
    [
      "marking the debt starts carrying from the month, at the budget in force",
      { t: "arrastrarDeuda", id: "comida", si: true, mes: DIC },
      { id: "comida", budget: 120, arrastraDeuda: true, desde: { "2026-12": 120 } },
    ],
    ["the budget already in force changes nothing", { t: "setSobre", id: "comida", b: 120, mes: DIC }, null],
    ["a budget of 0 for a category without one changes nothing", { t: "setSobre", id: "salud", b: 0, mes: DIC }, null],
    ["a budget that is no number changes nothing", { t: "setSobre", id: "comida", b: NaN, mes: DIC }, null],
    ["a month that is no month changes nothing", { t: "setSobre", id: "comida", b: 9, mes: { y: 2026, m: 12 } }, null],
    ["an empty id changes nothing", { t: "arrastrarDeuda", id: "", si: true, mes: DIC }, null],
  ])("%s", (_, a, esperado) => {
    const d = reducir(d0, a);
    if (esperado === null) return expect(d).toBe(d0);
    expect(d.sobres.find((s) => s.id === esperado.id)).toEqual(esperado);
    // The other envelopes are the very records they were.
    for (const s of d0.sobres) if (s.id !== esperado.id) expect(d.sobres).toContain(s);
  });
});

describe("undo", () => {
  const hacer = (e: Estado, ...as: Accion[]) => as.reduce(reducirConDeshacer, e);
  const ACCIONES: [string, Accion][] = [
    ["a new movement", { t: "addMov", m: mov({}) }],
    ["an edit", { t: "editMov", id: 2, m: { ...D_MOVS[1], monto: 24 } }],
    ["a delete", { t: "delMov", id: 2 }],
    ["a transfer", { t: "addMov", m: transfer("zelle", 20, "pm", 7300) }],
    ["an adjustment", { t: "ajustar", cuenta: "efectivo", real: 1, ts: HOY, fecha: "x" }],
    ["a budget", { t: "setSobre", id: "comida", b: 10 }],
    ["a new envelope", { t: "crearSobre", id: "salud" }],
    ["a month's budget", { t: "setSobre", id: "comida", b: 10, mes: { y: 2026, m: 11 } }],
    ["a budget for a category without an envelope", { t: "setSobre", id: "salud", b: 10, mes: { y: 2026, m: 11 } }],
    ["carrying an envelope's debt", { t: "arrastrarDeuda", id: "comida", si: true, mes: { y: 2026, m: 11 } }],
    ["a top-up", { t: "abonar", id: 2, v: 5, ...CUANDO }],
    ["a withdrawal", { t: "retirar", id: 2, v: 5, ...CUANDO }],
    ["a new goal", { t: "addMeta", c: { name: "x", emoji: "x", target: 1 } }],
    ["a goal edit", { t: "editMeta", id: 2, c: { name: "x", emoji: "x", target: 1 } }],
    ["a goal delete", { t: "delMeta", id: 2 }],
    ["a settle", { t: "saldar", id: 1 }],
    [
      "a new IOU",
      { t: "addVale", c: { tipo: "debo", persona: "x", monto: 1, cur: "BS", nota: "", ts: null }, now: HOY },
    ],
    [
      "an IOU edit",
      { t: "editVale", id: 1, c: { tipo: "debo", persona: "x", monto: 1, cur: "BS", nota: "", ts: HOY }, now: HOY },
    ],
    ["an IOU payment", { t: "abonarVale", id: 1, v: 5, ...CUANDO }],
    ["an IOU delete", { t: "delVale", id: 2 }],
    ["a rate", { t: "setTasa", x: 40, hoy: "2026-12-16" }],
    ["an import of movements", { t: "importarMovs", movs: [mov({})], now: HOY }],
    ["a day's rate", { t: "tasaDia", fecha: "2026-12-01", tasa: 40, hoy: "2026-12-16" }],
    [
      "an import of rates",
      {
        t: "importarTasas",
        nuevas: [{ fecha: "2026-12-01", tasa: 40 }],
        reemplazos: [{ fecha: "2026-12-16", tasa: 41 }],
        hoy: "2026-12-16",
      },
    ],
    ["a reset", { t: "reset" }],
  ];

  it.each(ACCIONES)("of %s gives back the data exactly as before", (_c, a) => {
    const e0 = estadoInicial(semilla());
    const e1 = hacer(e0, a);
    expect(e1.d).not.toEqual(e0.d);
    expect(e1.undo?.texto).toEqual(expect.any(String));
    const e2 = hacer(e1, { t: "toggleTheme" });
    expect(e2.undo).toBe(e1.undo); // the theme is no change of data and keeps the message
    const e3 = reducirConDeshacer(e2, { t: "deshacer" });
    // Each slice is the very value it was, so only the changed ones are written again.
    for (const k of ["tasa", "saldos", "movs", "sobres", "metas", "vales"] as const) expect(e3.d[k]).toBe(e0.d[k]);
    expect(e3.d.theme).toBe("light");
    expect(e3.undo).toBeNull();
    expect(reducirConDeshacer(e3, { t: "deshacer" })).toBe(e3);
  });

  it("undoes only the last change, and a timed-out message forgets only itself", () => {
    const e1 = hacer(estadoInicial(semilla()), { t: "abonar", id: 2, v: 5, ...CUANDO });
    const e2 = hacer(e1, { t: "abonar", id: 2, v: 7, ...CUANDO });
    expect(reducirConDeshacer(e2, { t: "olvidar", n: e1.undo!.n })).toBe(e2);
    expect(reducirConDeshacer(e2, { t: "deshacer" }).d.metas[1].saved).toBe(85);
    expect(reducirConDeshacer(e2, { t: "olvidar", n: e2.undo!.n }).undo).toBeNull();
  });

  it.each<[string, (x: number, edicion?: number) => Accion, (d: Datos) => number, number]>([
    ["a budget", (b, edicion) => ({ t: "setSobre", id: "comida", b, edicion }), (d) => d.sobres[0].budget, 120],
    [
      "a month's budget",
      (b, edicion) => ({ t: "setSobre", id: "comida", b, edicion, mes: DIC }),
      (d) => presupuestoEn(d.sobres[0], DIC),
      120,
    ],
    ["the rate", (x, edicion) => ({ t: "setTasa", x, edicion }), (d) => d.tasa, 92.47],
  ])(
    "of %s typed in one edit with pauses goes back to before the edit; the next edit is its own step",
    (_c, a, valor, antes) => {
      const e1 = hacer(estadoInicial(semilla()), a(3, 1), a(36, 1), a(36.5, 1));
      expect(valor(e1.d)).toBe(36.5);
      expect(valor(reducirConDeshacer(e1, { t: "deshacer" }).d)).toBe(antes);
      const e2 = hacer(e1, a(7, 2));
      expect(valor(reducirConDeshacer(e2, { t: "deshacer" }).d)).toBe(36.5);
      // A change in between ends the edit: its undo goes back only to that change.
      const e3 = hacer(e1, { t: "abonar", id: 2, v: 5, ...CUANDO }, a(8, 1));
      expect(valor(reducirConDeshacer(e3, { t: "deshacer" }).d)).toBe(36.5);
    },
  );

  it("a refused change leaves the last message in place", () => {
    const e1 = hacer(estadoInicial(semilla()), { t: "abonar", id: 2, v: 5, ...CUANDO });
    expect(hacer(e1, { t: "setTasa", x: 92.47 }, { t: "editMov", id: 1, m: { ...D_MOVS[0], monto: Infinity } })).toBe(
      e1,
    );
  });
});

describe("money kept in whole céntimos by every action", () => {
  const AHORA = HOY;
  it.each<[string, Accion[], (d: Datos) => unknown, unknown]>([
    [
      "120 − 42,35 − 14,10 − 18,20 leaves 45,35, and adjusting to it records nothing",
      [
        { t: "ajustar", cuenta: "efectivo", real: 120, ts: AHORA - 4, fecha: "" },
        ...[42.35, 14.1, 18.2].map((monto, i): Accion => ({ t: "addMov", m: mov({ id: 600 + i, monto }) })),
        { t: "ajustar", cuenta: "efectivo", real: 45.35, ts: AHORA, fecha: "" },
      ],
      // The example data starts with $120 in cash: neither adjustment records anything.
      (d) => [d.saldos.efectivo, d.movs.filter((m) => m.tipo === "ajuste").length],
      [45.35, 0],
    ],
    [
      "an amount typed with a third decimal",
      [{ t: "addMov", m: mov({ monto: 12.345 }) }],
      (d) => [d.movs[0].monto, d.saldos.efectivo],
      [12.35, 107.65],
    ],
    [
      "three goal deposits of 0,10",
      [1, 2, 3].map((): Accion => ({ t: "abonar", id: 2, v: 0.1, ...CUANDO })),
      (d) => d.metas[1].saved,
      80.3,
    ],
    [
      "a withdrawal from a goal",
      [
        { t: "abonar", id: 2, v: 0.3, ...CUANDO },
        { t: "retirar", id: 2, v: 0.1, ...CUANDO },
      ],
      (d) => d.metas[1].saved,
      80.2,
    ],
    ["an envelope's budget", [{ t: "setSobre", id: "comida", b: 12.345 }], (d) => d.sobres[0].budget, 12.35],
    [
      "a part payment of an IOU",
      [
        { t: "abonarVale", id: 1, v: 0.3, ...CUANDO },
        { t: "abonarVale", id: 1, v: 0.1, ...CUANDO },
      ],
      (d) => [d.vales[0].monto, faltaDe(d.vales[0])],
      [D_VALES[0].monto, 24.6],
    ],
    [
      "an earlier version's drifted balance, moved once",
      [{ t: "addMov", m: mov({ monto: 0.35 }) }],
      (d) => d.saldos.efectivo,
      45,
    ],
  ])("%s", (_c, acciones, leer, esperado) => {
    const d0 = _c.startsWith("an earlier version")
      ? { ...semilla(), saldos: { ...D_SALDOS, efectivo: 45.35000000000001 } }
      : semilla();
    expect(leer(acciones.reduce(reducir, d0))).toEqual(esperado);
  });

  it("adjusting to the balance as shown records nothing and leaves no undo step", () => {
    const e0 = estadoInicial({ ...semilla(), saldos: { ...D_SALDOS, efectivo: 45.35000000000001 } });
    const e1 = reducirConDeshacer(e0, { t: "ajustar", cuenta: "efectivo", real: 45.35, ts: HOY, fecha: "" });
    expect(e1).toBe(e0);
  });
});

describe("a movement priced in dollars", () => {
  const hoy = "2026-12-16";
  const condominio = mov({
    desc: "Condominio",
    cat: "servicios",
    monto: 3903.75,
    cur: "BS",
    cuenta: "pm",
    ts: new Date(2026, 11, 10, 12).getTime(),
    tasa: 86.75,
    tasaPropia: true,
    precioUSD: 45,
  });
  const conHistorial = (): Datos => ({ ...semilla(), tasas: [{ fecha: "2026-12-10", tasa: 86.75 }] });

  it("a later correction of its day's rate changes neither the Bs paid nor the price", () => {
    let d = reducir(conHistorial(), { t: "addMov", m: condominio, hoy });
    const saldo = d.saldos.pm;
    d = reducir(d, { t: "tasaDia", fecha: "2026-12-10", tasa: 95, hoy });
    const guardado = d.movs.find((m) => m.id === condominio.id)!;
    expect(guardado).toMatchObject({ monto: 3903.75, tasa: 86.75, tasaPropia: true, precioUSD: 45 });
    expect(d.saldos.pm).toBe(saldo);
    expect(alDolar(d.tasas, d.tasa)(guardado)).toBe(45);
  });

  it.each([
    ["kept to the céntimo", {}, 45],
    ["rounded once to the céntimo", { precioUSD: 45.004 }, 45],
    ["without its own rate it is no price", { tasaPropia: false }, undefined],
    ["a dollar movement has none", { cur: "USD", cuenta: "efectivo", monto: 45 }, undefined],
    ["nor does a price of 0", { precioUSD: 0 }, undefined],
  ] as [string, Partial<Movimiento>, number | undefined][])("%s", (_c, cambio, precio) => {
    const d = reducir(conHistorial(), { t: "addMov", m: { ...condominio, ...cambio }, hoy });
    expect(d.movs.find((m) => m.id === condominio.id)!.precioUSD).toBe(precio);
  });
});

describe("IOU payments and goal movements that move an account's money", () => {
  const hacer = (e: Estado, ...as: Accion[]) => as.reduce(reducirConDeshacer, e);
  const prestamo: Accion = {
    t: "addVale",
    c: { tipo: "me_deben", persona: "Luis", monto: 60, cur: "USD", nota: "", ts: HOY },
    now: HOY,
  };
  const conPrestamo = () => hacer(estadoInicial({ ...semilla(), vales: [] }), prestamo);

  it.each<[string, Accion, (d: Datos) => unknown, unknown]>([
    [
      "a payment into Zelle",
      { t: "abonarVale", id: 1, v: 25, cuenta: "zelle", ...CUANDO },
      (d) => [faltaDe(d.vales[0]), d.saldos.zelle, d.movs[0].cat],
      [35, D_SALDOS.zelle + 25, "prestamos"],
    ],
    [
      "a goal deposit from cash",
      { t: "abonar", id: 2, v: 20, cuenta: "efectivo", ...CUANDO },
      (d) => [d.metas[1].saved, d.saldos.efectivo, d.movs[0].tipo],
      [100, D_SALDOS.efectivo - 20, "meta"],
    ],
    [
      "a goal withdrawal into Binance",
      { t: "retirar", id: 2, v: 30, cuenta: "binance", ...CUANDO },
      (d) => [d.metas[1].saved, d.saldos.binance, d.movs[0].monto],
      [50, D_SALDOS.binance + 30, 30],
    ],
  ])("%s is one change: one Deshacer takes back its movement and the balance", (_c, a, leer, esperado) => {
    const e0 = conPrestamo();
    const e1 = hacer(e0, a);
    expect(leer(e1.d)).toEqual(esperado);
    expect(e1.d.movs).toHaveLength(D_MOVS.length + 1);
    const e2 = reducirConDeshacer(e1, { t: "deshacer" });
    for (const k of ["saldos", "movs", "metas", "vales"] as const) expect(e2.d[k]).toBe(e0.d[k]);
  });

  it.each<[string, Accion]>([
    ["a payment larger than what is owed", { t: "abonarVale", id: 1, v: 60.5, cuenta: "zelle", ...CUANDO }],
    ["a withdrawal larger than what is saved", { t: "retirar", id: 2, v: 80.01, cuenta: "zelle", ...CUANDO }],
  ])("%s changes nothing and keeps the last message", (_c, a) => {
    const e0 = conPrestamo();
    expect(hacer(e0, a)).toBe(e0);
  });

  it("a payment that overdraws the account is recorded, and the message says so", () => {
    const e0 = hacer(estadoInicial({ ...semilla(), saldos: { ...D_SALDOS, pm: 100 } }));
    const e1 = hacer(e0, { t: "abonarVale", id: 2, v: 750, cuenta: "pm", ...CUANDO });
    expect(e1.d.saldos.pm).toBe(-650);
    expect(e1.undo?.texto).toBe("Abono al vale · Pago Móvil queda en \u2212Bs 650,00");
  });

  it.each<[string, Accion, (d: Datos) => unknown, unknown]>([
    [
      "an IOU payment's movement deleted from the list takes the payment off the IOU",
      { t: "abonarVale", id: 1, v: 25, cuenta: "zelle", ...CUANDO },
      (d) => [faltaDe(d.vales[0]), d.saldos.zelle],
      [60, D_SALDOS.zelle],
    ],
    [
      "a goal deposit's movement deleted from the list takes the money off the goal",
      { t: "abonar", id: 2, v: 20, cuenta: "efectivo", ...CUANDO },
      (d) => [d.metas[1].saved, d.metas[1].historial, d.saldos.efectivo],
      [80, [], D_SALDOS.efectivo],
    ],
  ])("%s", (_c, a, leer, esperado) => {
    const e1 = hacer(conPrestamo(), a);
    const e2 = hacer(e1, { t: "delMov", id: CUANDO.ts, pos: 0 });
    expect(leer(e2.d)).toEqual(esperado);
  });
});
