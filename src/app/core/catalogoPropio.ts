// The person's changes to the catalogue, as pure steps over the data: each gives the slices it changes,
// or the Spanish reason it changes nothing. The reducer applies them; the screens show the reasons.
import { sumarSobres } from "./sobresMes";
import { tiene, type Movimiento, type Saldos, type Sobre } from "./catalog";
import {
  catalogoDe,
  tablaDe,
  todasLasCuentas,
  type CategoriaGuardada,
  type CuentaGuardada,
  type TipoCuenta,
} from "./catalogo";
import { centimos, num, sumar } from "./dinero";
import { normalizar } from "./busqueda";
import type { Moneda } from "./catalog";

/** What the catalogue's steps read. */
export interface DatosPropios {
  cuentas: CuentaGuardada[];
  categorias: CategoriaGuardada[];
  movs: Movimiento[];
  saldos: Saldos;
  sobres: Sobre[];
}

export type Paso<K extends keyof DatosPropios> = Pick<DatosPropios, K> | { error: string };

export const NOMBRE_MAXIMO = 40;
export const SIN_NOMBRE = "Escribe un nombre.";
export const NOMBRE_LARGO = `El nombre puede tener hasta ${NOMBRE_MAXIMO} caracteres.`;
export const CUENTA_REPETIDA = "Ya tienes una cuenta con ese nombre.";
export const CATEGORIA_REPETIDA = "Ya tienes una categoría con ese nombre.";
export const SIN_EMOJI = "Elige un emoji.";
export const SIN_MONEDA = "Elige si la cuenta es en $ o en Bs.";
export const SIN_TIPO = "Elige qué tipo de cuenta es.";
export const SIN_COLOR = "Elige un color de la lista.";
export const CUENTA_DESCONOCIDA = "Esa cuenta ya no está.";
export const CATEGORIA_DESCONOCIDA = "Esa categoría ya no está.";
export const CUENTA_DE_LA_APP = "Esta cuenta viene con la app: puedes ocultarla, pero no borrarla.";
export const CUENTA_CON_SALDO = "No se puede borrar: la cuenta tiene saldo. Pásalo a otra cuenta o ajústalo a 0.";
export const CUENTA_CON_MOVS = "No se puede borrar: hay movimientos en esta cuenta. Puedes ocultarla.";
export const ULTIMA_CUENTA = "Deja al menos una cuenta a la vista.";
export const ULTIMA_CATEGORIA = "Deja al menos una categoría a la vista.";
export const UNIR_MISMA = "Elige otra categoría para unirla.";

const COLOR = /^#[0-9A-Fa-f]{6}$/;
const TIPOS: readonly TipoCuenta[] = ["efectivo", "banco", "pagoMovil", "cripto", "otra"];

/** A name folded as the lists compare them: trimmed, lower case, without accents. */
const plegado = (s: string) => normalizar(s.trim()).replace(/\s+/g, " ");

/** The typed name trimmed, or the reason it cannot be used beside `otros` (the list's other names). */
function nombre(texto: unknown, otros: string[], repetido: string): string | { error: string } {
  const n = typeof texto === "string" ? texto.trim().replace(/\s+/g, " ") : "";
  if (n === "") return { error: SIN_NOMBRE };
  if ([...n].length > NOMBRE_MAXIMO) return { error: NOMBRE_LARGO };
  const p = plegado(n);
  if (otros.some((o) => plegado(o) === p)) return { error: repetido };
  return n;
}

function emoji(texto: unknown): string | { error: string } {
  const e = typeof texto === "string" ? texto.trim() : "";
  return e === "" || e.length > 16 ? { error: SIN_EMOJI } : e;
}

/** A key no stored data names: made from the moment, and moved on while anything holds it. */
function claveNueva(prefijo: string, ts: number, ocupada: (k: string) => boolean): string {
  const base = prefijo + Math.max(0, Math.floor(num(ts))).toString(36);
  let k = base;
  for (let i = 2; ocupada(k) || k === "__proto__"; i++) k = `${base}_${i}`;
  return k;
}

/** The stored record of `key` replaced by `r` (or added, when it has none). */
function conRegistro<T extends { key: string }>(lista: T[], igual: (x: T) => boolean, r: T): T[] {
  const i = lista.findIndex(igual);
  return i < 0 ? [...lista, r] : lista.map((x, j) => (j === i ? r : x));
}

export interface CamposCuenta {
  name: string;
  icon: string;
  cur: Moneda;
  tipo: TipoCuenta;
}

export function agregarCuenta(d: DatosPropios, c: CamposCuenta, ts: number): Paso<"cuentas"> {
  const cat = catalogoDe(d);
  const n = nombre(
    c.name,
    todasLasCuentas(cat).map((x) => x.name),
    CUENTA_REPETIDA,
  );
  if (typeof n !== "string") return n;
  const icon = emoji(c.icon);
  if (typeof icon !== "string") return icon;
  if (c.cur !== "USD" && c.cur !== "BS") return { error: SIN_MONEDA };
  if (!TIPOS.includes(c.tipo)) return { error: SIN_TIPO };
  const enMovs = new Set<unknown>();
  for (const m of d.movs) {
    if (typeof m !== "object" || m === null) continue;
    enMovs.add(m.cuenta);
    enMovs.add((m as { destino?: unknown }).destino);
  }
  const key = claveNueva(
    "c",
    ts,
    (k) => tiene(cat.cuentas, k) || tiene(d.saldos, k) || enMovs.has(k) || d.cuentas.some((r) => r.key === k),
  );
  return { cuentas: [...d.cuentas, { key, name: n, icon, cur: c.cur, tipo: c.tipo }] };
}

export interface CambiosCuenta {
  name?: string;
  icon?: string;
  oculta?: boolean;
}

export function editarCuenta(d: DatosPropios, key: string, c: CambiosCuenta): Paso<"cuentas"> {
  const cat = catalogoDe(d);
  const actual = tiene(cat.cuentas, key) ? cat.cuentas[key] : undefined;
  if (!actual) return { error: CUENTA_DESCONOCIDA };
  const r: CuentaGuardada = { key, name: actual.name, icon: actual.icon, cur: actual.cur, tipo: actual.tipo };
  if (c.name !== undefined) {
    const otros = todasLasCuentas(cat).filter((x) => x.key !== key);
    const n = nombre(
      c.name,
      otros.map((x) => x.name),
      CUENTA_REPETIDA,
    );
    if (typeof n !== "string") return n;
    r.name = n;
  }
  if (c.icon !== undefined) {
    const icon = emoji(c.icon);
    if (typeof icon !== "string") return icon;
    r.icon = icon;
  }
  const oculta = c.oculta ?? actual.oculta;
  if (oculta && !actual.oculta && todasLasCuentas(cat).every((x) => x.key === key || x.oculta))
    return { error: ULTIMA_CUENTA };
  if (oculta) r.oculta = true;
  const guardada = d.cuentas.find((x) => x.key === key);
  if (guardada?.color) r.color = guardada.color;
  return { cuentas: conRegistro(d.cuentas, (x) => x.key === key, r) };
}

/** An account the person added, taken away: only while it holds no money and no movement names it. */
export function borrarCuenta(d: DatosPropios, key: string): Paso<"cuentas" | "saldos"> {
  const cat = catalogoDe(d);
  const actual = tiene(cat.cuentas, key) ? cat.cuentas[key] : undefined;
  if (!actual) return { error: CUENTA_DESCONOCIDA };
  if (!actual.propia) return { error: CUENTA_DE_LA_APP };
  if (centimos(num((d.saldos as Record<string, unknown>)[key])) !== 0) return { error: CUENTA_CON_SALDO };
  const nombrada = d.movs.some(
    (m) => typeof m === "object" && m !== null && (m.cuenta === key || (m as { destino?: unknown }).destino === key),
  );
  if (nombrada) return { error: CUENTA_CON_MOVS };
  if (!actual.oculta && todasLasCuentas(cat).every((x) => x.key === key || x.oculta)) return { error: ULTIMA_CUENTA };
  const saldos = { ...d.saldos } as Record<string, number>;
  delete saldos[key];
  return { cuentas: d.cuentas.filter((x) => x.key !== key), saldos: saldos as Saldos };
}

export type TipoCategoria = "gasto" | "ingreso";

export interface CamposCategoria {
  tipo: TipoCategoria;
  label: string;
  icon: string;
  color: string;
}

export function agregarCategoria(d: DatosPropios, c: CamposCategoria, ts: number): Paso<"categorias"> {
  if (c.tipo !== "gasto" && c.tipo !== "ingreso") return { error: CATEGORIA_DESCONOCIDA };
  const cat = catalogoDe(d);
  const tabla = tablaDe(cat, c.tipo);
  const n = nombre(
    c.label,
    Object.values(tabla).map((x) => x.label),
    CATEGORIA_REPETIDA,
  );
  if (typeof n !== "string") return n;
  const icon = emoji(c.icon);
  if (typeof icon !== "string") return icon;
  if (typeof c.color !== "string" || !COLOR.test(c.color)) return { error: SIN_COLOR };
  const usadas = new Set<unknown>(d.sobres.map((s) => s?.id));
  for (const m of d.movs) if (typeof m === "object" && m !== null) usadas.add(m.cat);
  const key = claveNueva(
    "k",
    ts,
    (k) => tiene(cat.gasto, k) || tiene(cat.ingreso, k) || usadas.has(k) || d.categorias.some((r) => r.key === k),
  );
  return { categorias: [...d.categorias, { key, tipo: c.tipo, label: n, icon, color: c.color }] };
}

export interface CambiosCategoria {
  label?: string;
  icon?: string;
  color?: string;
  oculta?: boolean;
}

export function editarCategoria(
  d: DatosPropios,
  tipo: TipoCategoria,
  key: string,
  c: CambiosCategoria,
): Paso<"categorias"> {
  const cat = catalogoDe(d);
  const tabla = tablaDe(cat, tipo);
  const actual = tiene(tabla, key) ? tabla[key] : undefined;
  if (!actual || (tipo !== "gasto" && tipo !== "ingreso")) return { error: CATEGORIA_DESCONOCIDA };
  const r: CategoriaGuardada = { key, tipo, label: actual.label, icon: actual.icon, color: actual.color };
  if (c.label !== undefined) {
    const otros = Object.values(tabla).filter((x) => x.key !== key);
    const n = nombre(
      c.label,
      otros.map((x) => x.label),
      CATEGORIA_REPETIDA,
    );
    if (typeof n !== "string") return n;
    r.label = n;
  }
  if (c.icon !== undefined) {
    const icon = emoji(c.icon);
    if (typeof icon !== "string") return icon;
    r.icon = icon;
  }
  if (c.color !== undefined) {
    if (!COLOR.test(c.color)) return { error: SIN_COLOR };
    r.color = c.color;
  }
  const oculta = c.oculta ?? actual.oculta;
  if (oculta && !actual.oculta && Object.values(tabla).every((x) => x.key === key || x.oculta))
    return { error: ULTIMA_CATEGORIA };
  if (oculta) r.oculta = true;
  return { categorias: conRegistro(d.categorias, (x) => x.key === key && x.tipo === tipo, r) };
}

/**
 * Category `de` joined into `a` of the same type: its movements move to `a`, its envelope's budget
 * adds to `a`'s (or becomes `a`'s), and `de` goes (one the person added) or is hidden (a built-in one).
 */
export function unirCategorias(
  d: DatosPropios,
  tipo: TipoCategoria,
  de: string,
  a: string,
): Paso<"categorias" | "movs" | "sobres"> {
  const cat = catalogoDe(d);
  const tabla = tablaDe(cat, tipo);
  if (!tiene(tabla, de) || !tiene(tabla, a) || (tipo !== "gasto" && tipo !== "ingreso"))
    return { error: CATEGORIA_DESCONOCIDA };
  if (de === a) return { error: UNIR_MISMA };
  const origen = tabla[de];
  // Joined into a hidden one, the last category in view would leave the form with none.
  if (!origen.oculta && Object.values(tabla).every((x) => x.key === de || x.oculta)) return { error: ULTIMA_CATEGORIA };
  const movs = d.movs.map((m) =>
    typeof m === "object" && m !== null && m.tipo === tipo && m.cat === de ? { ...m, cat: a } : m,
  );
  let sobres = d.sobres;
  const suyo = tipo === "gasto" ? d.sobres.find((s) => s?.id === de) : undefined;
  if (suyo) {
    const destino = d.sobres.find((s) => s?.id === a);
    sobres = destino
      ? d.sobres.filter((s) => s !== suyo).map((s) => (s === destino ? sumarSobres(s, suyo) : s))
      : d.sobres.map((s) => (s === suyo ? { ...s, id: a } : s));
  }
  const categorias = origen.propia
    ? d.categorias.filter((x) => !(x.key === de && x.tipo === tipo))
    : conRegistro(d.categorias, (x) => x.key === de && x.tipo === tipo, {
        key: de,
        tipo,
        label: origen.label,
        icon: origen.icon,
        color: origen.color,
        oculta: true,
      });
  return { categorias, movs, sobres };
}
