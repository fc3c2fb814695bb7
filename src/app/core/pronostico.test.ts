import { describe, expect, it } from "vitest";
import { CATALOGO_BASE } from "./catalogo";
import {
  diaMas,
  frasePronostico,
  pronosticar,
  restoDeSobres,
  type EntradaPronostico,
  type Horizonte,
  type MovFuturo,
} from "./pronostico";

const HOY = "2027-01-02";
// Round figures: $1 is Bs 100.
const SALDOS = { efectivo: 100, zelle: 500, binance: 0, pm: 2000, bsBanco: 0 };

const entrada = (c: Partial<EntradaPronostico> = {}): EntradaPronostico => ({
  saldos: SALDOS,
  catalogo: CATALOGO_BASE,
  tasa: 100,
  futuros: [],
  sobresRestantes: 0,
  hoy: HOY,
  horizonte: 30,
  ...c,
});

const gasto = (fecha: string, cuenta: string, monto: number, cur = cuenta === "pm" ? "BS" : "USD"): MovFuturo => ({
  fecha,
  tipo: "gasto",
  cuenta,
  cur,
  monto,
});
const ingreso = (fecha: string, cuenta: string, monto: number, cur = "USD"): MovFuturo => ({
  ...gasto(fecha, cuenta, monto, cur),
  tipo: "ingreso",
});

/** The balance of an account at the end of a day. */
const saldoEl = (e: EntradaPronostico, key: string, fecha: string) => {
  const p = pronosticar(e);
  return p.cuentas.find((c) => c.key === key)!.saldos[p.dias.indexOf(fecha)];
};

describe("each account day by day", () => {
  const casos: [string, MovFuturo[], string, string, number][] = [
    ["today's balance stands without anything to come", [], "pm", "2027-01-31", 2000],
    ["an expense takes from its day on", [gasto("2027-01-12", "pm", 500)], "pm", "2027-01-11", 2000],
    ["… and stays taken", [gasto("2027-01-12", "pm", 500)], "pm", "2027-01-20", 1500],
    ["an income adds", [ingreso("2027-01-15", "zelle", 180)], "zelle", "2027-01-15", 680],
    ["something overdue counts today", [gasto("2026-12-28", "zelle", 45)], "zelle", HOY, 455],
    [
      "a price in $ from a Bs account at today's rate",
      [gasto("2027-01-05", "pm", 4.5, "USD")],
      "pm",
      "2027-01-05",
      1550,
    ],
    ["Bs from a $ account at today's rate", [gasto("2027-01-05", "zelle", 4500, "BS")], "zelle", "2027-01-05", 455],
    [
      "a transfer between currencies at today's rate",
      [{ fecha: "2027-01-10", tipo: "transferencia", cuenta: "zelle", cur: "USD", monto: 100, destino: "pm" }],
      "pm",
      "2027-01-10",
      12000,
    ],
    [
      "… which leaves its side in dollars",
      [{ fecha: "2027-01-10", tipo: "transferencia", cuenta: "zelle", cur: "USD", monto: 100, destino: "pm" }],
      "zelle",
      "2027-01-10",
      400,
    ],
    [
      "… or brings what it says arrives",
      [
        {
          fecha: "2027-01-10",
          tipo: "transferencia",
          cuenta: "zelle",
          cur: "USD",
          monto: 100,
          destino: "pm",
          montoDestino: 9000,
        },
      ],
      "pm",
      "2027-01-10",
      11000,
    ],
    [
      "céntimos are kept exact",
      [gasto("2027-01-03", "efectivo", 0.1), gasto("2027-01-03", "efectivo", 0.2)],
      "efectivo",
      "2027-01-03",
      99.7,
    ],
    ["past the horizon counts nothing", [gasto("2027-03-01", "pm", 500)], "pm", "2027-02-01", 2000],
    [
      "an unknown account, no amount or no day count nothing",
      [
        gasto("2027-01-05", "otra", 500),
        gasto("2027-01-05", "pm", -500),
        gasto("2027-01-05", "pm", NaN),
        gasto("mañana", "pm", 500),
        gasto("2027-02-30", "pm", 500),
      ],
      "pm",
      "2027-01-31",
      2000,
    ],
  ];
  it.each(casos)("%s", (_c, futuros, key, fecha, esperado) => {
    expect(saldoEl(entrada({ futuros }), key, fecha)).toBe(esperado);
  });
});

describe("the day each account falls short", () => {
  const casos: [string, MovFuturo[], Record<string, { fecha: string; falta: number } | null>][] = [
    ["nothing to come: none", [], { pm: null, zelle: null }],
    [
      "Pago Móvil short on the day of the condominio",
      [gasto("2027-01-12", "pm", 3200), gasto("2027-01-20", "pm", 100)],
      { pm: { fecha: "2027-01-12", falta: 1200 }, zelle: null },
    ],
    [
      "each account its own day",
      [gasto("2027-01-20", "pm", 2500), gasto("2027-01-08", "zelle", 500.01)],
      { pm: { fecha: "2027-01-20", falta: 500 }, zelle: { fecha: "2027-01-08", falta: 0.01 } },
    ],
    ["down to zero is not short", [gasto("2027-01-12", "pm", 2000)], { pm: null }],
    [
      "an income on the same day covers it",
      [gasto("2027-01-12", "pm", 3000), ingreso("2027-01-12", "pm", 1000, "BS")],
      { pm: null },
    ],
    [
      "a transfer in time saves it",
      [
        gasto("2027-01-12", "pm", 3000),
        { fecha: "2027-01-11", tipo: "transferencia", cuenta: "zelle", cur: "USD", monto: 10, destino: "pm" },
      ],
      { pm: null },
    ],
  ];
  it.each(casos)("%s", (_c, futuros, esperado) => {
    const p = pronosticar(entrada({ futuros }));
    for (const [key, corto] of Object.entries(esperado))
      expect(p.cuentas.find((c) => c.key === key)!.corto).toEqual(corto);
  });

  it("an account already below zero is short today", () => {
    const p = pronosticar(entrada({ saldos: { ...SALDOS, efectivo: -5 } }));
    expect(p.primerCorto).toEqual({ fecha: HOY, falta: 5, cuenta: "efectivo", cur: "USD" });
  });
});

describe("the envelopes' remainder as spending still to come", () => {
  // 2 to 31 January: 30 days share $300 out, $10 a day; February adds nothing more.
  const casos: [string, string, number][] = [
    ["today takes its share", HOY, 10],
    ["halfway through the month", "2027-01-16", 150],
    ["all of it by the month's end", "2027-01-31", 300],
    ["nothing more the next month", "2027-02-01", 300],
  ];
  it.each(casos)("%s", (_c, fecha, esperado) => {
    const p = pronosticar(entrada({ sobresRestantes: 300 }));
    const i = p.dias.indexOf(fecha);
    expect(p.sobres[i]).toBe(esperado);
    // $600 and Bs 2.000 (= $20) less the envelopes.
    expect(p.totalUSD[i]).toBe(620 - esperado);
    expect(p.totalBs[i]).toBe((620 - esperado) * 100);
  });

  it("takes the total below zero, never an account", () => {
    const p = pronosticar(entrada({ sobresRestantes: 930 }));
    expect(p.cuentas.every((c) => c.corto === null)).toBe(true);
    // $31 a day: the $620 are gone at the end of 21 January (down to 0 is not short), so the 22nd is.
    expect(p.corto).toEqual({ fecha: "2027-01-22", falta: 31 });
    expect(frasePronostico(p, String)).toBe("Tu dinero se queda corto el 22/01: faltan $31");
  });

  it("an uneven remainder still adds up to the céntimo", () => {
    const p = pronosticar(entrada({ sobresRestantes: 100 }));
    expect(p.sobres[p.dias.indexOf("2027-01-31")]).toBe(100);
    expect(p.sobres[0]).toBe(3.33);
  });

  const sobres = [
    { id: "comida", budget: 120, spent: 50 },
    { id: "servicios", budget: 45, spent: 0 },
    { id: "antojos", budget: 35, spent: 40 },
  ];
  const restos: [string, Record<string, number> | undefined, number][] = [
    ["what each envelope has left; one spent beyond takes nothing from the others", undefined, 115],
    ["what is scheduled in an envelope is not counted twice", { servicios: 45 }, 70],
    ["scheduled beyond its budget leaves it at 0", { comida: 100 }, 45],
  ];
  it.each(restos)("%s", (_c, programado, esperado) => {
    expect(restoDeSobres(sobres, programado)).toBe(esperado);
  });
});

describe("how far it looks", () => {
  const casos: [string, Horizonte, MovFuturo[], { hasta: string; n: number; sinIngreso: boolean }][] = [
    ["30 days", 30, [], { hasta: "2027-02-01", n: 31, sinIngreso: false }],
    ["90 days", 90, [], { hasta: "2027-04-02", n: 91, sinIngreso: false }],
    [
      "until the next income, the nearest one",
      "ingreso",
      [ingreso("2027-01-30", "zelle", 10), ingreso("2027-01-15", "zelle", 180), gasto("2027-01-10", "pm", 5)],
      { hasta: "2027-01-15", n: 14, sinIngreso: false },
    ],
    [
      "an income today or overdue is no next one",
      "ingreso",
      [ingreso(HOY, "zelle", 10), ingreso("2026-12-31", "zelle", 10), ingreso("2027-01-20", "pm", 10, "BS")],
      { hasta: "2027-01-20", n: 19, sinIngreso: false },
    ],
    [
      "without an income ahead, 30 days",
      "ingreso",
      [gasto("2027-01-10", "pm", 5)],
      { hasta: "2027-02-01", n: 31, sinIngreso: true },
    ],
  ];
  it.each(casos)("%s", (_c, horizonte, futuros, esperado) => {
    const p = pronosticar(entrada({ horizonte, futuros }));
    expect({ hasta: p.hasta, n: p.dias.length, sinIngreso: p.sinIngreso }).toEqual(esperado);
    expect(p.dias[p.dias.length - 1]).toBe(p.hasta);
  });

  it("counts calendar days across a clock change and a leap day", () => {
    expect(diaMas("2028-02-28", 1)).toBe("2028-02-29");
    expect(diaMas("2027-03-13", 2)).toBe("2027-03-15");
    expect(diaMas("2027-12-31", 1)).toBe("2028-01-01");
  });
});

describe("the dashboard's sentence", () => {
  const nombre = (k: string) => CATALOGO_BASE.cuentas[k].name;
  const casos: [string, Partial<EntradaPronostico>, string][] = [
    [
      "it lasts until the next income",
      { horizonte: "ingreso", futuros: [ingreso("2027-02-15", "zelle", 180)] },
      "Te alcanza hasta el 15/02",
    ],
    [
      "the first shortfall, in its currency",
      { futuros: [gasto("2027-02-01", "zelle", 600), gasto("2027-01-12", "pm", 3200)] },
      "Pago Móvil se queda corto el 12/01: faltan Bs 1.200",
    ],
    [
      "a shortfall with céntimos keeps them",
      { futuros: [gasto("2027-01-12", "efectivo", 145.5)] },
      "Efectivo $ se queda corto el 12/01: faltan $45,50",
    ],
    [
      "an account before the total on the same day",
      { saldos: { efectivo: -1 }, sobresRestantes: 0 },
      "Efectivo $ se queda corto el 02/01: faltan $1",
    ],
  ];
  it.each(casos)("%s", (_c, e, esperado) => {
    expect(frasePronostico(pronosticar(entrada(e)), nombre)).toBe(esperado);
  });

  it("an unusable rate never puts NaN in a figure", () => {
    const p = pronosticar(entrada({ tasa: 0, sobresRestantes: NaN, saldos: { pm: "x", zelle: Infinity } }));
    expect([...p.totalUSD, ...p.totalBs, ...p.sobres].every(Number.isFinite)).toBe(true);
  });
});
