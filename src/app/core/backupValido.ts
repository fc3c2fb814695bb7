// Whether a backup's data can be restored, checked before anything is written: each slice of the
// catalogue (slices.ts) must hold the JSON text of its own shape, or the app would start on the
// example data (a list that is no list) or restore nothing while saying it did (a value that is no
// text). The host checks the same with the same texts (host/src/backup/parse.cpp).

import { KIVO_PREFIX, backupData } from "./backupFormat";
import { SLICES, type Forma, type Slice } from "./slices";

/** Deeper than this, in the file or in a slice's text, is no backup of ours. */
export const PROFUNDIDAD_MAXIMA = 32;
export const MUY_PROFUNDA = "la copia tiene datos anidados a más de 32 niveles: no es una copia de KIVO";
/** Fifty years of a hundred movements a day: a longer list is no household's. */
export const REGISTROS_MAXIMOS = 2_000_000;
export const DEMASIADOS = "la copia tiene una lista de más de 2.000.000 de registros: no es una copia de KIVO";

/** The catalogue's slices by their full key. */
const CONOCIDAS = new Map<string, Slice<unknown>>(
  Object.entries(SLICES).map(([nombre, s]) => [KIVO_PREFIX + nombre, s as Slice<unknown>]),
);

function forma(v: unknown): Forma | null {
  if (typeof v === "string") return "texto";
  if (typeof v === "number") return "numero";
  if (Array.isArray(v)) return "lista";
  if (v !== null && typeof v === "object") return "objeto";
  return null;
}

/** True when `v` nests deeper than the limit (counted without recursion). */
export function muyProfundo(v: unknown, limite = PROFUNDIDAD_MAXIMA): boolean {
  const pila: [unknown, number][] = [[v, 0]];
  while (pila.length > 0) {
    const [x, nivel] = pila.pop()!;
    if (x === null || typeof x !== "object") continue;
    if (nivel + 1 > limite) return true;
    for (const hijo of Object.values(x as object)) pila.push([hijo, nivel + 1]);
  }
  return false;
}

/**
 * The reason the parsed backup `copia` cannot be restored (in Spanish, for the person), or null when
 * it can. A file without a "data" object restores nothing, as it always did; entries that are not
 * ours, or unknown entries that no release would read, are left out and are no reason.
 */
export function problemaDeBackup(copia: unknown): string | null {
  if (muyProfundo(copia)) return MUY_PROFUNDA;
  const data = backupData(copia);
  if (data === null) return null;
  for (const [k, v] of Object.entries(data)) {
    const conocida = CONOCIDAS.get(k);
    if (v !== null && typeof v === "object") {
      if (conocida) return `la copia guarda ${conocida.sujeto} en un formato que no es el de KIVO`;
      continue;
    }
    if (!k.startsWith(KIVO_PREFIX) || v === "") continue;
    let valor: unknown = v;
    if (typeof v === "string") {
      try {
        valor = JSON.parse(v);
      } catch {
        if (conocida) return `la copia guarda ${conocida.sujeto} en un formato que no es el de KIVO`;
        continue;
      }
      if (muyProfundo(valor, PROFUNDIDAD_MAXIMA)) return MUY_PROFUNDA;
      if (Array.isArray(valor) && valor.length > REGISTROS_MAXIMOS) return DEMASIADOS;
    } else if (typeof v === "number" && !Number.isFinite(v)) {
      if (conocida) return `la copia guarda ${conocida.sujeto} en un formato que no es el de KIVO`;
      continue;
    }
    if (conocida && forma(valor) !== conocida.forma) return `en la copia, ${conocida.sujeto} ${conocida.predicado}`;
  }
  return null;
}
