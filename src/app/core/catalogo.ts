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
