import { describe, expect, it } from "vitest";
import type { Movimiento, Saldos } from "./catalog";
import { FECHA_FUTURA } from "./dias";
import { catalogoDe } from "./catalogo";
import {
  ELIGE_CUENTA,
  FALTA_DESC,
  MISMA_CUENTA,
  FECHA_NO_SE_ENTIENDE,
  MONTO_CERO,
  TIPO_INTERNO,
  adivinarMapeo,
  agregarImportados,
  clavesGuardadas,
  esEncabezado,
  leerDia,
  leerFilas,
  leerMonto,
  mapeoParaGuardar,
  cuentaDesconocida,
  monedaDeOtraCuenta,
  adivinarCuenta,
  montoAbsurdo,
  montoIlegible,
  tasaPropiaIlegible,
  precioIlegible,
  tipoIlegible,
  type Campo,
  type Mapeo,
} from "./importar";

const AHORA = new Date(2026, 11, 16, 10, 0);
const dia = (y: number, m: number, d: number) => new Date(y, m - 1, d, 12).getTime();
const EXPORT = "fecha;tipo;categoría;descripción;cuenta;moneda;monto;tasa;monto en $".split(";");
/** The export's heading since it carries transfers and own rates. */
const EXPORT_NUEVO = [...EXPORT, "tasa propia", "cuenta destino", "moneda destino", "monto destino"];
/** A row of the new heading: the earlier columns (padded to "monto en $"), then the new ones. */
const nueva = (antes: string[], despues: string[]) => [
  ...antes,
  ...Array(EXPORT.length - antes.length).fill(""),
  ...despues,
];

/** The columns of `m` by field, from the heading names. */
const columnas = (enc: string[], m: Mapeo) =>
  Object.fromEntries(Object.entries(m.columnas).map(([c, i]) => [c, i < 0 ? null : enc[i]])) as Record<
    Campo,
    string | null
  >;

describe("reading a number", () => {
  it.each([
    ["1.234,56", 1234.56],
    ["1234.56", 1234.56],
    ["1,234.56", 1234.56],
    ["-12,5", -12.5],
    ["  36,50 ", 36.5],
    ["Bs 1.234,56", 1234.56],
    ["Bs. 640", 640],
    ["$12.50", 12.5],
    ["-$12.50", -12.5],
    ["12,50 $", 12.5],
    ["1 234,56", 1234.56],
    ["1\u202f234,56", 1234.56],
    ["Bs\u00a01.234,56", 1234.56],
    ["2.200", 2200],
    ["abc", null],
    ["1,2,3", null],
    ["", null],
  ])("%j is %j", (texto, n) => expect(leerMonto(texto)).toBe(n));
});

describe("reading a day", () => {
  it.each([
    ["16/12/2026", { y: 2026, m: 11, d: 16 }],
    ["1/7/2026", { y: 2026, m: 6, d: 1 }],
    ["2026-12-16", { y: 2026, m: 11, d: 16 }],
    ["2026-07-01T00:00:00Z", { y: 2026, m: 6, d: 1 }],
    ["16/12/2026 14:30", { y: 2026, m: 11, d: 16 }],
    ["31/02/2026", null],
    ["2026-02-30", null],
    ["12/16/2026", null], // month first is no es-VE date
    ["1 jul", null],
    ["", null],
  ])("%j", (texto, esperado) => expect(leerDia(texto)).toEqual(esperado));
});

describe("guessing the columns", () => {
  it.each([
    [
      "our own export",
      EXPORT,
      {
        fecha: "fecha",
        tipo: "tipo",
        cat: "categoría",
        desc: "descripción",
        cuenta: "cuenta",
        moneda: "moneda",
        monto: "monto",
        tasa: "tasa",
      },
    ],
    [
      "a bank's statement",
      ["Fecha Valor", "Referencia", "Concepto", "Importe (Bs)", "Saldo"],
      {
        fecha: "Fecha Valor",
        desc: "Concepto",
        monto: "Importe (Bs)",
        moneda: null,
        cuenta: null,
        cat: null,
        tipo: null,
        tasa: null,
      },
    ],
    [
      "English headings with a BOM",
      ["\uFEFFDate", "Description", "Amount", "Currency", "Account", "Category"],
      {
        fecha: "\uFEFFDate",
        desc: "Description",
        monto: "Amount",
        moneda: "Currency",
        cuenta: "Account",
        cat: "Category",
        tipo: null,
        tasa: null,
      },
    ],
  ])("%s", (_c, enc, esperado) => {
    expect(esEncabezado(enc)).toBe(true);
    expect(columnas(enc, adivinarMapeo(enc, null))).toEqual(expect.objectContaining(esperado));
  });

  it("a first row of data is no heading", () => {
    expect(esEncabezado(["16/12/2026", "Pan", "12,50"])).toBe(false);
    expect(esEncabezado(["fecha", "16/12/2026"])).toBe(false);
  });

  it("remembers the columns of the last import by their heading, and the account", () => {
    const enc = ["Día", "Qué", "Cuánto", "Dónde"];
    const m = adivinarMapeo(enc, null);
    expect(m.columnas.desc).toBe(-1);
    const elegido: Mapeo = { columnas: { ...m.columnas, desc: 1, monto: 2 }, cuenta: "pm" };
    const guardado = mapeoParaGuardar(enc, elegido);
    // The next file has the columns in another order.
    const otro = ["Cuánto", "Día", "Qué"];
    const n = adivinarMapeo(otro, guardado);
    expect(columnas(otro, n)).toEqual(expect.objectContaining({ fecha: "Día", desc: "Qué", monto: "Cuánto" }));
    // The account of rows that name none is never taken on trust: the file's currency guesses it.
    expect(n.cuenta).toBeNull();
  });
});

describe("reading the rows", () => {
  // The account of rows that name none chosen as "Efectivo $" (see below for none chosen).
  const leer = (filas: string[][], guardadas = new Set<string>()) =>
    leerFilas(filas, true, { ...adivinarMapeo(filas[0], null), cuenta: "efectivo" }, guardadas, AHORA);

  it("reads our own export back, Bs with their rate", () => {
    const [a, b] = leer([
      EXPORT,
      ["15/12/2026", "Gasto", "Comida y mercado", "Mercado", "Pago Móvil", "Bs", "3600", "36,5", "98,63"],
      ["2026-12-01", "Ingreso", "Sueldo / quincena", "Quincena", "Zelle", "$", "1.234,56", "", "1234,56"],
    ]);
    expect(a.mov).toEqual({
      tipo: "gasto",
      cat: "comida",
      desc: "Mercado",
      monto: 3600,
      cur: "BS",
      cuenta: "pm",
      fecha: expect.any(String),
      ts: dia(2026, 12, 15),
      tasa: 36.5,
    });
    expect(b.mov).toEqual(
      expect.objectContaining({ tipo: "ingreso", cat: "sueldo", monto: 1234.56, cur: "USD", cuenta: "zelle" }),
    );
    expect(b.mov).not.toHaveProperty("tasa");
  });

  it.each([
    [["", "Gasto", "", "Pan", "Efectivo $", "$", "2"], "Falta la fecha."],
    [["1 jul", "Gasto", "", "Pan", "Efectivo $", "$", "2"], FECHA_NO_SE_ENTIENDE],
    [["17/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "2"], FECHA_FUTURA],
    [["15/12/2026", "Gasto", "", " ", "Efectivo $", "$", "2"], FALTA_DESC],
    [["15/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "abc"], montoIlegible("abc")],
    [["15/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "0,00"], MONTO_CERO],
    [["15/12/2026", "Transferencia", "", "Cambio", "Zelle", "$", "20"], TIPO_INTERNO],
    [["15/12/2026", "Regalo", "", "Pan", "Zelle", "$", "20"], tipoIlegible("Regalo")],
    [["15/12/2026", "Gasto", "", "Pan", "Mi alcancía", "$", "2"], cuentaDesconocida("Mi alcancía")],
    [["15/12/2026", "Gasto", "", "Pan", "Zelle", "Bs", "2"], monedaDeOtraCuenta("BS", "Zelle")],
    [["15/12/2026", "Gasto", "", "Pan", "Pago Móvil", "Bs", "640", "cero"], "No se entiende la tasa «cero»."],
    [["15/12/2026", "Gasto", "", "Pan", "Pago Móvil", "Bs", "640", "0,00001"], "No se entiende la tasa «0,00001»."],
    [
      ["15/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "17" + "0".repeat(307)],
      montoAbsurdo("17" + "0".repeat(307)),
    ],
    [["15/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "2.000.000.000.000"], montoAbsurdo("2.000.000.000.000")],
    [["15/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "1,7e308"], montoIlegible("1,7e308")],
    [["15/12/2026", "Gasto", "", "Pan", "Pago Móvil", "Bs", "640", "1e-300"], "No se entiende la tasa «1e-300»."],
    [nueva(["15/12/2026", "Transferencia", "", "Cambio", "Zelle", "$", "20"], ["", "Zelle", "$", "20"]), MISMA_CUENTA],
    [
      nueva(["15/12/2026", "Transferencia", "", "Cambio", "Zelle", "$", "20"], ["", "Pago Móvil", "", ""]),
      TIPO_INTERNO,
    ],
    [
      nueva(["15/12/2026", "Transferencia", "", "Cambio", "Zelle", "$", "20"], ["", "Mi alcancía", "", "5"]),
      cuentaDesconocida("Mi alcancía"),
    ],
    [
      nueva(["15/12/2026", "Transferencia", "", "Cambio", "Zelle", "$", "20"], ["", "Pago Móvil", "$", "5"]),
      monedaDeOtraCuenta("USD", "Pago Móvil"),
    ],
    [
      nueva(["15/12/2026", "Gasto", "", "Pan", "Pago Móvil", "Bs", "640", "40"], ["quizás", "", "", ""]),
      tasaPropiaIlegible("quizás"),
    ],
  ])("refuses %j: %s", (fila, motivo) => {
    const [f] = leer([fila.length > EXPORT.length ? EXPORT_NUEVO : EXPORT, fila]);
    expect(f.mov).toBeNull();
    expect(f.motivo).toBe(motivo);
    expect(f.linea).toBe(2);
  });

  describe("a price in $", () => {
    const CON_PRECIO = [...EXPORT_NUEVO, "precio en $"];
    const fila = (cuenta: string, moneda: string, monto: string, tasa: string, precio: string, tipo = "Gasto") => [
      ...nueva(["15/12/2026", tipo, "", "Condominio", cuenta, moneda, monto, tasa], ["sí", "", "", ""]),
      precio,
    ];
    it.each([
      ["kept with the file's rate", fila("Pago Móvil", "Bs", "3903,75", "86,75", "45"), 86.75, 45],
      ["without a rate, the one of its two amounts", fila("Pago Móvil", "Bs", "3903,75", "", "45,00"), 86.75, 45],
      ["a dollar account's row has no price", fila("Zelle", "$", "45", "", "45"), undefined, undefined],
      ["an empty cell is no price", fila("Pago Móvil", "Bs", "640", "", ""), undefined, undefined],
    ])("%s", (_c, f, tasa, precioUSD) => {
      const [l] = leer([CON_PRECIO, f]);
      expect(l.motivo).toBeNull();
      expect(l.mov?.precioUSD).toBe(precioUSD);
      expect(l.mov?.tasa).toBe(tasa);
      if (precioUSD !== undefined) expect(l.mov?.tasaPropia).toBe(true);
    });
    it.each([["cuarenta"], ["0"], ["2.000.000.000.000"]])("refuses a price of %j", (precio) => {
      const [l] = leer([CON_PRECIO, fila("Pago Móvil", "Bs", "3903,75", "", precio)]);
      expect(l.mov).toBeNull();
      expect(l.motivo).toBe(precioIlegible(precio));
    });
  });

  it("takes today's row at the present moment, not at a noon still to come", () => {
    const [f] = leer([EXPORT, ["16/12/2026", "Gasto", "", "Pan", "Efectivo $", "$", "2"]]);
    expect(f.mov?.ts).toBe(AHORA.getTime());
  });

  it("an unknown category is Otros; a blank line is no row and keeps the line numbers", () => {
    const filas = leer([EXPORT, [""], ["15/12/2026", "Gasto", "Mascotas", "Perrarina", "pago movil", "", "640"]]);
    expect(filas).toHaveLength(1);
    expect(filas[0].linea).toBe(3);
    expect(filas[0].mov).toEqual(expect.objectContaining({ cat: "otros", cuenta: "pm", cur: "BS" }));
  });

  it.each([
    ["a list of expenses", ["12,50", "3"], ["gasto", "gasto"]],
    ["a bank statement", ["-12,50", "300"], ["gasto", "ingreso"]],
  ])("without a type column, %s", (_c, montos, tipos) => {
    const enc = ["fecha", "concepto", "monto"];
    const filas = leer([enc, ...montos.map((m) => ["15/12/2026", "X", m])]);
    expect(filas.map((f) => f.mov?.tipo)).toEqual(tipos);
    expect(filas.map((f) => f.mov?.monto)).toEqual(montos.map((m) => Math.abs(leerMonto(m)!)));
  });

  it("marks a row like a stored movement, or like an earlier row, as a likely duplicate", () => {
    const guardado: Movimiento = {
      id: 1,
      tipo: "gasto",
      cat: "comida",
      desc: "Panadería",
      monto: 2.5,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "",
      ts: new Date(2026, 11, 15, 8, 30).getTime(),
    };
    const filas = leer(
      [
        ["fecha", "descripción", "monto", "cuenta"],
        ["15/12/2026", "PANADERIA", "2,50", "Efectivo $"], // accents and case aside: the stored one
        ["15/12/2026", "Panadería", "2,50", "Zelle"], // another account
        ["14/12/2026", "Panadería", "2,50", "Efectivo $"], // another day
        ["15/12/2026", "Panadería", "2,51", "Efectivo $"], // another amount
        ["14/12/2026", "Panadería", "2.50", "efectivo"], // the row two above, written otherwise
      ],
      clavesGuardadas([guardado]),
    );
    expect(filas.map((f) => f.duplicado)).toEqual([true, false, false, false, true]);
  });
});

describe("adding the imported movements", () => {
  const SALDOS: Saldos = { efectivo: 100, zelle: 0, binance: 0, pm: 1000, bsBanco: 0 };
  const m = (desc: string, ts: number | undefined, monto = 1, tipo = "gasto"): Movimiento => ({
    id: ts ?? 7,
    tipo,
    cat: "otros",
    desc,
    monto,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "",
    ...(ts === undefined ? {} : { ts }),
  });

  it("puts each at its date among the stored ones, newest first, and moves the balances once", () => {
    const stored = [m("c", 300), m("a", 100), m("ejemplo", undefined)];
    const nuevos = [m("b", 200), m("d", 400, 5, "ingreso"), m("z", 50), m("a2", 100)].map(({ id: _id, ...r }) => r);
    const r = agregarImportados({ movs: stored, saldos: SALDOS }, nuevos, 1000)!;
    expect(r.movs.map((x) => x.desc)).toEqual(["d", "c", "b", "a2", "a", "z", "ejemplo"]);
    expect(r.saldos.efectivo).toBe(100 - 1 - 1 - 1 + 5);
    const ids = r.movs.map((x) => x.id);
    expect(new Set(ids).size).toBe(ids.length);
    for (const x of r.movs.filter((x) => !stored.includes(x))) expect(x.id).toBeLessThan(1000);
  });

  it("changes nothing when a balance would stop being a number", () => {
    const c = { movs: [], saldos: SALDOS };
    expect(
      agregarImportados(
        c,
        [
          { ...m("x", 1), monto: Number.MAX_VALUE },
          { ...m("y", 2), monto: Number.MAX_VALUE },
        ],
        9,
      ),
    ).toBeNull();
    expect(agregarImportados(c, [], 9)).toBeNull();
  });
});

describe("rows that name no account", () => {
  const SIN_CUENTA = ["fecha", "concepto", "monto"];
  const CON_MONEDA = ["fecha", "concepto", "monto", "moneda"];
  it.each([
    ["no currency column: nothing chosen", [SIN_CUENTA, ["15/12/2026", "Pago", "-1.250"]], null, null],
    ["a currency column in Bs: a bolívar account", [CON_MONEDA, ["15/12/2026", "Pago", "-1.250", "Bs"]], null, "pm"],
    ["in Bs, the remembered Bs account", [CON_MONEDA, ["15/12/2026", "Pago", "-1.250", "VES"]], "bsBanco", "bsBanco"],
    [
      "in $, a remembered Bs account is not taken",
      [CON_MONEDA, ["15/12/2026", "Pago", "-12", "USD"]],
      "bsBanco",
      "efectivo",
    ],
    [
      "both currencies: nothing chosen",
      [CON_MONEDA, ["15/12/2026", "Pago", "-12", "$"], ["15/12/2026", "Pago", "-1.250", "Bs"]],
      null,
      null,
    ],
  ])("%s", (_, filas, recordada, cuenta) => {
    const m = adivinarMapeo(filas[0], recordada ? { nombres: {}, cuenta: recordada } : null);
    const elegida = adivinarCuenta(filas, true, m, recordada ? { nombres: {}, cuenta: recordada } : null);
    expect(elegida).toBe(cuenta);
    const leidas = leerFilas(filas, true, { ...m, cuenta: elegida }, new Set(), AHORA);
    if (cuenta === null) expect(leidas.map((f) => [f.mov, f.motivo])).toEqual(leidas.map(() => [null, ELIGE_CUENTA]));
    else expect(leidas.map((f) => f.mov?.cuenta)).toEqual(leidas.map(() => cuenta));
  });

  it("a row that names its account needs no choice", () => {
    const filas = [
      ["fecha", "concepto", "monto", "cuenta"],
      ["15/12/2026", "Pago", "-12", "Zelle"],
      ["15/12/2026", "Pago", "-3", ""],
    ];
    const [a, b] = leerFilas(filas, true, adivinarMapeo(filas[0], null), new Set(), AHORA);
    expect(a.mov?.cuenta).toBe("zelle");
    expect(b.motivo).toBe(ELIGE_CUENTA);
  });
});

describe("a file read with the household's own accounts and categories", () => {
  const cat = catalogoDe({
    cuentas: [
      { key: "pm", name: "Pago Móvil Banesco", icon: "📱", cur: "BS", tipo: "pagoMovil" },
      { key: "c1", name: "Zinli", icon: "💳", cur: "USD", tipo: "otra" },
    ],
    categorias: [
      { key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#0984E3" },
      { key: "antojos", tipo: "gasto", label: "Salidas", icon: "🍕", color: "#E17055", oculta: true },
    ],
  });
  const fila = (cuenta: string, categoria: string, moneda = "$") => [
    "15/12/2026",
    "gasto",
    categoria,
    "Algo",
    cuenta,
    moneda,
    "10",
    "",
    "",
  ];
  it.each<[string, string[], Partial<Movimiento> | string]>([
    ["an added account and category by their names", fila("zinli", "colegio"), { cuenta: "c1", cat: "k1" }],
    [
      "a renamed account by its name",
      fila("Pago Movil Banesco", "Comida y mercado", "Bs"),
      { cuenta: "pm", cur: "BS" },
    ],
    ["a renamed account by its built-in name still", fila("Pago Móvil", "", "Bs"), { cuenta: "pm", cat: "otros" }],
    ["a hidden category by its new label", fila("Efectivo $", "salidas"), { cat: "antojos" }],
    ["an added account's currency checked", fila("Zinli", "Colegio", "Bs"), monedaDeOtraCuenta("BS", "Zinli")],
  ])("%s", (_c, f, esperado) => {
    const filas = [EXPORT, f];
    const [r] = leerFilas(
      filas,
      true,
      { ...adivinarMapeo(EXPORT, null), cuenta: null },
      new Set(),
      AHORA,
      undefined,
      cat,
    );
    if (typeof esperado === "string") expect(r.motivo).toBe(esperado);
    else expect(r.mov).toMatchObject(esperado);
  });

  it("guesses the account of a file in one currency among those in view", () => {
    const oculta = catalogoDe({
      cuentas: [{ key: "efectivo", name: "Efectivo $", icon: "💵", cur: "USD", tipo: "efectivo", oculta: true }],
    });
    const filas = [
      ["fecha", "descripción", "monto", "moneda"],
      ["15/12/2026", "Pan", "2", "$"],
    ];
    const m = adivinarMapeo(filas[0], null);
    expect(adivinarCuenta(filas, true, m, null, oculta)).toBe("zelle");
  });
});
