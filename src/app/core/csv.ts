// Movements as a spreadsheet file: UTF-8 with a byte-order mark, ";" between fields and a decimal
// comma, which is what a spreadsheet set to Spanish opens without asking. A text that a spreadsheet
// would take for a formula (a leading =, +, -, @, tab or carriage return) gets a leading apostrophe,
// and a text with ";", quotes or a line break is quoted.
import { CATS_GASTO, categoriaDe, type Movimiento } from "./catalog";
import { nombreCuenta } from "./busqueda";
import { num } from "./format";
import { AJUSTE, TRANSFERENCIA } from "./movimientos";
import type { AlDolar, TasaEn } from "./tasas";
import { tasaDeMov } from "./tasas";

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
] as const;

/** A text as one field: formulas defused, quoted when it holds a separator, a quote or a line break. */
export function campoTexto(v: unknown): string {
  let s = typeof v === "string" ? v : typeof v === "number" && Number.isFinite(v) ? String(v) : "";
  if (/^[=+\-@\t\r]/.test(s)) s = "'" + s;
  return /[;"\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
}

/** A number with a decimal comma and no thousands marks, at most `decimales` decimals: "-1234,5". */
export function campoNumero(v: number, decimales = 2): string {
  if (!Number.isFinite(v)) return "";
  const f = Math.pow(10, decimales);
  const r = Math.round(v * f) / f;
  // From 1e21 on String() writes an exponent; every such double is a whole number.
  if (Math.abs(r) >= 1e21) return (r < 0 ? "-" : "") + BigInt(Math.abs(r)).toString();
  return String(r === 0 ? 0 : r).replace(".", ",");
}

/** The kind of a movement as the user reads it. */
export const TIPOS: Record<string, string> = {
  gasto: "Gasto",
  ingreso: "Ingreso",
  [TRANSFERENCIA]: "Transferencia",
  [AJUSTE]: "Ajuste",
};

const dos = (n: number) => (n < 10 ? "0" : "") + n;

/** "16/12/2026" for a dated movement; the stored label ("1 jul") for the example data. */
export function fecha(m: Movimiento): string {
  if (typeof m.ts === "number" && Number.isFinite(m.ts)) {
    const d = new Date(m.ts);
    if (!Number.isNaN(d.getTime())) return `${dos(d.getDate())}/${dos(d.getMonth() + 1)}/${d.getFullYear()}`;
  }
  return typeof m.fecha === "string" ? m.fecha : "";
}

/** The category's name; none for a transfer or an adjustment, which are neither income nor spending. */
export function etiquetaCategoria(m: Movimiento): string {
  if (m.tipo === TRANSFERENCIA || m.tipo === AJUSTE) return "";
  return m.tipo === "gasto" || m.tipo === "ingreso" ? categoriaDe(m).label : CATS_GASTO.otros.label;
}

/** The whole file: heading, then one line per movement (records that are no movement are left out). */
export function csvMovimientos(movs: readonly Movimiento[], valor: AlDolar, delDia: TasaEn, hoy: number): string {
  const lineas = [COLUMNAS.join(";")];
  for (const m of movs) {
    if (typeof m !== "object" || m === null) continue;
    const bs = m.cur === "BS";
    const cat = etiquetaCategoria(m);
    lineas.push(
      [
        campoTexto(fecha(m)),
        campoTexto(TIPOS[String(m.tipo)] ?? String(m.tipo ?? "")),
        campoTexto(cat),
        campoTexto(m.desc),
        campoTexto(nombreCuenta(m.cuenta)),
        bs ? "Bs" : "$",
        campoNumero(num(m.monto)),
        bs ? campoNumero(tasaDeMov(m, delDia, hoy), 4) : "",
        campoNumero(num(valor(m))),
      ].join(";"),
    );
  }
  return BOM + lineas.join("\r\n") + "\r\n";
}
