// A spreadsheet file the person opens: through the host's open dialog (the page never sees the path),
// or, in a plain browser, through a file input. Its text is split into rows by papaparse, a file of
// its own (vendor/papaparse.js) added to the page on first use, so the start-up script stays as it was.
import type PapaT from "papaparse";
import { LARGO_MAXIMO } from "../core/importar";
import { cargarVendor } from "../core/vendor";
import { host, invocar } from "./host";

type Papa = typeof PapaT;

/** The same bound as the host's, with the same texts. */
export const TEXTO_MAXIMO = 32 * 1024 * 1024;
export const DEMASIADO_GRANDE = "El archivo es demasiado grande (más de 32 MiB): elige un archivo CSV.";
export const NO_ES_TEXTO = "El archivo no es de texto: elige un archivo CSV.";
export const NO_SE_LEYO_ARCHIVO = "No se pudo leer el archivo.";

export type Lectura = { filas: string[][] } | { error: string } | null;

/** papaparse, loaded once on first use. */
export function cargarPapa(): Promise<Papa> {
  return cargarVendor<Papa>("./vendor/papaparse.js", "Papa");
}

/**
 * The rows of a CSV text: ";" (as spreadsheets set to Spanish write), ",", tab or "|" between
 * fields, whichever the text uses; a byte-order mark is dropped. Blank lines stay as rows, so a row's
 * place is its line in the file (the reader skips them). A field longer than LARGO_MAXIMO is cut
 * there and marked with "…" (the reader refuses its row).
 */
export function partir(papa: Papa, texto: string): string[][] {
  const p = new Particion(papa, texto, Infinity);
  while (!p.hecha()) p.seguir();
  return p.filas;
}

// The longest field kept whole; a longer one is cut, so one huge cell never reaches the screen.
export { LARGO_MAXIMO };

/** How much text one step splits, in characters: a few milliseconds of the parser. */
const TRAMO = 256 * 1024;
/** How long the page is kept busy between two looks at the screen, in ms. */
const TANDA_MS = 50;

/**
 * A text split into rows a piece at a time: each piece ends where a row ends (the parser says where
 * the last whole row of the piece stopped), so a quoted field with line breaks is never cut.
 */
class Particion {
  readonly filas: string[][] = [];
  private pos = 0;
  private terminada = false;
  private readonly t: string;
  private readonly delimiter: string;
  private readonly newline: string;

  constructor(
    private papa: Papa,
    texto: string,
    private tramo: number,
  ) {
    this.t = texto.replace(/^\uFEFF/, "");
    // The separator is guessed on the first lines without blank ones (a blank line would count as a
    // row of one field against every separator); the whole text is then split keeping them.
    const muestra = papa.parse<string[]>(this.t.slice(0, 64 * 1024), {
      delimiter: "",
      delimitersToGuess: [";", ",", "\t", "|"],
      skipEmptyLines: "greedy",
      preview: 20,
    });
    this.delimiter = muestra.meta.delimiter || ";";
    const nl = muestra.meta.linebreak;
    this.newline = nl === "\r\n" || nl === "\r" ? nl : "\n";
  }

  hecha(): boolean {
    return this.terminada;
  }

  /** The share of the text split so far (0 to 1). */
  parte(): number {
    return this.t.length === 0 ? 1 : this.pos / this.t.length;
  }

  seguir(): void {
    const n = this.t.length;
    let largo = this.tramo;
    for (;;) {
      const fin = this.pos + largo >= n ? n : this.pos + largo;
      const ultimo = fin === n;
      const parser = new this.papa.Parser({ delimiter: this.delimiter, newline: this.newline } as PapaT.ParseConfig);
      // Before the end the last row may be cut: it is left out, and the next piece starts there.
      const r = parser.parse(this.pos === 0 && ultimo ? this.t : this.t.slice(this.pos, fin), 0, !ultimo) as {
        data: unknown[];
        meta: { cursor: number };
      };
      if (!ultimo && r.meta.cursor === 0) {
        largo *= 2; // one row longer than the piece: a longer piece
        continue;
      }
      for (const f of r.data) if (Array.isArray(f)) this.filas.push(acotar(f as string[]));
      this.pos = ultimo ? n : this.pos + r.meta.cursor;
      this.terminada = ultimo;
      return;
    }
  }
}

/** A row with every field longer than LARGO_MAXIMO cut there and ended with "…". */
function acotar(f: string[]): string[] {
  if (f.every((c) => c.length <= LARGO_MAXIMO)) return f;
  return f.map((c) => (c.length <= LARGO_MAXIMO ? c : c.slice(0, LARGO_MAXIMO) + "…"));
}

/** Hands the page back for a moment, so that it draws the progress and answers the person. */
const ceder = () => new Promise<void>((ok) => setTimeout(ok, 0));

/**
 * partir, a piece at a time with the page handed back between pieces: a file of tens of megabytes
 * keeps the window answering and its progress drawn, which `avance` receives (0 to 1).
 */
export async function partirPorPartes(
  papa: Papa,
  texto: string,
  avance?: (hecho: number) => void,
  tramo = TRAMO,
): Promise<string[][]> {
  const p = new Particion(papa, texto, tramo);
  avance?.(0);
  while (!p.hecha()) {
    const hasta = performance.now() + TANDA_MS;
    do p.seguir();
    while (!p.hecha() && performance.now() < hasta);
    avance?.(p.parte());
    if (!p.hecha()) await ceder();
  }
  return p.filas;
}

/** A file's bytes as text: UTF-8, else Windows-1252 (what a spreadsheet on Windows saves). */
function decodificar(bytes: ArrayBuffer): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1252").decode(bytes);
  }
}

/** In a plain browser: the file a file input gives, as text; null when nothing was chosen. */
function elegirEnNavegador(): Promise<string | null> {
  return new Promise((ok, mal) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = ".csv,.txt,text/csv,text/plain";
    input.style.display = "none";
    const fin = () => input.remove();
    input.addEventListener("cancel", () => {
      fin();
      ok(null);
    });
    input.addEventListener("change", () => {
      fin();
      const f = input.files?.[0];
      if (!f) return ok(null);
      if (f.size > TEXTO_MAXIMO) return mal(DEMASIADO_GRANDE);
      f.arrayBuffer().then(
        (b) => ok(decodificar(b)),
        () => mal(NO_SE_LEYO_ARCHIVO),
      );
    });
    document.body.appendChild(input);
    input.click();
  });
}

/**
 * Asks for a spreadsheet file and splits it into rows: null when the person cancelled, the reason
 * (Spanish, for the person) when it cannot be read.
 */
export async function abrirCsv(avance?: (hecho: number) => void): Promise<Lectura> {
  const t = await abrirTexto();
  if (t === null || "error" in t) return t;
  try {
    return { filas: await partirPorPartes(await cargarPapa(), t.texto, avance) };
  } catch {
    return { error: NO_SE_LEYO_ARCHIVO };
  }
}

/**
 * Asks for a text file (a spreadsheet's CSV) and reads it, at most TEXTO_MAXIMO: through the host's
 * open dialog, or a file input in a plain browser. Null when the person cancelled, the reason when it
 * cannot be read.
 */
export async function abrirTexto(): Promise<{ texto: string } | { error: string } | null> {
  const h = host();
  let texto: unknown;
  try {
    texto = h ? await invocar(h, "text_import") : await elegirEnNavegador();
  } catch (e) {
    return { error: typeof e === "string" && e !== "" ? e : NO_SE_LEYO_ARCHIVO };
  }
  if (texto === null || texto === undefined) return null;
  if (typeof texto !== "string") return { error: NO_SE_LEYO_ARCHIVO };
  if (texto.includes("\0")) return { error: NO_ES_TEXTO };
  return { texto };
}
