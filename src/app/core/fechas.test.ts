import { FECHA_FUTURA, FECHA_ILEGIBLE } from "./dias";
import { diasDesde, leerFecha, momentoDe, textoFecha } from "./fechas";
import { edadVale } from "./vales";

const AHORA = new Date(2026, 11, 16, 9, 30);

describe("the date field", () => {
  it.each([
    ["16/12/2026", { ts: AHORA.getTime() }],
    ["1/7/2026", { ts: new Date(2026, 6, 1, 12).getTime() }],
    [" 01-07-26 ", { ts: new Date(2026, 6, 1, 12).getTime() }],
    ["29.02.2024", { ts: new Date(2024, 1, 29, 12).getTime() }],
    ["17/12/2026", { error: FECHA_FUTURA }],
    ["1/1/2027", { error: FECHA_FUTURA }],
    ["31/02/2026", { error: FECHA_ILEGIBLE }],
    ["2026-12-01", { error: FECHA_ILEGIBLE }],
    ["", { error: FECHA_ILEGIBLE }],
    ["ayer", { error: FECHA_ILEGIBLE }],
  ])("%j gives %j", (texto, esperado) => {
    expect(momentoDe(texto, AHORA)).toEqual(esperado);
  });

  it("writes today as the field shows it and reads it back", () => {
    expect(textoFecha(new Date(2026, 2, 5))).toBe("05/03/2026");
    expect(leerFecha(textoFecha(AHORA))).toEqual({ y: 2026, m: 11, d: 16 });
  });
});

describe("an IOU's age", () => {
  it.each([
    ["the same day", new Date(2026, 11, 16, 23, 59), 0],
    ["the next morning", new Date(2026, 11, 17, 0, 1), 1],
    ["across a month and a year", new Date(2027, 0, 15, 8), 30],
  ])("%s", (_c, now, dias) => {
    const ts = new Date(2026, 11, 16, 12).getTime();
    expect(diasDesde(ts, now)).toBe(dias);
    expect(edadVale({ id: 1, tipo: "debo", persona: "x", monto: 1, cur: "USD", nota: "", dias: 99, ts }, now)).toBe(
      dias,
    );
  });

  it("an IOU without a date keeps its stored days however time passes", () => {
    const v = { id: 1, tipo: "debo", persona: "x", monto: 1, cur: "USD", nota: "", dias: 12 };
    expect(edadVale(v, new Date(2030, 0, 1))).toBe(12);
    expect(edadVale({ ...v, ts: null }, new Date(2030, 0, 1))).toBe(12);
  });
});
