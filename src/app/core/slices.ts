// The stored slices, one row each: its name (stored under "kivoFin_" + name), the shape of its JSON
// text, what the person calls it in a message, its value when nothing usable is stored, and the reader
// that takes any stored value (missing, malformed, from an older version) to one the app can use.
// The app reads and writes its data from this list, and the backup check refuses a backup whose slice
// has another shape; the host keeps the same list (host/src/backup/slices.hpp, ctest: host-slices).
import { D_METAS, D_MOVS, D_SALDOS, D_SOBRES, D_VALES, TASA_INICIAL, type Saldos } from "./catalog";
import { leerCategoriasGuardadas, leerCuentasGuardadas, type CategoriaGuardada, type CuentaGuardada } from "./catalogo";
import { leerMapeoGuardado, type MapeoGuardado } from "./importar";
import { leerProgramados, type Programado } from "./programados";
import { leerHistorial, tasaUsable, type TasaDia } from "./tasas";

/** The shape of a slice's JSON text. */
export type Forma = "texto" | "numero" | "objeto" | "lista";

export interface Slice<T> {
  forma: Forma;
  /** The slice in a sentence ("en la copia, los movimientos no son una lista"). */
  sujeto: string;
  /** What it is not, when a backup holds another shape. */
  predicado: string;
  /** A fresh value for when nothing usable is stored (the example data on a first start). */
  inicial: () => T;
  /** The stored value as the app uses it; undefined when it is unusable, and `inicial` stands in. */
  leer: (v: unknown) => T | undefined;
  /** A preference kept beside the data: written with the change that set it, never undone. */
  preferencia?: true;
}

const slice = <T>(s: Slice<T>): Slice<T> => s;
const preferencia = <T>(s: Slice<T> & { preferencia: true }) => s;
const esObjeto = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null;

/** A list of records: kept as stored, only entries that are not records at all are left out. */
function lista<T>(sujeto: string, seed: T[]): Slice<T[]> {
  return slice({
    forma: "lista",
    sujeto,
    predicado: "no son una lista",
    inicial: () => seed.map((r) => ({ ...r })),
    leer: (v) => (Array.isArray(v) ? (v.filter(esObjeto) as T[]) : undefined),
  });
}

/** The desktop notifications the person allows. */
export interface AvisosEscritorio {
  programados: boolean;
}

/** Every slice, in the order in which they are written. */
export const SLICES = {
  theme: slice<string>({
    forma: "texto",
    sujeto: "el tema",
    predicado: "no es un texto",
    inicial: () => "dark",
    leer: (v) => (typeof v === "string" ? v : undefined),
  }),
  tasa: slice<number>({
    forma: "numero",
    sujeto: "la tasa",
    predicado: "no es un número",
    inicial: () => TASA_INICIAL,
    leer: (v) => (tasaUsable(v) ? v : undefined),
  }),
  saldos: slice<Saldos>({
    forma: "objeto",
    sujeto: "los saldos",
    predicado: "no son un objeto con las cuentas",
    inicial: () => ({ ...D_SALDOS }),
    leer: (v) => (esObjeto(v) && !Array.isArray(v) ? (v as Saldos) : undefined),
  }),
  movs: lista("los movimientos", D_MOVS),
  sobres: lista("los sobres", D_SOBRES),
  metas: lista("las metas", D_METAS),
  vales: lista("los vales", D_VALES),
  // Earlier versions kept no history: none stored is an empty one, so their data keeps computing the
  // same figures (every movement in Bs at the one hand-set rate).
  tasas: slice<TasaDia[]>({
    forma: "lista",
    sujeto: "el historial de tasas",
    predicado: "no es una lista",
    inicial: () => [],
    leer: leerHistorial,
  }),
  // The person's own accounts and categories, laid over the built-in ones (core/catalogo.ts): none
  // stored is the built-in catalogue, so earlier data reads as it did.
  cuentas: slice<CuentaGuardada[]>({
    forma: "lista",
    sujeto: "las cuentas",
    predicado: "no son una lista",
    inicial: () => [],
    leer: leerCuentasGuardadas,
  }),
  categorias: slice<CategoriaGuardada[]>({
    forma: "lista",
    sujeto: "las categorías",
    predicado: "no son una lista",
    inicial: () => [],
    leer: leerCategoriasGuardadas,
  }),
  // Scheduled movements; none stored (every earlier version) is none scheduled.
  programados: slice<Programado[]>({
    forma: "lista",
    sujeto: "los programados",
    predicado: "no son una lista",
    inicial: () => [],
    leer: leerProgramados,
  }),
  // Whether the start may show a desktop notification of what is due (on unless the person said no).
  avisosEscritorio: preferencia<AvisosEscritorio>({
    forma: "objeto",
    sujeto: "los avisos del escritorio",
    predicado: "no son un objeto",
    inicial: () => ({ programados: true }),
    leer: (v) => (esObjeto(v) && !Array.isArray(v) ? { programados: v.programados !== false } : undefined),
    preferencia: true,
  }),
  // The columns an import was read with, by their headings, for the next import.
  columnasCsv: preferencia<MapeoGuardado | null>({
    forma: "objeto",
    sujeto: "las columnas del CSV",
    predicado: "no son un objeto",
    inicial: () => null,
    leer: (v) => leerMapeoGuardado(v) ?? undefined,
    preferencia: true,
  }),
};

export type NombreSlice = keyof typeof SLICES;
export type ValorDe<K extends NombreSlice> = (typeof SLICES)[K] extends Slice<infer T> ? T : never;
/** The slices of the household's data, which every action and the undo work on (the preferences aside). */
export type SliceDeDatos = {
  [K in NombreSlice]: (typeof SLICES)[K] extends { preferencia: true } ? never : K;
}[NombreSlice];
/** The household's data: each data slice's value. */
export type DatosDeSlices = { [K in SliceDeDatos]: ValorDe<K> };

/** The data slices, in the order in which they are written. */
export const ORDEN_ESCRITURA = (Object.keys(SLICES) as NombreSlice[]).filter(
  (k) => !SLICES[k].preferencia,
) as SliceDeDatos[];

/** The slice's value from what the store holds (`v` is null when it holds nothing usable). */
export function leerSlice<K extends NombreSlice>(k: K, v: unknown): ValorDe<K> {
  const s = SLICES[k] as Slice<ValorDe<K>>;
  return s.leer(v) ?? s.inicial();
}
