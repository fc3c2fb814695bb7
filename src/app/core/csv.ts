// Movements as a spreadsheet file: UTF-8 with a byte-order mark, ";" between fields and a decimal
// comma, which is what a spreadsheet set to Spanish opens without asking. A text that a spreadsheet
// would take for a formula (a leading =, +, -, @, tab or carriage return) gets a leading apostrophe,
// and a text with ";", quotes or a line break is quoted. Each line carries every field a movement is
// rebuilt from ("Importar CSV" reads them back): the rate and whether it is the movement's own, and a
// transfer's arriving side, and the price in $ of a bolívar movement priced in dollars; "monto en $" is the figure the app counts, for the spreadsheet only.
import type { Movimiento } from "./catalog";
import { CATALOGO_BASE, categoriaEn, type Catalogo } from "./catalogo";
import { nombreCuenta } from "./busqueda";
import { dos } from "./dias";
import { numeroConComa } from "./montos";
import { num } from "./dinero";
import { AJUSTE, META, TRANSFERENCIA, esInterno, esTransferencia } from "./movimientos";
import type { AlDolar, TasaEn } from "./tasas";
import { tasaDeMov, tasaUsable } from "./tasas";
import { precioDe } from "./precio";

export const BOM = "\uFEFF";
export const COLUMNAS = [
  "fecha",
  "tipo",
  "categoría",
  "descripción",
  "cuenta",
  "moneda",
  "monto",
  "tasa",
  "monto en $",
  // Added after the columns of earlier exports, so that their places in a spreadsheet stay.
  "tasa propia",
  "cuenta destino",
  "moneda destino",
  "monto destino",
  // A bolívar expense or income priced in dollars: the price (the rate it was paid at is "tasa").
  "precio en $",
] as const;

/** The "tasa propia" of a movement whose rate is its own (a transfer's, or one typed on it). */
export const SI = "sí";

// A text that needs care: a leading formula sign, or a separator, quote or line break anywhere.
const CUIDADO = /^[=+\-@\t\r]|[;"\r\n]/;

/** A text as one field: formulas defused, quoted when it holds a separator, a quote or a line break. */
export function campoTexto(v: unknown): string {
  let s = typeof v === "string" ? v : typeof v === "number" && Number.isFinite(v) ? String(v) : "";
  // Nearly every text is plain: one look decides.
  if (!CUIDADO.test(s)) return s;
  if (/^[=+\-@\t\r]/.test(s)) s = "'" + s;
  return /[;"\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
}

/** The kind of a movement as the user reads it. */
export const TIPOS: Record<string, string> = {
  gasto: "Gasto",
  ingreso: "Ingreso",
  [TRANSFERENCIA]: "Transferencia",
  [AJUSTE]: "Ajuste",
  [META]: "Meta",
};

/** The heading line. */
export const ENCABEZADO = COLUMNAS.join(";");

/**
 * Writes one movement's line (null for a record that is no movement). A list of 200,000 is written
 * in a moment: the texts of the few kinds, categories and accounts are made once, and so is each
 * day's date (a list in date order has runs of the same day).
 */
export function escritorCsv(
  valor: AlDolar,
  delDia: TasaEn,
  hoy: number,
  catalogo: Catalogo = CATALOGO_BASE,
): (m: Movimiento) => string | null {
  // Keyed by the stored value itself; only the few repeated ones are kept, a stray one is written each time.
  const una = <K>(vistos: Map<K, string>, clave: K, hacer: () => string): string => {
    let t = vistos.get(clave);
    if (t === undefined) {
      t = hacer();
      if (vistos.size < 200) vistos.set(clave, t);
    }
    return t;
  };
  const tipos = new Map<unknown, string>();
  const gastos = new Map<unknown, string>();
  const ingresos = new Map<unknown, string>();
  const cuentas = new Map<unknown, string>();
  const otros = campoTexto(categoriaEn(catalogo, "gasto", "otros").label);
  let desde = Infinity;
  let hasta = -Infinity;
  let dia = "";
  /** "16/12/2026" for a dated movement; the stored label ("1 jul") for the example data. */
  const fecha = (m: Movimiento): string => {
    if (typeof m.ts === "number" && Number.isFinite(m.ts)) {
      if (m.ts >= desde && m.ts < hasta) return dia;
      const d = new Date(m.ts);
      if (!Number.isNaN(d.getTime())) {
        desde = new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
        hasta = new Date(d.getFullYear(), d.getMonth(), d.getDate() + 1).getTime();
        dia = `${dos(d.getDate())}/${dos(d.getMonth() + 1)}/${d.getFullYear()}`;
        return dia;
      }
    }
    return campoTexto(typeof m.fecha === "string" ? m.fecha : "");
  };
  return (m) => {
    if (typeof m !== "object" || m === null) return null;
    const bs = m.cur === "BS";
    const cat = esInterno(m)
      ? ""
      : m.tipo === "gasto"
        ? una(gastos, m.cat, () => campoTexto(categoriaEn(catalogo, "gasto", m.cat).label))
        : m.tipo === "ingreso"
          ? una(ingresos, m.cat, () => campoTexto(categoriaEn(catalogo, "ingreso", m.cat).label))
          : otros;
    const t = esTransferencia(m);
    // A transfer between currencies carries its operation's rate, its own whatever the currency it
    // leaves in; a bolívar expense or income the rate it is valued at, own when the person typed it;
    // an adjustment none (it is neither).
    const deOperacion = t && m.cur !== m.curDestino && tasaUsable(m.tasa);
    const valuado = bs && (m.tipo === "gasto" || m.tipo === "ingreso");
    const propia = deOperacion || (valuado && (m as { tasaPropia?: unknown }).tasaPropia === true);
    const tasa = deOperacion ? (m.tasa as number) : valuado ? tasaDeMov(m, delDia, hoy) : null;
    const linea = [
      fecha(m),
      una(tipos, m.tipo, () => campoTexto(TIPOS[String(m.tipo)] ?? String(m.tipo ?? ""))),
      cat,
      campoTexto(m.desc),
      una(cuentas, m.cuenta, () => campoTexto(nombreCuenta(m.cuenta, catalogo))),
      bs ? "Bs" : "$",
      numeroConComa(num(m.monto)),
      tasa === null ? "" : numeroConComa(tasa, 4),
      numeroConComa(num(valor(m))),
      propia ? SI : "",
    ];
    if (t) {
      linea.push(
        una(cuentas, m.destino, () => campoTexto(nombreCuenta(m.destino, catalogo))),
        m.curDestino === "BS" ? "Bs" : "$",
        numeroConComa(num(m.montoDestino)),
      );
    } else linea.push("", "", "");
    const precio = precioDe(m);
    linea.push(precio === null ? "" : numeroConComa(precio));
    return linea.join(";");
  };
}

/** What comes before the first line: the byte-order mark and the heading. */
export const CABECERA = BOM + ENCABEZADO + "\r\n";

/** "16/12/2026" for a dated movement; the stored label ("1 jul") for the example data (the printed month's list). */
export function fecha(m: Movimiento): string {
  if (typeof m.ts === "number" && Number.isFinite(m.ts)) {
    const d = new Date(m.ts);
    if (!Number.isNaN(d.getTime())) return `${dos(d.getDate())}/${dos(d.getMonth() + 1)}/${d.getFullYear()}`;
  }
  return typeof m.fecha === "string" ? m.fecha : "";
}

/** The category's name; none for a transfer, an adjustment or a goal's movement, which are neither income nor spending. */
export function etiquetaCategoria(m: Movimiento, cat: Catalogo = CATALOGO_BASE): string {
  if (esInterno(m)) return "";
  const tipo = m.tipo === "ingreso" ? "ingreso" : "gasto";
  return categoriaEn(cat, tipo, m.tipo === "gasto" || m.tipo === "ingreso" ? m.cat : "otros").label;
}

/** The whole file: heading, then one line per movement (records that are no movement are left out). */
export function csvMovimientos(
  movs: readonly Movimiento[],
  valor: AlDolar,
  delDia: TasaEn,
  hoy: number,
  cat: Catalogo = CATALOGO_BASE,
): string {
  const linea = escritorCsv(valor, delDia, hoy, cat);
  const lineas: string[] = [];
  for (const m of movs) {
    const l = linea(m);
    if (l !== null) lineas.push(l);
  }
  return CABECERA + (lineas.length ? lineas.join("\r\n") + "\r\n" : "");
}
