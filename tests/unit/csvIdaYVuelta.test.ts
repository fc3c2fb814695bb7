// A file "Exportar CSV" wrote, read back by "Importar CSV", gives the movements it was made from.
import Papa from "papaparse";
import type { Movimiento } from "../../src/app/core/catalog";
import { csvMovimientos } from "../../src/app/core/csv";
import { hoy } from "../../src/app/core/dias";
import { adivinarCuenta, adivinarMapeo, clavesGuardadas, esEncabezado, leerFilas } from "../../src/app/core/importar";
import { alDolar, tasaEn } from "../../src/app/core/tasas";
import { partir } from "../../src/app/platform/importar";

const AHORA = new Date(2026, 11, 20, 18);
const HISTORIAL = [{ fecha: "2026-12-01", tasa: 88.1 }];
let n = 0;
function mov(dia: number, o: Partial<Movimiento> & Record<string, unknown>): Movimiento {
  const ts = new Date(2026, 11, dia, 12).getTime();
  return {
    id: ++n,
    tipo: "gasto",
    cat: "comida",
    desc: "Mercado",
    monto: 10,
    cur: "USD",
    cuenta: "efectivo",
    fecha: hoy(new Date(ts)),
    ts,
    ...o,
  } as Movimiento;
}

const MOVS: Movimiento[] = [
  mov(18, {
    tipo: "transferencia",
    cat: "transferencia",
    desc: "Cambio Zelle a Bs",
    monto: 100,
    cuenta: "zelle",
    destino: "pm",
    montoDestino: 8950,
    curDestino: "BS",
    tasa: 89.5,
  }),
  mov(18, {
    tipo: "transferencia",
    cat: "transferencia",
    desc: "Bs al dólar",
    monto: 1000,
    cur: "BS",
    cuenta: "bsBanco",
    destino: "binance",
    montoDestino: 11.11,
    curDestino: "USD",
    tasa: 1000 / 11.11,
  }),
  mov(17, {
    tipo: "transferencia",
    cat: "transferencia",
    desc: "Transferencia",
    monto: 40,
    cuenta: "efectivo",
    destino: "zelle",
    montoDestino: 40,
    curDestino: "USD",
  }),
  mov(16, { desc: "=SUMA(A1:A3)", monto: 920, cur: "BS", cuenta: "pm", tasa: 88.1 }),
  mov(16, {
    desc: "+58 412 pago",
    cat: "salud",
    monto: 1250,
    cur: "BS",
    cuenta: "bsBanco",
    tasa: 36.5,
    tasaPropia: true,
  }),
  mov(16, {
    desc: "Condominio",
    cat: "servicios",
    monto: 3903.75,
    cur: "BS",
    cuenta: "pm",
    tasa: 86.75,
    tasaPropia: true,
    precioUSD: 45,
  }),
  mov(15, { desc: "-2 de descuento", cat: "antojos", monto: 3.5 }),
  mov(15, { desc: "@tienda", cat: "otros", monto: 4 }),
  mov(14, { tipo: "ingreso", cat: "sueldo", desc: 'Quincena; "diciembre"', monto: 1234.56, cuenta: "zelle" }),
  mov(14, { tipo: "ajuste", cat: "ajuste", desc: "Ajuste de saldo", monto: -2.5 }),
  mov(13, { tipo: "ajuste", cat: "ajuste", desc: "Ajuste de saldo", monto: 150, cur: "BS", cuenta: "pm" }),
  // A goal's movements keep their sign and stay neither income nor spending (the file holds no link to the goal).
  mov(12, { tipo: "meta", cat: "meta", desc: "A la meta: Moto", monto: -40, cuenta: "zelle" }),
  mov(12, { tipo: "meta", cat: "meta", desc: "De la meta: Moto", monto: 15 }),
];

function importar(texto: string, guardados: Movimiento[] = []) {
  const filas = partir(Papa, texto);
  const conEncabezado = esEncabezado(filas[0]);
  const m = adivinarMapeo(conEncabezado ? filas[0] : null, null);
  const mapeo = { ...m, cuenta: adivinarCuenta(filas, conEncabezado, m, null) };
  return leerFilas(filas, conEncabezado, mapeo, clavesGuardadas(guardados), AHORA);
}

const sinId = ({ id: _, ...m }: Movimiento) => m;

describe("export, then import", () => {
  const texto = csvMovimientos(MOVS, alDolar(HISTORIAL, 92.85), tasaEn(HISTORIAL), 92.85);

  it("gives the same movements: transfers as transfers, texts as they were written, rates and own rates", () => {
    const filas = importar(texto);
    expect(filas.map((f) => f.motivo)).toEqual(MOVS.map(() => null));
    const leidos = filas.map((f) => f.mov!);
    leidos.forEach((m, i) => {
      const original = sinId(MOVS[i]);
      // A rate comes back from its written decimals (or a transfer's two amounts): equal to the céntimo.
      const { tasa, ...resto } = m as Movimiento;
      const { tasa: tasaOriginal, ...restoOriginal } = original;
      expect(resto).toEqual(restoOriginal);
      if (tasaOriginal === undefined) expect(tasa).toBeUndefined();
      else expect(tasa).toBeCloseTo(tasaOriginal as number, 4);
    });
  });

  it("into the data it came from, every row is a likely duplicate, the escaped texts too", () => {
    const filas = importar(texto, MOVS);
    expect(filas.map((f) => [f.mov?.desc, f.duplicado])).toEqual(MOVS.map((m) => [m.desc, true]));
  });
});
