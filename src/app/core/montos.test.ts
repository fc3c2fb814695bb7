import { digitos, escribirNumero, fmt, fmtDecimal1, fmtEntero, leerNumero } from "./montos";
import { txt } from "./catalog";

describe("fmt", () => {
  it.each([
    [0, "0,00"],
    [92.47, "92,47"],
    [1000, "1.000,00"],
    [1234.5, "1.234,50"],
    [-1234.5, "-1.234,50"],
    [1000000, "1.000.000,00"],
    [-1234567.891, "-1.234.567,89"],
    // Halves away from zero on the decimal value, whatever the binary float below it.
    [0.125, "0,13"],
    [-0.125, "-0,13"],
    [2.675, "2,68"],
    [1.005, "1,01"],
    [999.995, "1.000,00"],
    [0.005, "0,01"],
    [-0.005, "-0,01"],
    [45.35000000000001, "45,35"],
    [120 - 42.35 - 14.1 - 18.2, "45,35"],
    [1324.5 * 92.85 + 29623.75, "152.603,58"],
    [-0.004, "0,00"],
    [-0.006, "-0,01"],
    [-0, "0,00"],
    [123.456, "123,46"],
    [999, "999,00"],
    [-999, "-999,00"],
    [1234567.1, "1.234.567,10"],
    // Absurd but finite amounts stay digits: no exponent notation, no "Infinity".
    [2 ** 70, "1.180.591.620.717.411.303.424,00"],
    [-(2 ** 70), "-1.180.591.620.717.411.303.424,00"],
    [
      2 ** 1020,
      BigInt(2 ** 1020)
        .toString()
        .replace(/\B(?=(\d{3})+$)/g, ".") + ",00",
    ],
  ])("fmt(%s) = %s", (n, txt) => {
    expect(fmt(n)).toBe(txt);
  });
});

describe("whole-number and one-decimal formats", () => {
  it.each([
    [12.5, "13"],
    [0.5, "1"],
    [-0.3, "-0"],
    [-12.5, "-13"],
    [11.8, "12"],
    [35, "35"],
    [9.6, "10"],
  ])("fmtEntero(%s) = %s", (n, txt) => expect(fmtEntero(n)).toBe(txt));

  it.each([
    [1.25, "1.3"],
    [0, "0.0"],
    [145, "145.0"],
    [145 / 115.71, "1.3"],
    [1234.56, "1234.6"],
  ])("fmtDecimal1(%s) = %s", (n, txt) => expect(fmtDecimal1(n)).toBe(txt));

  it("writes whole numbers as plain digits", () => {
    expect(digitos(1500)).toBe("1500");
    expect(digitos(2e21)).toBe("2000000000000000000000");
  });
});

// A stored name or note may be anything a restored file carried.
it.each([
  ["Ana", "Ana"],
  [12, "12"],
  [null, ""],
  [{ a: 1 }, ""],
  [undefined, ""],
])("txt(%o) is %j", (x, t) => expect(txt(x)).toBe(t));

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
