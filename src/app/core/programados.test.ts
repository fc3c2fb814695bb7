import { describe, expect, it } from "vitest";
import type { Movimiento } from "./catalog";
import {
  cambiarDesde,
  desdeMovimiento,
  leerProgramados,
  montoPropuesto,
  ocurrencias,
  pendientes,
  porPagarYCobrar,
  posponer,
  saltar,
  sumarDias,
  type Programado,
} from "./programados";

const base = (p: Partial<Programado>): Programado => ({
  id: 1,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: 45,
  cur: "USD",
  cuenta: "efectivo",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  inicio: "2027-01-01",
  ...p,
});

describe("ocurrencias of each repetition", () => {
  const casos: [string, Partial<Programado>, string, string, string[]][] = [
    [
      "monthly on the 31st falls on each month's last day, 29 Feb in a leap year",
      { dia: 31, inicio: "2028-01-31" },
      "2028-01-01",
      "2028-05-31",
      ["2028-01-31", "2028-02-29", "2028-03-31", "2028-04-30", "2028-05-31"],
    ],
    [
      "monthly on the 30th: 28 Feb in a common year, then the 30th again",
      { dia: 30, inicio: "2027-01-15" },
      "2027-01-01",
      "2027-04-30",
      ["2027-01-30", "2027-02-28", "2027-03-30", "2027-04-30"],
    ],
    [
      "monthly on a day already past in the start's month begins the month after",
      { dia: 5, inicio: "2027-01-20" },
      "2027-01-01",
      "2027-03-31",
      ["2027-02-05", "2027-03-05"],
    ],
    [
      "quincenal on the 15th and the last day, February included",
      { repite: "quincenal", quincena: "15yUltimo", inicio: "2027-01-20" },
      "2027-01-01",
      "2027-03-15",
      ["2027-01-31", "2027-02-15", "2027-02-28", "2027-03-15"],
    ],
    [
      "quincenal on the 1st and the 15th",
      { repite: "quincenal", quincena: "1y15", inicio: "2027-01-02" },
      "2027-01-01",
      "2027-03-01",
      ["2027-01-15", "2027-02-01", "2027-02-15", "2027-03-01"],
    ],
    [
      "quincenal started after both days of its month begins the next month",
      { repite: "quincenal", quincena: "1y15", inicio: "2027-01-20" },
      "2027-01-01",
      "2027-02-15",
      ["2027-02-01", "2027-02-15"],
    ],
    [
      "weekly, a window that starts mid-series",
      { repite: "semanal", inicio: "2027-01-04" },
      "2027-03-01",
      "2027-03-20",
      ["2027-03-01", "2027-03-08", "2027-03-15"],
    ],
    [
      "every 3 days",
      { repite: "dias", cada: 3, inicio: "2027-02-26" },
      "2027-02-26",
      "2027-03-07",
      ["2027-02-26", "2027-03-01", "2027-03-04", "2027-03-07"],
    ],
    [
      "yearly on 29 February: the 28th in common years",
      { repite: "anual", inicio: "2028-02-29" },
      "2028-01-01",
      "2032-12-31",
      ["2028-02-29", "2029-02-28", "2030-02-28", "2031-02-28", "2032-02-29"],
    ],
    [
      "4 instalments every 14 days, then nothing",
      { repite: "cada14", inicio: "2027-01-08", veces: 4 },
      "2027-01-01",
      "2027-12-31",
      ["2027-01-08", "2027-01-22", "2027-02-05", "2027-02-19"],
    ],
    [
      "an end day stops it, that day included",
      { repite: "semanal", inicio: "2027-01-01", fin: "2027-01-15" },
      "2027-01-01",
      "2027-02-28",
      ["2027-01-01", "2027-01-08", "2027-01-15"],
    ],
    ["paused: nothing is due", { pausado: true }, "2027-01-01", "2027-12-31", []],
    [
      "skipped and postponed occurrences",
      { saltadas: ["2027-02-01"], pospuestas: { "2027-03-01": "2027-03-04" } },
      "2027-01-01",
      "2027-04-30",
      ["2027-01-01", "2027-03-04", "2027-04-01"],
    ],
    [
      "an occurrence postponed from before the window into it counts, its own day no longer",
      { pospuestas: { "2027-01-01": "2027-02-03" } },
      "2027-02-01",
      "2027-02-28",
      ["2027-02-01", "2027-02-03"],
    ],
    [
      "a postponement of a day that is no occurrence moves nothing",
      { pospuestas: { "2027-01-02": "2027-01-10" } },
      "2027-01-01",
      "2027-01-31",
      ["2027-01-01"],
    ],
    [
      "a postponed instalment beyond the count is still the last one",
      { repite: "cada14", inicio: "2027-01-01", veces: 2, pospuestas: { "2027-01-15": "2027-02-20" } },
      "2027-01-01",
      "2027-03-31",
      ["2027-01-01", "2027-02-20"],
    ],
  ];
  it.each(casos)("%s", (_, p, desde, hasta, esperado) => {
    expect(ocurrencias(base(p), desde, hasta)).toEqual(esperado);
  });

  it("every 14 days across a year: 27 days, each 14 apart, whatever daylight saving does", () => {
    const l = ocurrencias(base({ repite: "cada14", inicio: "2027-01-01" }), "2027-01-01", "2027-12-31");
    expect(l).toHaveLength(27);
    l.slice(1).forEach((k, i) => expect(sumarDias(l[i], 14)).toBe(k));
    expect(l).toContain("2027-03-12");
    expect(l).toContain("2027-11-05");
  });

  it.each([
    ["the far future", "2090-03-01", "2090-03-31", ["2090-03-01"]],
    ["a reversed window", "2027-03-31", "2027-03-01", []],
    ["an unreadable window", "mañana", "2027-03-31", []],
  ])("monthly over %s", (_, desde, hasta, esperado) => {
    expect(ocurrencias(base({}), desde, hasta)).toEqual(esperado);
  });
});

describe("pendientes", () => {
  const mov = (programado: number, ocurrencia: string): Movimiento =>
    ({
      id: 9,
      tipo: "gasto",
      cat: "x",
      desc: "x",
      monto: 1,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "",
      programado,
      ocurrencia,
    }) as Movimiento;
  const condominio = base({ id: 1, dia: 5, inicio: "2027-01-05" });
  const quincena = base({ id: 2, tipo: "ingreso", repite: "quincenal", inicio: "2027-01-01", cur: "BS" });

  it.each([
    ["nothing recorded: both due, by day", [], ["1 2027-02-05 true", "2 2027-02-15 false", "2 2027-02-28 false"]],
    ["the condominio recorded for its day", [mov(1, "2027-02-05")], ["2 2027-02-15 false", "2 2027-02-28 false"]],
    [
      "a movement of another schedule's same day leaves this one due",
      [mov(2, "2027-02-05")],
      ["1 2027-02-05 true", "2 2027-02-15 false", "2 2027-02-28 false"],
    ],
  ])("%s", (_, movs, esperado) => {
    const l = pendientes([condominio, quincena], movs, "2027-02-01", "2027-02-28", "2027-02-10");
    expect(l.map((x) => `${x.programado.id} ${x.fecha} ${x.vencido}`)).toEqual(esperado);
  });

  it("a postponed occurrence recorded under its own key is no longer due", () => {
    const p = posponer(condominio, "2027-02-05", "2027-02-12");
    expect(pendientes([p], [], "2027-02-01", "2027-02-28", "2027-02-10").map((x) => x.fecha)).toEqual(["2027-02-12"]);
    expect(pendientes([p], [mov(1, "2027-02-05")], "2027-02-01", "2027-02-28", "2027-02-10")).toEqual([]);
  });

  it("the due list: overdue and the next 7 days, skipped ones gone", () => {
    const semanal = base({ id: 3, repite: "semanal", inicio: "2027-02-01" });
    const hoy = "2027-02-16";
    expect(porPagarYCobrar([saltar(semanal, "2027-02-08")], [mov(3, "2027-02-01")], hoy).map((x) => x.fecha)).toEqual([
      "2027-02-15",
      "2027-02-22",
    ]);
  });
});

describe("changing a schedule from a date on", () => {
  it.each<[string, Partial<Programado>, string, string[], string[], Partial<Programado>?]>([
    [
      "a new amount from March: February stays with the old one",
      {},
      "2027-03-01",
      ["2027-01-01 45", "2027-02-01 45"],
      ["2027-03-01 50", "2027-04-01 50"],
    ],
    [
      "instalments go on with those left",
      { repite: "cada14", veces: 4 },
      "2027-01-20",
      ["2027-01-01 45", "2027-01-15 45"],
      ["2027-01-20 50", "2027-02-03 50"],
    ],
    [
      "instalments given the same total again still go on with those left",
      { repite: "cada14", veces: 4 },
      "2027-01-20",
      ["2027-01-01 45", "2027-01-15 45"],
      ["2027-01-20 50", "2027-02-03 50"],
      { veces: 4 },
    ],
    [
      "a new count of instalments counts from the change",
      { repite: "cada14", veces: 4 },
      "2027-01-20",
      ["2027-01-01 45", "2027-01-15 45"],
      ["2027-01-20 50"],
      { veces: 1 },
    ],
    [
      "from its start: the same schedule changed",
      {},
      "2027-01-01",
      [],
      ["2027-01-01 50", "2027-02-01 50", "2027-03-01 50", "2027-04-01 50"],
    ],
  ])("%s", (_, p, desde, viejo, nuevo, otra = {}) => {
    const partes = cambiarDesde(base(p), desde, { monto: 50, ...otra }, 7);
    const dias = (x: Programado) => ocurrencias(x, "2027-01-01", "2027-04-30").map((k) => `${k} ${x.monto}`);
    const [a, b] = partes.length === 2 ? partes : [null, partes[0]];
    expect(a ? dias(a) : []).toEqual(viejo);
    expect(dias(b!)).toEqual(nuevo);
    expect(b!.id).toBe(partes.length === 2 ? 7 : 1);
  });

  it("skips and postponements stay with the part they belong to", () => {
    const p = base({ saltadas: ["2027-01-01", "2027-04-01"], pospuestas: { "2027-02-01": "2027-02-03" } });
    const [a, b] = cambiarDesde(p, "2027-03-01", {}, 7);
    expect([a.saltadas, a.pospuestas, b.saltadas, b.pospuestas]).toEqual([
      ["2027-01-01"],
      { "2027-02-01": "2027-02-03" },
      ["2027-04-01"],
      {},
    ]);
  });
});

describe("a schedule and its amounts", () => {
  it.each<[string, Partial<Programado>, number, number | null]>([
    ["fixed in $", {}, 86.75, 45],
    [
      "priced at $45 paid in Bs, at the day's rate",
      { cur: "BS", cuenta: "pm", precioUSD: 45, monto: null },
      86.75,
      3903.75,
    ],
    ["asked every time", { montoTipo: "preguntar", monto: null }, 86.75, null],
    ["approximate: the approximation proposed", { montoTipo: "aproximado" }, 86.75, 45],
  ])("%s", (_, p, tasa, esperado) => {
    expect(montoPropuesto(base(p), tasa)).toBe(esperado);
  });

  it.each<[string, Movimiento, Programado["repite"], Partial<Programado>]>([
    [
      "a monthly expense of the 5th starts the next month",
      {
        id: 1,
        tipo: "gasto",
        cat: "servicios",
        desc: "Internet",
        monto: 20,
        cur: "USD",
        cuenta: "zelle",
        fecha: "",
        ts: new Date(2027, 0, 5, 9).getTime(),
      },
      "mensual",
      { inicio: "2027-02-05", dia: 5, monto: 20, cuenta: "zelle" },
    ],
    [
      "a quincena of the 15th goes on to the last day",
      {
        id: 1,
        tipo: "ingreso",
        cat: "sueldo",
        desc: "Quincena",
        monto: 9000,
        cur: "BS",
        cuenta: "pm",
        fecha: "",
        ts: new Date(2027, 0, 15, 9).getTime(),
      },
      "quincenal",
      { inicio: "2027-01-31", quincena: "15yUltimo", tipo: "ingreso" },
    ],
  ])("Repetir: %s", (_, m, repite, esperado) => {
    expect(desdeMovimiento(m, repite, 5, "2027-01-20")).toMatchObject(esperado);
  });

  it.each<[string, unknown, number | undefined]>([
    ["not a list", { a: 1 }, undefined],
    [
      "records without a start or repetition are left out",
      [{ id: 1 }, base({}), null, base({ inicio: "2027-02-30" })],
      1,
    ],
  ])("reading a stored list: %s", (_, v, n) => {
    expect(leerProgramados(v)?.length).toBe(n);
  });
});
