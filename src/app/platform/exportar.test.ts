import { describe, expect, it } from "vitest";
import { lineasPorPartes } from "./exportar";

describe("lines made a slice at a time", () => {
  it.each([
    ["nothing", 0, 120],
    ["one line", 1, 120],
    ["many slices, one clock reading each", 1000, 0],
    ["one slice", 1000, 10_000],
  ])("%s: every line once, in order, and the progress up to 1", async (_, n, tramoMs) => {
    const items = Array.from({ length: n }, (_, i) => i);
    const avance: number[] = [];
    // Every seventh item is no line at all.
    const partes: string[] = [];
    await lineasPorPartes(
      items,
      (i) => (i % 7 === 3 ? null : `l${i}`),
      (p) => partes.push(p),
      (h) => avance.push(h),
      tramoMs,
    );
    const esperado = items.filter((i) => i % 7 !== 3).map((i) => `l${i}\r\n`);
    expect(partes.join("")).toBe(esperado.join(""));
    // Every part is whole lines, none empty.
    for (const p of partes) expect(p).toMatch(/^(l\d+\r\n)+$/);
    expect(avance[avance.length - 1]).toBe(1);
    expect(avance).toEqual([...avance].sort((a, b) => a - b));
    if (tramoMs === 0 && n > 0) expect(avance.length).toBeGreaterThan(2);
  });
});
