import { describe, expect, it } from "vitest";
import { futurosDe, programadoDelMes, programadoEsteMes } from "./futuros";
import { registradas, type Programado } from "./programados";
import type { Movimiento } from "./catalog";
import { pronosticar } from "./pronostico";
import { CATALOGO_BASE } from "./catalogo";
import { D_SALDOS } from "./catalog";

const prog = (p: Partial<Programado>): Programado => ({
  id: 1,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: 45,
  cur: "USD",
  cuenta: "efectivo",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  dia: 5,
  inicio: "2027-02-05",
  ...p,
});
const TASA = 86.75;
const HOY = "2027-02-10";
// The condominio of 5 February, already recorded.
const hecho = [
  {
    id: 9,
    tipo: "gasto",
    cat: "servicios",
    desc: "Condominio",
    monto: 45,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "5 feb",
    programado: 1,
    ocurrencia: "2027-02-05",
  } as Movimiento,
];

describe("what the schedules bring to the forecast", () => {
  it.each<[string, Partial<Programado>, Movimiento[], unknown[]]>([
    [
      "a monthly $ bill: the months still to come, the recorded one left out",
      {},
      hecho,
      [
        { fecha: "2027-03-05", monto: 45, cur: "USD" },
        { fecha: "2027-04-05", monto: 45, cur: "USD" },
      ],
    ],
    [
      "one not recorded stays, overdue, on its own day",
      {},
      [],
      [{ fecha: "2027-02-05" }, { fecha: "2027-03-05" }, { fecha: "2027-04-05" }],
    ],
    [
      "priced in $ paid in Bs: the Bs at today's rate",
      { cur: "BS", cuenta: "pm", monto: null, precioUSD: 45 },
      hecho,
      [
        { fecha: "2027-03-05", monto: 3903.75, cur: "BS", cuenta: "pm" },
        { fecha: "2027-04-05", monto: 3903.75, cur: "BS", cuenta: "pm" },
      ],
    ],
    ["asked each time: not known, left out", { montoTipo: "preguntar", monto: null }, hecho, []],
    ["paused: nothing", { pausado: true }, [], []],
    [
      "a transfer keeps both sides",
      { tipo: "transferencia", cuenta: "zelle", destino: "pm", monto: 20, montoDestino: 1735, cat: "transferencia" },
      hecho,
      [
        { fecha: "2027-03-05", tipo: "transferencia", destino: "pm", montoDestino: 1735 },
        { fecha: "2027-04-05", tipo: "transferencia", destino: "pm", montoDestino: 1735 },
      ],
    ],
  ])("%s", (_c, p, movs, esperado) => {
    const f = futurosDe([prog(p)], registradas(movs), HOY, "2027-04-30", TASA);
    expect(f).toHaveLength(esperado.length);
    esperado.forEach((e, i) => expect(f[i]).toMatchObject(e as object));
  });

  it("a Bs bill scheduled from Pago Móvil makes it fall short on its day", () => {
    const f = futurosDe(
      [prog({ cur: "BS", cuenta: "pm", monto: null, precioUSD: 45 })],
      registradas(hecho),
      HOY,
      "2027-03-31",
      TASA,
    );
    const r = pronosticar({
      saldos: { ...D_SALDOS, pm: 3000 },
      catalogo: CATALOGO_BASE,
      tasa: TASA,
      hoy: HOY,
      futuros: f,
      sobresRestantes: 0,
      horizonte: 30,
    });
    expect(r.cuentas.find((c) => c.key === "pm")?.corto).toEqual({ fecha: "2027-03-05", falta: 903.75 });
  });
});

describe("what the schedules take from the envelopes", () => {
  it.each<[string, Programado[], Movimiento[], Record<string, number>]>([
    ["this month's, recorded: nothing left to take", [prog({})], hecho, {}],
    ["this month's, not yet recorded", [prog({})], [], { servicios: 45 }],
    [
      "priced in $ paid in Bs: its price",
      [prog({ cur: "BS", cuenta: "pm", monto: null, precioUSD: 45 })],
      [],
      { servicios: 45 },
    ],
    ["a Bs amount at today's rate", [prog({ cur: "BS", cuenta: "pm", monto: 867.5 })], [], { servicios: 10 }],
    ["income takes from no envelope", [prog({ tipo: "ingreso", cat: "sueldo" })], [], {}],
    [
      "two in one category add up, to the céntimo",
      [prog({ monto: 0.1 }), prog({ id: 2, monto: 0.2, dia: 20 })],
      [],
      { servicios: 0.3 },
    ],
  ])("%s", (_c, ps, movs, esperado) => {
    expect(programadoEsteMes(ps, registradas(movs), HOY, { y: 2027, m: 1 }, TASA)).toEqual(esperado);
  });

  it("Informes plans a month with every occurrence, recorded or not", () => {
    const ps = [prog({}), prog({ id: 2, repite: "semanal", inicio: "2027-02-01", monto: 10, cat: "comida" })];
    expect(programadoDelMes(ps, { y: 2027, m: 1 }, TASA)).toEqual({ servicios: 45, comida: 40 });
  });
});
