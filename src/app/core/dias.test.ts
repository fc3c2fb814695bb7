import { afterEach, describe, expect, it, vi } from "vitest";
import { diaReal, dos, enMesActual, hoy, momentoReal } from "./dias";

describe("dos", () => {
  it.each([
    [0, "00"],
    [5, "05"],
    [12, "12"],
    [2026, "2026"],
  ])("%d → %s", (n, t) => expect(dos(n)).toBe(t));
});

describe("real days and moments", () => {
  it.each([
    ["a plain day", [2026, 11, 16], true],
    ["29 February of a leap year", [2024, 1, 29], true],
    ["29 February of another year", [2026, 1, 29], false],
    ["31 April", [2026, 3, 31], false],
    ["month 13", [2026, 12, 1], false],
    ["day 0", [2026, 0, 0], false],
  ] as const)("%s", (_c, [y, m, d], real) => {
    expect(diaReal(y, m, d)).toEqual(real ? { y, m, d } : null);
  });

  it.each([
    ["a full stamp", [2025, 0, 5, 9, 30, 7], true],
    ["hour 24", [2025, 0, 5, 24, 0, 0], false],
    ["minute 60", [2025, 0, 5, 9, 60, 0], false],
    ["second 60", [2025, 0, 5, 9, 59, 60], false],
  ] as const)("%s", (_c, [y, m, d, h, mi, s], real) => {
    const t = momentoReal(y, m, d, h, mi, s);
    expect(t?.getTime() ?? null).toBe(real ? new Date(y, m, d, h, mi, s).getTime() : null);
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
