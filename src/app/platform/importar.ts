// A spreadsheet file the person opens: through the host's open dialog (the page never sees the path),
// or, in a plain browser, through a file input. Its text is split into rows by papaparse, a file of
// its own (vendor/papaparse.js) added to the page on first use, so the start-up script stays as it was.
import type PapaT from "papaparse";
import { host, invocar } from "./host";

type Papa = typeof PapaT;

/** The same bound as the host's, with the same texts. */
export const TEXTO_MAXIMO = 32 * 1024 * 1024;
export const DEMASIADO_GRANDE = "El archivo es demasiado grande (más de 32 MiB): elige un archivo CSV.";
export const NO_ES_TEXTO = "El archivo no es de texto: elige un archivo CSV.";
export const NO_SE_LEYO = "No se pudo leer el archivo.";

export type Lectura = { filas: string[][] } | { error: string } | null;

let carga: Promise<Papa> | null = null;

/** papaparse, loaded once on first use. */
export function cargarPapa(): Promise<Papa> {
  const w = window as unknown as { Papa?: Papa };
  if (w.Papa) return Promise.resolve(w.Papa);
  if (!carga) {
    carga = new Promise<Papa>((ok, mal) => {
      const s = document.createElement("script");
      s.src = "./vendor/papaparse.js";
      s.onload = () => (w.Papa ? ok(w.Papa) : mal(new Error("papaparse")));
      s.onerror = () => {
        carga = null;
        mal(new Error("papaparse"));
      };
      document.head.appendChild(s);
    });
  }
  return carga;
}

/**
 * The rows of a CSV text: ";" (as spreadsheets set to Spanish write), ",", tab or "|" between
 * fields, whichever the text uses; a byte-order mark is dropped. Blank lines stay as rows, so a row's
 * place is its line in the file (the reader skips them).
 */
export function partir(papa: Papa, texto: string): string[][] {
  const t = texto.replace(/^\uFEFF/, "");
  // The separator is guessed on the first lines without blank ones (a blank line would count as a
  // row of one field against every separator); the whole text is then split keeping them.
  const muestra = papa.parse<string[]>(t, {
    delimiter: "",
    delimitersToGuess: [";", ",", "\t", "|"],
    skipEmptyLines: "greedy",
    preview: 20,
  });
  const r = papa.parse<string[]>(t, { delimiter: muestra.meta.delimiter || ";", skipEmptyLines: false });
  return r.data.filter((f): f is string[] => Array.isArray(f));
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
        () => mal(NO_SE_LEYO),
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
export async function abrirCsv(): Promise<Lectura> {
  const h = host();
  const tema = document.documentElement.getAttribute("data-theme") === "light" ? "light" : "dark";
  let texto: unknown;
  try {
    texto = h ? await invocar(h, "text_import", { tema }) : await elegirEnNavegador();
  } catch (e) {
    return { error: typeof e === "string" && e !== "" ? e : NO_SE_LEYO };
  }
  if (texto === null || texto === undefined) return null;
  if (typeof texto !== "string") return { error: NO_SE_LEYO };
  if (texto.includes("\0")) return { error: NO_ES_TEXTO };
  try {
    return { filas: partir(await cargarPapa(), texto) };
  } catch {
    return { error: NO_SE_LEYO };
  }
}
