import { backupMoment } from "./backupFormat";
import { prunableBackups } from "./backupRetention";

// Names for local moments; the tests run in a fixed zone (vitest.config.ts).
const p2 = (n: number) => String(n).padStart(2, "0");
const at = (d: Date) =>
  `kivo-finanzas-${d.getFullYear()}${p2(d.getMonth() + 1)}${p2(d.getDate())}-${p2(d.getHours())}${p2(d.getMinutes())}${p2(d.getSeconds())}.json`;
const NOW = new Date(2026, 11, 16, 12, 0, 0); // Wednesday 16 December 2026
const ago = (days: number, minutes = 0) => at(new Date(2026, 11, 16 - days, 12, -minutes, 0));
const kept = (names: string[], now = NOW) => {
  const gone = new Set(prunableBackups(names, now));
  return names.filter((n) => !gone.has(n));
};

describe("backup retention", () => {
  it("keeps everything while there are at most fifteen", () => {
    const names = Array.from({ length: 15 }, (_, i) => ago(400 + i));
    expect(prunableBackups(names, NOW)).toEqual([]);
  });

  it("16 saves a few seconds apart leave the fifteen newest", () => {
    const names = Array.from({ length: 16 }, (_, i) => at(new Date(2026, 11, 16, 11, 59, 59 - i * 3)));
    expect(prunableBackups(names, NOW)).toEqual([names[15]]);
  });

  it("the copy being restored, the oldest of 16 of today, stays through the rotation after the copy of before", () => {
    const names = Array.from({ length: 16 }, (_, i) => at(new Date(2026, 11, 16, 11, 59, 59 - i * 3)));
    const restored = names[15];
    expect(prunableBackups(names, NOW, [restored])).toEqual([]);
    // Any other old copy still goes.
    expect(prunableBackups([...names, ago(0, 30)], NOW, [restored])).toEqual([ago(0, 30)]);
  });

  it("after a burst of saves, the newest of each earlier day, week and month stays", () => {
    const burst = Array.from({ length: 40 }, (_, i) => ago(0, i));
    const history = [
      ago(1),
      ago(1, 30), // yesterday: the later one stays
      ago(6),
      ago(7), // Thu 10 and Wed 9 December: both last week; day 6 is also within 7 days
      ago(20),
      ago(22), // Thu 26 and Tue 24 November: one week, the newer stays
      ago(60),
      ago(62), // October: one month, beyond the eight weeks
      ago(200), // May
      ago(400), // over a year: nothing keeps it
    ];
    const k = kept([...burst, ...history]);
    expect(k.filter((n) => burst.includes(n))).toEqual(burst.slice(0, 15));
    expect(k.filter((n) => history.includes(n))).toEqual([ago(1), ago(6), ago(20), ago(60), ago(200)]);
  });

  it("with a save every day for over a year, each of the last 12 months and 8 weeks keeps its newest", () => {
    const names = Array.from({ length: 420 }, (_, d) => ago(d));
    const k = new Set(kept(names));
    expect(k.size).toBeLessThanOrEqual(15 + 7 + 8 + 12);
    for (let m = 1; m < 12; m++) expect(k).toContain(at(new Date(2026, 11 - m + 1, 0, 12))); // last day of the month
    for (let w = 1; w < 8; w++) expect(k).toContain(at(new Date(2026, 11, 13 - 7 * (w - 1), 12))); // its Sunday
    expect(k).not.toContain(at(new Date(2025, 11, 31, 12)));
    for (let d = 0; d < 15; d++) expect(k).toContain(ago(d));
  });

  it.each([
    "notes.json",
    "kivo-finanzas-manual.json",
    "kivo-finanzas-20200101-000000.json.bak",
    "kivo-finanzas-20201301-000000.json", // month 13
    "kivo-finanzas-20210229-000000.json", // no 29 February in 2021
    "kivo-finanzas-20200101-006000.json", // minute 60
    "Kivo-finanzas-20200101-000000.json",
    "kivo-finanzas-2020011-0000000.json",
  ])("never gives up the foreign name %s", (foreign) => {
    const names = [foreign, ...Array.from({ length: 30 }, (_, i) => ago(500 + i))];
    const gone = prunableBackups(names, NOW);
    expect(gone).not.toContain(foreign);
    expect(gone).toHaveLength(15); // the old stamped ones beyond fifteen do go
  });

  it("a clock set back keeps the fifteen by name order and never deletes the newest", () => {
    const future = Array.from({ length: 20 }, (_, i) => ago(-30 - i));
    const names = [...future, ago(0)];
    const gone = prunableBackups(names, NOW);
    expect(gone).not.toContain(ago(0)); // today's newest: the day rule keeps it
    expect(gone).toHaveLength(5);
  });

  it("reads the stamp as local time", () => {
    expect(backupMoment("kivo-finanzas-20250105-093007.json")).toEqual(new Date(2025, 0, 5, 9, 30, 7));
    expect(backupMoment("kivo-finanzas-20250105-093007.json ")).toBeNull();
  });
});
