import { digitos, enMesActual, fmt, fmtDecimal1, fmtEntero, hoy, txt } from "./format";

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

describe("hoy", () => {
  afterEach(() => vi.useRealTimers());

  it.each([
    [0, "ene."],
    [1, "feb."],
    [2, "mar."],
    [3, "abr."],
    [4, "may."],
    [5, "jun."],
    [6, "jul."],
    [7, "ago."],
    [8, "sept."],
    [9, "oct."],
    [10, "nov."],
    [11, "dic."],
  ])("month %i gives %s", (mes, abrev) => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, mes, 15, 12));
    expect(hoy()).toBe(`15 ${abrev}`);
  });

  it("turns over at local midnight", () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 0, 31, 23, 59, 59));
    expect(hoy()).toBe("31 ene.");
    vi.setSystemTime(new Date(2025, 1, 1, 0, 0, 0));
    expect(hoy()).toBe("1 feb.");
  });
});

describe("enMesActual", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2025, 6, 10, 12)); // 10 July 2025, local time
  });
  afterEach(() => vi.useRealTimers());

  const inicioJulio = new Date(2025, 6, 1).getTime();
  const inicioAgosto = new Date(2025, 7, 1).getTime();

  it.each([
    ["first millisecond of the month", inicioJulio, true],
    ["last millisecond of the previous month", inicioJulio - 1, false],
    ["last millisecond of the month", inicioAgosto - 1, true],
    ["first millisecond of the next month", inicioAgosto, false],
    ["ts 0 (1 January 1970)", 0, false],
    ["a ts that is no valid time", 1e300, false],
    ["null ts", null, true],
  ])("%s", (_caso, ts, esperado) => {
    expect(enMesActual({ ts: ts as number | null })).toBe(esperado);
  });

  it("counts a movement without ts, and no movement at all", () => {
    expect(enMesActual({})).toBe(true);
    expect(enMesActual(undefined)).toBe(true);
    expect(enMesActual(null)).toBe(true);
  });

  it("uses the local month boundary, not UTC's", () => {
    // In a zone west of UTC, local midnight of 1 July is already 1 July in UTC too, but the
    // last local hour of 30 June is 1 July in UTC: it must not count.
    const ultimaHoraJunio = inicioJulio - 3600_000;
    const offsetMin = new Date(ultimaHoraJunio).getTimezoneOffset();
    expect(offsetMin).not.toBe(0); // the suite runs in a fixed zone west of UTC (vitest.config.ts)
    expect(new Date(ultimaHoraJunio).getUTCMonth()).toBe(6);
    expect(enMesActual({ ts: ultimaHoraJunio })).toBe(false);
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
