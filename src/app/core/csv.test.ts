import type { Movimiento } from "./catalog";
import { BOM, campoTexto, csvMovimientos } from "./csv";
import { numeroConComa } from "./montos";
import { alDolar, tasaEn } from "./tasas";

describe("a text field", () => {
  it.each([
    ["plain", "Mercado", "Mercado"],
    ["a separator is quoted", "Pan; queso", '"Pan; queso"'],
    ["quotes are doubled inside quotes", 'El "chino"', '"El ""chino"""'],
    ["a line break is quoted", "a\nb", '"a\nb"'],
    ["a formula is defused", '=HYPERLINK("x")', '"\'=HYPERLINK(""x"")"'],
    ["a leading plus", "+58 412", "'+58 412"],
    ["a leading minus", "-2+3", "'-2+3"],
    ["a leading at", "@SUM(A1)", "'@SUM(A1)"],
    ["a leading tab", "\t=1", "'\t=1"],
    ["an inner sign stays", "a=b", "a=b"],
    ["no text is empty", null, ""],
  ])("%s", (_, v, out) => {
    expect(campoTexto(v)).toBe(out);
  });
});

describe("a number field", () => {
  it.each([
    [1234.5, 2, "1234,5"],
    [-5, 2, "-5"],
    [0.125, 2, "0,13"],
    [36.12345, 4, "36,1235"],
    [-0.001, 2, "0"],
    [1e22, 2, "10000000000000000000000"],
    [NaN, 2, ""],
  ])("%s", (v, d, out) => {
    expect(numeroConComa(v, d)).toBe(out);
  });
});

const ENCABEZADO_ESPERADO =
  "fecha;tipo;categoría;descripción;cuenta;moneda;monto;tasa;monto en $;tasa propia;cuenta destino;moneda destino;monto destino;precio en $";

describe("the file", () => {
  const historial = [{ fecha: "2026-12-01", tasa: 40 }];
  const ts = new Date(2026, 11, 5, 12).getTime();
  const movs = [
    { id: 1, tipo: "gasto", cat: "comida", desc: "=1+1", monto: 800, cur: "BS", cuenta: "pm", fecha: "", ts },
    {
      id: 2,
      tipo: "ingreso",
      cat: "sueldo",
      desc: "Quincena; diciembre",
      monto: 150.5,
      cur: "USD",
      cuenta: "zelle",
      fecha: "",
      ts,
    },
    {
      id: 3,
      tipo: "ajuste",
      cat: "",
      desc: "Ajuste",
      monto: -5,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "1 jul",
      ts: null,
    },
    {
      id: 6,
      tipo: "meta",
      cat: "meta",
      desc: "A la meta: Moto",
      monto: -40,
      cur: "USD",
      cuenta: "zelle",
      fecha: "",
      ts,
      meta: 2,
    },
    null,
  ] as unknown as Movimiento[];
  const texto = csvMovimientos(movs, alDolar(historial, 50), tasaEn(historial), 50);
  it("starts with a byte-order mark and the heading, one line per movement", () => {
    expect(texto.startsWith(BOM + ENCABEZADO_ESPERADO + "\r\n")).toBe(true);
    expect(texto.slice(1).split("\r\n")).toEqual([
      ENCABEZADO_ESPERADO,
      "05/12/2026;Gasto;Comida y mercado;'=1+1;Pago Móvil;Bs;800;40;20;;;;;",
      '05/12/2026;Ingreso;Sueldo / quincena;"Quincena; diciembre";Zelle;$;150,5;;150,5;;;;;',
      "1 jul;Ajuste;;Ajuste;Efectivo $;$;-5;;-5;;;;;",
      "05/12/2026;Meta;;A la meta: Moto;Zelle;$;-40;;-40;;;;;",
      "",
    ]);
  });
  it("carries a transfer's arriving side and its operation's rate, and a rate of the movement's own", () => {
    const transferencias = [
      {
        id: 4,
        tipo: "transferencia",
        cat: "transferencia",
        desc: "Cambio Zelle a Bs",
        monto: 100,
        cur: "USD",
        cuenta: "zelle",
        fecha: "",
        ts,
        destino: "pm",
        montoDestino: 8950,
        curDestino: "BS",
        tasa: 89.5,
      },
      { ...movs[0], id: 5, desc: "Pagado a otra tasa", tasa: 36.5, tasaPropia: true },
      { ...movs[0], id: 6, desc: "Condominio", monto: 3903.75, tasa: 86.75, tasaPropia: true, precioUSD: 45 },
      // A price without the own rate it was paid at is no price.
      { ...movs[0], id: 7, desc: "Sin tasa", precioUSD: 45 },
    ] as unknown as Movimiento[];
    const lineas = csvMovimientos(transferencias, alDolar(historial, 50), tasaEn(historial), 50).split("\r\n");
    expect(lineas.slice(1, 5)).toEqual([
      "05/12/2026;Transferencia;;Cambio Zelle a Bs;Zelle;$;100;89,5;100;sí;Pago Móvil;Bs;8950;",
      "05/12/2026;Gasto;Comida y mercado;Pagado a otra tasa;Pago Móvil;Bs;800;36,5;21,92;sí;;;;",
      "05/12/2026;Gasto;Comida y mercado;Condominio;Pago Móvil;Bs;3903,75;86,75;45;sí;;;;45",
      "05/12/2026;Gasto;Comida y mercado;Sin tasa;Pago Móvil;Bs;800;40;20;;;;;",
    ]);
  });
});
