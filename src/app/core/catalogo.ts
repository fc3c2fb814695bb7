// The household's catalogue as the screens and figures use it: every account (the five built in, under
// their stored keys, and the ones the person adds) and every category of spending and income. The
// built-in tables of catalog.ts are its base; what the person changed or added is kept in slices of its
// own and laid over that base by `catalogoDe`, so data without them reads exactly as before.
import {
  CATS_GASTO,
  CATS_INGRESO,
  CUENTAS,
  CUENTA_KEYS,
  tiene,
  type Categoria,
  type Cuenta,
  type Moneda,
} from "./catalog";

/** What an account is, as the person describes it (for its icon and the lists' grouping only). */
export type TipoCuenta = "efectivo" | "banco" | "pagoMovil" | "cripto" | "otra";

export interface CuentaDef extends Cuenta {
  /** The stored key: a built-in one ("efectivo", "pm", …) or one made when the person added it. */
  key: string;
  tipo: TipoCuenta;
  /** Hidden: left out of forms and the dashboard, still counted and still shown on its movements. */
  oculta: boolean;
  /** Added by the person (may be deleted when empty); false for the five built in. */
  propia: boolean;
}

export interface CategoriaDef extends Categoria {
  key: string;
  oculta: boolean;
  propia: boolean;
}

export interface Catalogo {
  /** Every account by key, hidden ones included, in the order the person sees them. */
  cuentas: Record<string, CuentaDef>;
  orden: string[];
  gasto: Record<string, CategoriaDef>;
  ingreso: Record<string, CategoriaDef>;
}

const TIPO_BASE: Record<string, TipoCuenta> = {
  efectivo: "efectivo",
  zelle: "banco",
  binance: "cripto",
  pm: "pagoMovil",
  bsBanco: "banco",
};

function categorias(tabla: Record<string, Categoria>): Record<string, CategoriaDef> {
  const out: Record<string, CategoriaDef> = {};
  for (const k of Object.keys(tabla)) out[k] = { ...tabla[k], key: k, oculta: false, propia: false };
  return out;
}

function base(): Catalogo {
  const cuentas: Record<string, CuentaDef> = {};
  for (const k of CUENTA_KEYS) cuentas[k] = { ...CUENTAS[k], key: k, tipo: TIPO_BASE[k], oculta: false, propia: false };
  return { cuentas, orden: [...CUENTA_KEYS], gasto: categorias(CATS_GASTO), ingreso: categorias(CATS_INGRESO) };
}

/** The catalogue of data that changed nothing: the five accounts and the built-in categories. */
export const CATALOGO_BASE: Catalogo = base();

/** The account of a key, hidden or not; undefined for a key the catalogue does not hold. */
export function cuentaDe(c: Catalogo, key: unknown): CuentaDef | undefined {
  return tiene(c.cuentas, key) ? c.cuentas[key] : undefined;
}

/** Every account in order, hidden ones included (balances, wealth, Informes). */
export function todasLasCuentas(c: Catalogo): CuentaDef[] {
  return c.orden.map((k) => c.cuentas[k]).filter((x): x is CuentaDef => x !== undefined);
}

/** The accounts a form offers and the dashboard lists: in order, hidden ones left out. */
export function cuentasVisibles(c: Catalogo): CuentaDef[] {
  return todasLasCuentas(c).filter((x) => !x.oculta);
}

/** The keys of the accounts held in one currency, hidden ones included. */
export function clavesEn(c: Catalogo, cur: Moneda): string[] {
  return todasLasCuentas(c)
    .filter((x) => x.cur === cur)
    .map((x) => x.key);
}

/** The currency of an account; undefined when the key names none. */
export function monedaDe(c: Catalogo, key: unknown): Moneda | undefined {
  return cuentaDe(c, key)?.cur;
}

/** The table of categories of a movement's type (income for anything that is not spending). */
export function tablaDe(c: Catalogo, tipo: string): Record<string, CategoriaDef> {
  return tipo === "gasto" ? c.gasto : c.ingreso;
}

/** The category a movement shows: its own (hidden or not); an unknown key shows as "Otros". */
export function categoriaEn(c: Catalogo, tipo: string, key: unknown): CategoriaDef {
  const tabla = tablaDe(c, tipo);
  if (tiene(tabla, key)) return tabla[key];
  return c.gasto.otros ?? CATALOGO_BASE.gasto.otros;
}

/** The categories a form offers for a type: in order, hidden ones left out. */
export function categoriasVisibles(c: Catalogo, tipo: string): CategoriaDef[] {
  return Object.values(tablaDe(c, tipo)).filter((x) => !x.oculta);
}

// ---- What the person changed or added, as stored (slices `cuentas` and `categorias`) ----

/** A stored account: for a built-in key it overrides name, icon, kind and hidden state; else it adds one. */
export interface CuentaGuardada {
  key: string;
  name: string;
  icon: string;
  cur: Moneda;
  tipo: TipoCuenta;
  oculta?: boolean;
  color?: string;
}

/** A stored category of one type: for a built-in key it overrides it; else it adds one. */
export interface CategoriaGuardada {
  key: string;
  tipo: "gasto" | "ingreso";
  label: string;
  icon: string;
  color: string;
  oculta?: boolean;
}

export const TIPOS_CUENTA: readonly TipoCuenta[] = ["efectivo", "banco", "pagoMovil", "cripto", "otra"];

/** The colour a new account of a kind is drawn in when its record names none. */
export const COLOR_TIPO: Record<TipoCuenta, string> = {
  efectivo: "#00B894",
  banco: "#0984E3",
  pagoMovil: "#2ED8A3",
  cripto: "#F0B90B",
  otra: "#7A8699",
};

const COLOR = /^#[0-9A-Fa-f]{6}$/;
// A key is a plain word; "__proto__" would reach the tables' prototype instead of a slot of its own.
const CLAVE = /^[A-Za-z0-9_-]{1,60}$/;
const esClave = (k: unknown): k is string => typeof k === "string" && CLAVE.test(k) && k !== "__proto__";
// A stored name longer than the form allows (written by hand) is still the account's: an account left
// out for its name would take its balance out of the wealth.
const texto = (v: unknown, max = 1000): string | null =>
  typeof v === "string" && v.trim() !== "" && v.length <= max ? v.trim() : null;
const esRegistro = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null;

/** The stored accounts that can be used: malformed records and repeated keys (after the first) left out. */
export function leerCuentasGuardadas(v: unknown): CuentaGuardada[] | undefined {
  if (!Array.isArray(v)) return undefined;
  const out: CuentaGuardada[] = [];
  const vistas = new Set<string>();
  for (const r of v) {
    if (!esRegistro(r) || !esClave(r.key) || vistas.has(r.key)) continue;
    const integrada = tiene(CUENTAS, r.key);
    const name = texto(r.name);
    const icon = texto(r.icon, 16);
    const cur = r.cur === "USD" || r.cur === "BS" ? r.cur : null;
    // A built-in account keeps whatever its record lacks; an added one needs all of it.
    if (!integrada && (name === null || cur === null)) continue;
    const base = integrada ? CATALOGO_BASE.cuentas[r.key] : null;
    const tipo = TIPOS_CUENTA.includes(r.tipo as TipoCuenta) ? (r.tipo as TipoCuenta) : (base?.tipo ?? "otra");
    const g: CuentaGuardada = {
      key: r.key,
      name: name ?? base!.name,
      icon: icon ?? base?.icon ?? "\u{1F4B0}",
      cur: base ? base.cur : cur!,
      tipo,
    };
    if (r.oculta === true) g.oculta = true;
    if (typeof r.color === "string" && COLOR.test(r.color)) g.color = r.color;
    vistas.add(r.key);
    out.push(g);
  }
  return out;
}

/** The stored categories that can be used: malformed records and repeated keys of a type left out. */
export function leerCategoriasGuardadas(v: unknown): CategoriaGuardada[] | undefined {
  if (!Array.isArray(v)) return undefined;
  const out: CategoriaGuardada[] = [];
  const vistas = new Set<string>();
  for (const r of v) {
    if (!esRegistro(r) || !esClave(r.key) || (r.tipo !== "gasto" && r.tipo !== "ingreso")) continue;
    if (vistas.has(`${r.tipo}:${r.key}`)) continue;
    const base = tiene(tablaDe(CATALOGO_BASE, r.tipo), r.key) ? tablaDe(CATALOGO_BASE, r.tipo)[r.key] : null;
    const label = texto(r.label) ?? base?.label ?? null;
    if (label === null) continue;
    const g: CategoriaGuardada = {
      key: r.key,
      tipo: r.tipo,
      label,
      icon: texto(r.icon, 16) ?? base?.icon ?? "\u{1F4CC}",
      color: typeof r.color === "string" && COLOR.test(r.color) ? r.color : (base?.color ?? "#7A8699"),
    };
    if (r.oculta === true) g.oculta = true;
    vistas.add(`${r.tipo}:${r.key}`);
    out.push(g);
  }
  return out;
}

/** What the catalogue is made from: the two stored slices (either may be missing in earlier data). */
export interface DatosDeCatalogo {
  cuentas?: CuentaGuardada[];
  categorias?: CategoriaGuardada[];
}

let ultimo: { cuentas: unknown; categorias: unknown; c: Catalogo } | null = null;

/**
 * The person's catalogue: the built-in base with the stored records laid over it. Made again only
 * when either list changes, so every figure keyed on it stays as it was.
 */
export function catalogoDe(d: DatosDeCatalogo): Catalogo {
  const cuentas = d.cuentas ?? [];
  const categorias = d.categorias ?? [];
  if (cuentas.length === 0 && categorias.length === 0) return CATALOGO_BASE;
  if (ultimo && ultimo.cuentas === d.cuentas && ultimo.categorias === d.categorias) return ultimo.c;
  const c = base();
  for (const r of cuentas) {
    const b = tiene(c.cuentas, r.key) ? c.cuentas[r.key] : undefined;
    if (b && !b.propia) {
      c.cuentas[r.key] = { ...b, name: r.name, icon: r.icon, tipo: r.tipo, oculta: r.oculta === true };
      if (r.color) c.cuentas[r.key].color = r.color;
    } else if (!b) {
      c.cuentas[r.key] = {
        key: r.key,
        name: r.name,
        icon: r.icon,
        cur: r.cur,
        tipo: r.tipo,
        color: r.color ?? COLOR_TIPO[r.tipo],
        oculta: r.oculta === true,
        propia: true,
      };
      c.orden.push(r.key);
    }
  }
  for (const r of categorias) {
    const tabla = tablaDe(c, r.tipo);
    const b = tiene(tabla, r.key) ? tabla[r.key] : undefined;
    tabla[r.key] = {
      key: r.key,
      label: r.label,
      icon: r.icon,
      color: r.color,
      oculta: r.oculta === true,
      propia: b ? b.propia : true,
    };
  }
  // "Otros" stays last, after the categories the person added.
  for (const tabla of [c.gasto, c.ingreso]) {
    const otros = tabla.otros;
    if (otros === undefined) continue;
    delete tabla.otros;
    tabla.otros = otros;
  }
  ultimo = { cuentas: d.cuentas, categorias: d.categorias, c };
  return c;
}
