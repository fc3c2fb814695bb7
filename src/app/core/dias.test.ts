import { describe, expect, it } from "vitest";
import { diaReal, dos, momentoReal } from "./dias";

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
