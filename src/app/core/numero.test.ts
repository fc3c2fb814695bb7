import { escribirNumero, leerNumero } from "./numero";

describe("leerNumero", () => {
  it.each<[string, number | null]>([
    // Comma as the decimal mark, as people here type.
    ["36,5", 36.5],
    ["35,5", 35.5],
    ["12,5", 12.5],
    ["0,75", 0.75],
    [",5", 0.5],
    ["12,", 12],
    // Both marks: the last one is the decimal mark, the other groups thousands.
    ["1.234,56", 1234.56],
    ["1,234.56", 1234.56],
    ["1.234.567,89", 1234567.89],
    ["1,234,567.8", 1234567.8],
    ["1.234,", 1234],
    ["1.000.000,00", 1000000],
    // Points alone: a group of exactly three digits is thousands, anything else the decimal point.
    ["2.200", 2200],
    ["1.234.567", 1234567],
    ["12.345", 12345],
    ["0.125", 0.125],
    [".125", 0.125],
    ["12.5", 12.5],
    ["12.50", 12.5],
    ["1.2345", 1.2345],
    ["1234.567", 1234.567],
    ["12.", 12],
    // Plain digits, spaces around, sign and zeros.
    ["1500", 1500],
    ["  42,5 \t", 42.5],
    ["007", 7],
    ["0", 0],
    ["-0", 0],
    ["-12,5", -12.5],
    ["−1.234,56", -1234.56],
    // Refused: never truncated to what happens to read.
    ["", null],
    ["   ", null],
    ["abc", null],
    ["12abc", null],
    ["abc12", null],
    ["1 234", null],
    [",", null],
    [".", null],
    ["-", null],
    ["1,234,567", null],
    ["1.23.456", null],
    ["1.2.3", null],
    ["1234.567,8", null],
    ["12.34,5", null],
    ["1.234,5,6", null],
    ["1,234.5.6", null],
    ["0.123,45", null],
    ["12.,5", null],
    ["+5", null],
    ["--5", null],
    ["5-", null],
    ["1e3", null],
    ["Infinity", null],
    ["NaN", null],
    ["9".repeat(400), null],
    ["12,5 Bs", null],
    ["$12", null],
  ])("%j → %s", (texto, esperado) => {
    expect(leerNumero(texto)).toBe(esperado);
  });
});

describe("escribirNumero", () => {
  it.each<[number, string]>([
    [0, "0,00"],
    [12, "12,00"],
    [12.5, "12,50"],
    [36.5123, "36,5123"],
    [0.125, "0,125"],
    [2200, "2.200,00"],
    [1234.56, "1.234,56"],
    [1234567.891, "1.234.567,891"],
    [-1234.5, "-1.234,50"],
    [1e21, "1.000.000.000.000.000.000.000,00"],
    [1.5e-7, "0,00000015"],
    [NaN, ""],
    [Infinity, ""],
  ])("%s → %j", (n, texto) => {
    expect(escribirNumero(n)).toBe(texto);
  });

  it.each([0.1, 0.125, 2.675, 36.5, 92.47, 2200, 1234.56, 1e-7, 123456789.123, 2 ** 60, 1.7976931348623157e308])(
    "what it writes reads back as the same number: %s",
    (n) => {
      expect(leerNumero(escribirNumero(n))).toBe(n);
      expect(leerNumero(escribirNumero(-n))).toBe(-n);
    },
  );
});
