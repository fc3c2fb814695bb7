import { describe, expect, it } from "vitest";
import { D_SALDOS, type Movimiento } from "../core/catalog";
import { ocurrencias, pendientes, type Programado } from "../core/programados";
import { reducirConDeshacer, estadoInicial, type AccionDeshacer, type Datos } from "./reducir";

const condominio: Programado = {
  id: 10,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: null,
  precioUSD: 45,
  cur: "BS",
  cuenta: "pm",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  dia: 5,
  inicio: "2027-01-05",
};

const datos = (programados: Programado[] = [condominio]): Datos => ({
  theme: "dark",
  tasa: 86.75,
  saldos: { ...D_SALDOS },
  movs: [],
  sobres: [],
  metas: [],
  vales: [],
  tasas: [],
  cuentas: [],
  categorias: [],
  programados,
});

describe("the schedule actions, each one change undone at once", () => {
  const casos: [string, AccionDeshacer, string, (d: Datos) => unknown, unknown][] = [
    [
      "create, amounts in céntimos",
      { t: "addProg", p: { ...condominio, id: 11, precioUSD: 12.345 } },
      "Programado creado",
      (d) => d.programados.map((p) => [p.id, p.precioUSD]),
      [
        [10, 45],
        [11, 12.35],
      ],
    ],
    [
      "edit in place",
      { t: "editProg", id: 10, p: { ...condominio, desc: "Condominio edificio" } },
      "Programado cambiado",
      (d) => d.programados.map((p) => p.desc),
      ["Condominio edificio"],
    ],
    [
      "edit from March: two records, February untouched",
      { t: "editProgDesde", id: 10, desde: "2027-03-01", cambios: { precioUSD: 50 }, nuevoId: 12 },
      "Programado cambiado",
      (d) => d.programados.map((p) => [p.id, p.fin ?? null, p.inicio, p.precioUSD]),
      [
        [10, "2027-02-28", "2027-01-05", 45],
        [12, null, "2027-03-01", 50],
      ],
    ],
    [
      "pause",
      { t: "pausarProg", id: 10, pausado: true },
      "Programado en pausa",
      (d) => ocurrencias(d.programados[0], "2027-01-01", "2027-12-31"),
      [],
    ],
    [
      "skip one",
      { t: "saltarProg", id: 10, ocurrencia: "2027-02-05" },
      "Esta vez se salta",
      (d) => ocurrencias(d.programados[0], "2027-02-01", "2027-03-31"),
      ["2027-03-05"],
    ],
    [
      "postpone one",
      { t: "posponerProg", id: 10, ocurrencia: "2027-02-05", a: "2027-02-08" },
      "Pospuesto",
      (d) => ocurrencias(d.programados[0], "2027-02-01", "2027-02-28"),
      ["2027-02-08"],
    ],
    ["delete", { t: "delProg", id: 10 }, "Programado eliminado", (d) => d.programados, []],
  ];
  it.each(casos)("%s", (_, a, texto, leer, esperado) => {
    const e0 = estadoInicial(datos());
    const e1 = reducirConDeshacer(e0, a);
    expect(leer(e1.d)).toEqual(esperado);
    expect(e1.undo?.texto).toBe(texto);
    expect(reducirConDeshacer(e1, { t: "deshacer" }).d.programados).toBe(e0.d.programados);
  });

  it.each<[string, AccionDeshacer]>([
    ["an unknown id", { t: "delProg", id: 99 }],
    ["a pause of a paused one", { t: "pausarProg", id: 10, pausado: false }],
    ["a second create with the same id", { t: "addProg", p: condominio }],
    ["a postponement to no day", { t: "posponerProg", id: 10, ocurrencia: "2027-02-05", a: "mañana" }],
  ])("changes nothing and leaves no undo: %s", (_, a) => {
    const e0 = estadoInicial(datos());
    expect(reducirConDeshacer(e0, a)).toBe(e0);
  });

  it("an occurrence recorded is an ordinary movement with its link, and no longer due", () => {
    const m = {
      id: 1,
      tipo: "gasto",
      cat: "servicios",
      desc: "Condominio",
      monto: 3903.75,
      cur: "BS",
      cuenta: "pm",
      fecha: "5 feb",
      ts: new Date(2027, 1, 5, 12).getTime(),
      programado: 10,
      ocurrencia: "2027-02-05",
    } as Movimiento;
    const e = reducirConDeshacer(estadoInicial(datos()), { t: "addMov", m });
    expect(e.d.saldos.pm).toBe(D_SALDOS.pm - 3903.75);
    expect(e.d.movs[0]).toMatchObject({ programado: 10, ocurrencia: "2027-02-05" });
    expect(pendientes(e.d.programados, e.d.movs, "2027-02-01", "2027-02-28", "2027-02-05")).toEqual([]);
  });

  it("Borrar todo leaves no schedule", () => {
    expect(reducirConDeshacer(estadoInicial(datos()), { t: "reset" }).d.programados).toEqual([]);
  });
});
