// Splitting a spreadsheet file into rows (papaparse, as the page loads it) and opening one through the
// host: the separator each kind of file uses, quoted fields, and a refusal passed on as it came.
import Papa from "papaparse";
import { afterEach, describe, expect, it } from "vitest";
import { abrirCsv, LARGO_MAXIMO, partir, partirPorPartes } from "../../src/app/platform/importar";
import { FakeHost, conHost, sinHost } from "../fake/enJsdom";

describe("splitting a file into rows", () => {
  it.each([
    [
      "a spreadsheet set to Spanish",
      "\uFEFFfecha;monto\r\n15/12/2026;1.234,56\r\n",
      [["fecha", "monto"], ["15/12/2026", "1.234,56"], [""]],
    ],
    [
      "commas, the decimal comma quoted",
      'fecha,monto\n15/12/2026,"1.234,56"\n',
      [["fecha", "monto"], ["15/12/2026", "1.234,56"], [""]],
    ],
    [
      "tabs (copied from a spreadsheet)",
      "fecha\tmonto\n15/12/2026\t12.5",
      [
        ["fecha", "monto"],
        ["15/12/2026", "12.5"],
      ],
    ],
    [
      "a text with the separator, a quote and a line break",
      'fecha;descripción\n15/12/2026;"Pan; ""criollo""\ny café"\n',
      [["fecha", "descripción"], ["15/12/2026", 'Pan; "criollo"\ny café'], [""]],
    ],
  ])("%s", (_c, texto, filas) => expect(partir(Papa, texto)).toEqual(filas));
});

describe("splitting a long file a piece at a time", () => {
  // Pieces of a few characters cut every kind of row somewhere: inside a quoted field with a line
  // break or a doubled quote, between CR and LF, right after a closing quote.
  const textos: [string, string][] = [
    [
      "CR LF lines with quoted fields",
      'fecha;desc;monto\r\n15/12/2026;"Pan; ""criollo""\r\ny café";1,5\r\n16/12/2026;Taxi;3\r\n',
    ],
    ["LF lines, commas, a blank line, no final break", 'a,b\n1,"x\ny"\n\n2,"""q"""\n3,z'],
    ["no quote at all", "fecha\tmonto\n15/12/2026\t12.5\n16/12/2026\t3\n"],
    ["one row only", "fecha;monto"],
    ["nothing", ""],
  ];
  it.each(textos)("%s: the rows of the whole text, whatever the pieces", async (_c, texto) => {
    const entero = partir(Papa, texto);
    for (const tramo of [1, 2, 3, 5, 8, 13, 1000])
      expect(await partirPorPartes(Papa, texto, undefined, tramo)).toEqual(entero);
  });

  it("tells its progress up to the whole", async () => {
    const partes: number[] = [];
    const texto = Array.from({ length: 50 }, (_, i) => `${i};"fila ${i}"`).join("\n");
    await partirPorPartes(Papa, texto, (x) => partes.push(x), 64);
    expect(partes[0]).toBe(0);
    expect(partes.at(-1)).toBe(1);
    expect([...partes].sort((a, b) => a - b)).toEqual(partes);
  });

  it("cuts a huge field and marks it, keeping the rows around it", async () => {
    const enorme = "x".repeat(3 * 1024 * 1024);
    const filas = await partirPorPartes(Papa, `fecha;desc\n15/12/2026;"${enorme}"\n16/12/2026;Pan\n`, undefined, 4096);
    expect(filas.map((f) => f.map((c) => c.length))).toEqual([[5, 4], [10, LARGO_MAXIMO + 1], [10, 3], [0]]);
    expect(filas[1][1].endsWith("…")).toBe(true);
  });
});

describe("opening a file through the host", () => {
  afterEach(() => sinHost());

  it("gives the rows, nothing when cancelled, and the host's reason when refused", async () => {
    const h = conHost(new FakeHost());
    (window as unknown as { Papa: typeof Papa }).Papa = Papa;
    h.elegidoTexto = "fecha;monto\n15/12/2026;2\n";
    expect(await abrirCsv()).toEqual({ filas: [["fecha", "monto"], ["15/12/2026", "2"], [""]] });
    h.elegidoTexto = null;
    expect(await abrirCsv()).toBeNull();
    h.falla.text_import = "El archivo es demasiado grande (más de 32 MiB): elige un archivo CSV.";
    expect(await abrirCsv()).toEqual({
      error: "El archivo es demasiado grande (más de 32 MiB): elige un archivo CSV.",
    });
  });
});
