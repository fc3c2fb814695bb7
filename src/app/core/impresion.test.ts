import { describe, expect, it } from "vitest";
import { paginar, type Pieza } from "./impresion";

const p = (alto: number, m: Partial<Pieza> = {}): Pieza => ({ alto, ...m });

describe("sheets of a printed report", () => {
  it.each<[string, Pieza[], number, [number[], boolean][]]>([
    ["all on one sheet", [p(30), p(40), p(30)], 100, [[[0, 1, 2], false]]],
    [
      "a piece that does not fit opens the next sheet",
      [p(60), p(50)],
      100,
      [
        [[0], false],
        [[1], false],
      ],
    ],
    [
      "exactly full stays on the sheet",
      [p(60), p(40), p(1)],
      100,
      [
        [[0, 1], false],
        [[2], false],
      ],
    ],
    [
      "a piece taller than a sheet sits alone",
      [p(10), p(150), p(10)],
      100,
      [
        [[0], false],
        [[1], false],
        [[2], false],
      ],
    ],
    [
      "a list's heading never ends a sheet without its first row",
      [p(70), p(20, { conSiguiente: true }), p(15, { cabeza: 20 }), p(15, { cabeza: 20 })],
      100,
      [
        [[0], false],
        [[1, 2, 3], false],
      ],
    ],
    [
      "rows that run over repeat the heading, which takes its room",
      [p(20, { conSiguiente: true }), ...Array.from({ length: 8 }, () => p(20, { cabeza: 20 }))],
      100,
      [
        [[0, 1, 2, 3, 4], false],
        [[5, 6, 7, 8], true],
      ],
    ],
    ["nothing to print is no sheet", [], 100, []],
  ])("%s", (_, piezas, alto, hojas) => {
    expect(paginar(piezas, alto).map((h) => [h.piezas, h.conCabeza])).toEqual(hojas);
  });
});
