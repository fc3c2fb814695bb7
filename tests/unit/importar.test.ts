// Splitting a spreadsheet file into rows (papaparse, as the page loads it) and opening one through the
// host: the separator each kind of file uses, quoted fields, and a refusal passed on as it came.
import Papa from "papaparse";
import { afterEach, describe, expect, it } from "vitest";
import { abrirCsv, partir } from "../../src/app/platform/importar";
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
