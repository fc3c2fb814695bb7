import type { Movimiento } from "./catalog";
import { FECHA_ILEGIBLE } from "./dias";
import {
  RANGO_AL_REVES,
  SIN_FILTRO,
  buscar,
  filtrando,
  normalizar,
  prepararBusqueda,
  refina,
  textoBusqueda,
  textosBusqueda,
  type Filtro,
} from "./busqueda";
import { montoBuscado } from "./montos";

const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
const M = (p: Partial<Movimiento> & Record<string, unknown>): Movimiento =>
  ({
    id: 0,
    tipo: "gasto",
    cat: "comida",
    desc: "",
    monto: 1,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "",
    ts: null,
    ...p,
  }) as Movimiento;

// A small household: position in the list is the name the tables below use.
const LISTA: Movimiento[] = [
  M({ desc: "Café con Ñeco", monto: 1234.56, ts: dia(2026, 12, 10) }), // 0
  M({ desc: "Panadería", cat: "comida", monto: 36.5, cur: "BS", cuenta: "pm", ts: dia(2026, 12, 1) }), // 1
  M({ desc: "Quincena", tipo: "ingreso", cat: "sueldo", monto: 180, cuenta: "zelle", ts: dia(2026, 11, 30) }), // 2
  M({
    desc: "Cambio",
    tipo: "transferencia",
    cat: "transferencia",
    monto: 20,
    cuenta: "zelle",
    ts: dia(2026, 11, 15),
    destino: "pm",
    montoDestino: 2200,
    curDestino: "BS",
  }), // 3
  M({ desc: "Ajuste de saldo", tipo: "ajuste", cat: "ajuste", monto: -3.5, cuenta: "binance", ts: dia(2026, 11, 1) }), // 4
  M({ desc: "Pasaje", cat: "viajes", monto: 640, cur: "BS", cuenta: "bsBanco", ts: null }), // 5: unknown category, no day
  M({ desc: "Mov 36", cat: "transporte", monto: 2.2, ts: dia(2025, 1, 2) }), // 6
  M({ desc: "A la meta: Moto", tipo: "meta", cat: "meta", monto: -40, cuenta: "zelle", ts: dia(2026, 11, 2), meta: 2 }), // 7
];

describe("normalising", () => {
  it.each([
    ["Café", "cafe"],
    ["PANADERÍA", "panaderia"],
    ["Ñeco", "neco"],
    ["ÀÉÎÕÜÇ ÿ", "aeiouc y"],
    ["Ærø ß", "ærø ß"],
    ["Şişli ǅ", "sisli ǆ"],
    ["plain ascii", "plain ascii"],
  ])("%s → %s", (a, b) => expect(normalizar(a)).toBe(b));

  it.each([
    [1234.56, "1234,56"],
    [36.5, "36,50"],
    [-3.5, "3,50"],
    [0.05, "0,05"],
    [NaN, ""],
    ["12" as unknown as number, ""],
  ])("an amount %s is searched as %j", (n, t) => expect(montoBuscado(n)).toBe(t));
});

describe("searching and filtering", () => {
  const casos: [string, Partial<Filtro>, number[]][] = [
    ["nothing narrows", {}, [0, 1, 2, 3, 4, 5, 6, 7]],
    ["an accent left out", { texto: "cafe" }, [0]],
    ["case and accents on both sides", { texto: "PANADERÍA" }, [1]],
    ["ñ typed as n", { texto: "neco" }, [0]],
    ["part of a word", { texto: "ncen" }, [2]],
    ["every word must be found, in any field", { texto: "pan movil" }, [1]],
    ["a category's label", { texto: "comida y" }, [0, 1]],
    ["an account's name", { texto: "pago móvil" }, [1, 3]],
    ["the kind of a transfer", { texto: "transfer" }, [3]],
    ["an amount with thousands and decimals", { texto: "1.234,56" }, [0]],
    ["an amount without the thousands mark", { texto: "1234,56" }, [0]],
    ["an amount with a point as the decimal mark", { texto: "1234.56" }, [0]],
    ["an amount with one decimal", { texto: "36,5" }, [1]],
    ["a whole amount written with a point", { texto: "2.200" }, [3]],
    ["a dollar sign before the amount", { texto: "$180" }, [2]],
    ["digits in a description or an amount", { texto: "36" }, [1, 6]],
    ["an amount that is not in the list", { texto: "36,6" }, []],
    ["a negative adjustment by its size", { texto: "3,5" }, [4]],
    ["kind", { tipo: "gasto" }, [0, 1, 5, 6]],
    ["kind: adjustments", { tipo: "ajuste" }, [4]],
    ["kind: goals' movements", { tipo: "meta" }, [7]],
    ["a goal's movement by its kind's name", { texto: "meta de ahorro" }, [7]],
    ["account: either side of a transfer", { cuenta: "pm" }, [1, 3]],
    ["category as shown: an unknown key is Otros", { cat: "otros" }, [5]],
    ["category leaves out transfers and adjustments", { cat: "comida" }, [0, 1]],
    ["currency: either side of a transfer", { moneda: "BS" }, [1, 3, 5]],
    ["a range of days, both included, leaves out undated rows", { desde: "30/11/2026", hasta: "1/12/2026" }, [1, 2]],
    ["only a start", { desde: "01/12/2026" }, [0, 1]],
    ["only an end, across a year", { hasta: "31/12/2025" }, [6]],
    ["combined: text, kind, currency", { texto: "pa", tipo: "gasto", moneda: "BS" }, [1, 5]],
    ["combined: text and account with no match", { texto: "cafe", cuenta: "zelle" }, []],
  ];
  it.each(casos)("%s", (_c, f, esperado) => {
    const r = buscar(LISTA, { ...SIN_FILTRO, ...f });
    expect(r.indices).toEqual(esperado);
    expect(r.avisos).toEqual({});
    expect(filtrando({ ...SIN_FILTRO, ...f })).toBe(Object.keys(f).length > 0);
  });

  it.each([
    [
      "a day that is no date is left out with a message",
      { desde: "31/02/2026", tipo: "ingreso" },
      [2],
      { desde: FECHA_ILEGIBLE },
    ],
    ["so is text", { hasta: "ayer" }, [0, 1, 2, 3, 4, 5, 6, 7], { hasta: FECHA_ILEGIBLE }],
    [
      "a range backwards filters by no day",
      { desde: "2/12/2026", hasta: "1/12/2026", tipo: "gasto" },
      [0, 1, 5, 6],
      { rango: RANGO_AL_REVES },
    ],
  ] as const)("%s", (_c, f, esperado, avisos) => {
    const r = buscar(LISTA, { ...SIN_FILTRO, ...f });
    expect(r.indices).toEqual(esperado);
    expect(r.avisos).toEqual(avisos);
  });

  it("builds the search texts only when there is text to search, and once per list", () => {
    const textos = vi.fn(() => LISTA.map(() => ""));
    buscar(LISTA, { ...SIN_FILTRO, tipo: "gasto", texto: "  " }, textos);
    expect(textos).not.toHaveBeenCalled();
    const lista = [...LISTA];
    expect(buscar(lista, { ...SIN_FILTRO, texto: "cafe" }).indices).toEqual([0]);
    // A new list that shares the old objects finds a changed one by its new text.
    const editada = lista.map((m, i) => (i === 6 ? { ...m, desc: "Cafetería" } : m));
    expect(buscar(editada, { ...SIN_FILTRO, texto: "cafe" }).indices).toEqual([0, 6]);
  });

  // Each new list as App makes it from the one before; its texts must be those of its own movements.
  const base = LISTA.map((m) => ({ ...m }));
  const nuevo = M({ desc: "Nuevo" });
  it.each([
    ["one added on top", [nuevo, ...base]],
    ["one removed", base.filter((_, i) => i !== 2)],
    ["one edited in place", base.map((m, i) => (i === 3 ? { ...m, desc: "Otro" } : m))],
    ["one moved to another day", [base[4], ...base.filter((_, i) => i !== 4)]],
    ["two removed side by side", base.filter((_, i) => i !== 1 && i !== 2)],
    ["reversed", [...base].reverse()],
  ])("a new list with %s has its own movements' texts", (_c, lista) => {
    textosBusqueda(base);
    expect(textosBusqueda(lista)).toEqual(lista.map((m) => textoBusqueda(m)));
  });

  it("survives records of any shape", () => {
    const raros = [
      null,
      7,
      M({ desc: 12 as unknown as string, cuenta: 5 as unknown as string, monto: Infinity }),
    ] as Movimiento[];
    expect(buscar(raros, { ...SIN_FILTRO, texto: "12" }).indices).toEqual([2]);
    expect(buscar(raros, { ...SIN_FILTRO, texto: "desconocida" }).indices).toEqual([2]);
  });
});

describe("getting a search ready a slice at a time", () => {
  const copia = () => LISTA.map((m) => ({ ...m }));
  const pagoMovil = { ...SIN_FILTRO, texto: "pago movil" };

  it.each([1, 2, 3, 100])("in slices of %i movements, it finds what it finds at once", (n) => {
    const lista = copia();
    let pasos = 0;
    while (!prepararBusqueda(lista, n) && pasos < 100) pasos++;
    expect(textosBusqueda(lista)).toEqual(lista.map((m) => textoBusqueda(m)));
    expect(buscar(lista, pagoMovil).indices).toEqual([1, 3]);
  });

  it.each([0, 1, 2, 3])("a search after %i slices finishes what was left", (pasos) => {
    const lista = copia();
    for (let i = 0; i < pasos; i++) prepararBusqueda(lista, 2);
    expect(buscar(lista, pagoMovil).indices).toEqual([1, 3]);
    expect(textosBusqueda(lista)).toEqual(lista.map((m) => textoBusqueda(m)));
  });

  it("a new list halfway through (a save) gets its own texts, and so does the one before when asked", () => {
    const antes = copia();
    prepararBusqueda(antes, 3);
    const despues = [M({ desc: "Pago del cafe" }), ...antes.slice(1)];
    for (let pasos = 0; pasos < 100 && !prepararBusqueda(despues, 2); pasos++);
    expect(buscar(despues, { ...SIN_FILTRO, texto: "cafe" }).indices).toEqual([0]);
    expect(textosBusqueda(antes)).toEqual(antes.map((m) => textoBusqueda(m)));
    expect(buscar(antes, { ...SIN_FILTRO, texto: "cafe" }).indices).toEqual([0]);
  });

  it("a new list searched while the one before is half built is searched in its own texts", () => {
    const antes = copia();
    prepararBusqueda(antes, 3);
    const despues = [M({ desc: "Pago del cafe" }), ...antes.slice(1)];
    expect(buscar(despues, { ...SIN_FILTRO, texto: "pago del" }).indices).toEqual([0]);
  });
});

describe("typing on in the search", () => {
  it("looking only among the last result leaves out what the longer text no longer finds", () => {
    const antes = buscar(LISTA, { ...SIN_FILTRO, texto: "pa" }).indices;
    expect(antes).toEqual([1, 3, 5]);
    expect(buscar(LISTA, { ...SIN_FILTRO, texto: "pan" }, undefined, antes).indices).toEqual([1]);
  });

  it.each([
    ["a letter more", "caf", "cafe", true],
    ["a word more", "cafe", "cafe ñeco", true],
    ["an accent added", "cafe", "café", true],
    ["a letter less", "cafe", "caf", false],
    ["another word", "cafe", "pan", false],
    ["a word read as an amount", "36", "36,5", false],
    ["a dollar sign", "$", "$1", false],
    ["a filter changed", "cafe", "cafe!", false],
  ])("%s: %j → %j narrows the last result: %s", (_c, a, b, si) => {
    const viejo = { ...SIN_FILTRO, texto: a };
    const nuevo = { ...SIN_FILTRO, texto: b, tipo: b.endsWith("!") ? ("gasto" as const) : ("" as const) };
    expect(refina(viejo, nuevo)).toBe(si);
    // Where it says so, looking only among the last result finds exactly what a whole search finds.
    if (si) {
      const antes = buscar(LISTA, viejo).indices;
      expect(buscar(LISTA, nuevo, undefined, antes).indices).toEqual(buscar(LISTA, nuevo).indices);
    }
  });
});
