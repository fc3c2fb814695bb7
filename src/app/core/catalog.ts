// The finance vocabulary: accounts, categories, record shapes and the example data of a first start.

export type Moneda = "USD" | "BS";
export type CuentaKey = "efectivo" | "zelle" | "binance" | "pm" | "bsBanco";

export interface Cuenta {
  name: string;
  icon: string;
  cur: Moneda;
  color: string;
}

export interface Categoria {
  label: string;
  icon: string;
  color: string;
}

export interface Movimiento {
  id: number;
  tipo: "gasto" | "ingreso" | string;
  cat: string;
  desc: string;
  monto: number;
  cur: Moneda | string;
  cuenta: CuentaKey | string;
  fecha: string;
  ts?: number | null;
  /**
   * Bs per $: a transfer's operation rate, or one the person typed on the movement (`tasaPropia`), at
   * which it is valued. Without the flag, a copy of the day's rate an earlier version wrote: it counts
   * only where the history does not reach the movement's day (core/tasas.ts).
   */
  tasa?: number | null;
  /** The `tasa` is the person's own for this operation, not the day's. */
  tasaPropia?: boolean | null;
  /**
   * A bolívar expense or income priced in dollars: the price, in $. The Bs paid (`monto`) is this
   * times the movement's own `tasa` (`tasaPropia`), worked out once when it was recorded.
   */
  precioUSD?: number | null;
  /** The IOU whose payment this movement is (its `id`). */
  vale?: number | null;
  /** The goal this movement put money into or took money out of (its `id`). */
  meta?: number | null;
}

export interface Sobre {
  id: string;
  budget: number;
}

export interface SobreCalc extends Sobre {
  spent: number;
}

export interface Meta {
  id: number;
  name: string;
  emoji: string;
  target: number;
  saved: number;
  fija?: boolean | null;
  /** What went in (positive) and came out (negative), oldest first; goals of earlier versions have none. */
  historial?: MovimientoMeta[] | null;
}

/** One deposit into a goal or withdrawal from it, in dollars, and the account it came from or went to. */
export interface MovimientoMeta {
  monto: number;
  fecha: string;
  ts: number;
  cuenta?: string | null;
  /** The movement that moved the account's balance (its `id`); none when no account was named. */
  mov?: number | null;
}

/** One payment of an IOU, in its currency, and the account it went into or came out of. */
export interface PagoVale {
  monto: number;
  fecha: string;
  ts: number;
  cuenta?: string | null;
  /** The movement that moved the account's balance (its `id`); none when no money was moved. */
  mov?: number | null;
}

export interface Vale {
  id: number;
  tipo: "me_deben" | "debo" | string;
  persona: string;
  monto: number;
  cur: Moneda | string;
  nota: string;
  dias: number;
  /** The day it was made (IOUs written by this version); its age is counted from it. */
  ts?: number | null;
  /**
   * Payments, oldest first; `monto` stays the amount lent. An IOU without them (an earlier version
   * lowered `monto` itself on a payment) owes its `monto`.
   */
  pagos?: PagoVale[] | null;
}

export type Saldos = Record<CuentaKey, number>;

export const CUENTAS: Record<CuentaKey, Cuenta> = {
  efectivo: { name: "Efectivo $", icon: "\u{1F4B5}", cur: "USD", color: "#00B894" },
  zelle: { name: "Zelle", icon: "\u{1F3E6}", cur: "USD", color: "#6C5CE7" },
  binance: { name: "Binance USDT", icon: "\u{1FA99}", cur: "USD", color: "#F0B90B" },
  pm: { name: "Pago Móvil", icon: "\u{1F4F1}", cur: "BS", color: "#2ED8A3" },
  bsBanco: { name: "Cuenta en Bs", icon: "\u{1F3DB}\u{FE0F}", cur: "BS", color: "#0984E3" },
};

export const CUENTA_KEYS = Object.keys(CUENTAS) as CuentaKey[];
export const USD_KEYS: CuentaKey[] = ["efectivo", "zelle", "binance"];
export const BS_KEYS: CuentaKey[] = ["pm", "bsBanco"];

const OTROS: Categoria = { label: "Otros", icon: "\u{1F4CC}", color: "#7A8699" };
/** Money lent or borrowed coming back or going out: an IOU's payments. */
const PRESTAMOS: Categoria = { label: "Préstamos", icon: "\u{1F91D}", color: "#00CEC9" };

export const CATS_GASTO: Record<string, Categoria> = {
  comida: { label: "Comida y mercado", icon: "\u{1F6D2}", color: "#F5A623" },
  transporte: { label: "Transporte", icon: "\u{1F68C}", color: "#0984E3" },
  servicios: { label: "Servicios y casa", icon: "\u{1F4A1}", color: "#6C5CE7" },
  salud: { label: "Salud", icon: "\u{1F48A}", color: "#FF6B9D" },
  antojos: { label: "Antojos y salidas", icon: "\u{1F354}", color: "#E17055" },
  familia: { label: "Familia", icon: "\u{1F468}\u{200D}\u{1F469}\u{200D}\u{1F467}", color: "#2ED8A3" },
  prestamos: PRESTAMOS,
  otros: OTROS,
};

export const CATS_INGRESO: Record<string, Categoria> = {
  sueldo: { label: "Sueldo / quincena", icon: "\u{1F4BC}", color: "#2ED8A3" },
  extra: { label: "Trabajo extra", icon: "\u{26A1}", color: "#F5C64F" },
  remesa: { label: "Remesa", icon: "\u{2708}\u{FE0F}", color: "#0984E3" },
  venta: { label: "Venta / negocio", icon: "\u{1F3F7}\u{FE0F}", color: "#FF6B9D" },
  prestamos: PRESTAMOS,
  otros: OTROS,
};

/** True for a key of the table itself (never for inherited names such as "constructor"). */
export function tiene<T>(tabla: Record<string, T>, key: unknown): key is string {
  return typeof key === "string" && Object.prototype.hasOwnProperty.call(tabla, key);
}

/** The category of a movement, read in its type's table; unknown keys show as "Otros". */
export function categoriaDe(m: Pick<Movimiento, "tipo" | "cat">): Categoria {
  const tabla = m.tipo === "gasto" ? CATS_GASTO : CATS_INGRESO;
  return tiene(tabla, m.cat) ? tabla[m.cat] : CATS_GASTO.otros;
}

export const D_SALDOS: Saldos = { efectivo: 120, zelle: 260, binance: 85, pm: 3900, bsBanco: 1850 };

export const D_MOVS: Movimiento[] = [
  { id: 1, tipo: "ingreso", cat: "sueldo", desc: "Quincena", monto: 180, cur: "USD", cuenta: "zelle", fecha: "1 jul" },
  {
    id: 2,
    tipo: "gasto",
    cat: "comida",
    desc: "Mercado semanal",
    monto: 42,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "1 jul",
  },
  {
    id: 3,
    tipo: "gasto",
    cat: "transporte",
    desc: "Pasajes de la semana",
    monto: 640,
    cur: "BS",
    cuenta: "pm",
    fecha: "30 jun",
  },
  {
    id: 4,
    tipo: "ingreso",
    cat: "remesa",
    desc: "Remesa de mi tía",
    monto: 50,
    cur: "USD",
    cuenta: "binance",
    fecha: "29 jun",
  },
  {
    id: 5,
    tipo: "gasto",
    cat: "antojos",
    desc: "Hamburguesas con los kivos",
    monto: 14,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "28 jun",
  },
  {
    id: 6,
    tipo: "gasto",
    cat: "servicios",
    desc: "Internet del mes",
    monto: 2200,
    cur: "BS",
    cuenta: "bsBanco",
    fecha: "27 jun",
  },
  {
    id: 7,
    tipo: "gasto",
    cat: "antojos",
    desc: "Delivery de sushi",
    monto: 11,
    cur: "USD",
    cuenta: "zelle",
    fecha: "26 jun",
  },
  {
    id: 8,
    tipo: "gasto",
    cat: "familia",
    desc: "Medicinas de mamá",
    monto: 18,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "25 jun",
  },
];

export const D_SOBRES: Sobre[] = [
  { id: "comida", budget: 120 },
  { id: "transporte", budget: 25 },
  { id: "servicios", budget: 45 },
  { id: "antojos", budget: 35 },
  { id: "familia", budget: 40 },
];

export const D_METAS: Meta[] = [
  { id: 1, name: "Fondo de emergencia", emoji: "\u{1F6DF}", target: 600, saved: 145, fija: true },
  { id: 2, name: "Teléfono nuevo", emoji: "\u{1F4F1}", target: 220, saved: 80 },
  { id: 3, name: "Playa en diciembre", emoji: "\u{1F3D6}\u{FE0F}", target: 150, saved: 30 },
];

export const D_VALES: Vale[] = [
  {
    id: 1,
    tipo: "me_deben",
    persona: "Luis (kivo del trabajo)",
    monto: 25,
    cur: "USD",
    nota: "Le presté para el repuesto",
    dias: 12,
  },
  { id: 2, tipo: "debo", persona: "Mi hermana", monto: 1500, cur: "BS", nota: "Me cubrió el mercado", dias: 5 },
  { id: 3, tipo: "me_deben", persona: "Carla", monto: 10, cur: "USD", nota: "Entrada del concierto", dias: 30 },
];

export const TASA_INICIAL = 92.47;

/** A stored name or note as text: a number shows as its digits, anything else as nothing. */
export function txt(t: unknown): string {
  return typeof t === "string" ? t : typeof t === "number" ? String(t) : "";
}
