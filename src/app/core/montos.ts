// Amounts and other figures as text, both ways: written for the screen, the print, the spreadsheet and
// the search, and read back from what a person types. The arithmetic on them is core/dinero.ts.
import { centimos, redondear } from "./dinero";

// ---- For the screen and the print ----

/**
 * Venezuelan amount: "." between thousands, "," before exactly two decimals, "-" for negatives.
 * Rounds half away from zero on the decimal value (the one rule of core/dinero.ts), so 1.005 → "1,01",
 * -0.125 → "-0,13" and 45.35000000000001 → "45,35".
 */
export function fmt(n: number): string {
  if (!Number.isFinite(n)) return String(n);
  const q = redondear(n, 2);
  if (q === 0) return "0,00";
  const txt = fijo(Math.abs(q), 2);
  const coma = txt.indexOf(".");
  const int = txt.slice(0, coma).replace(/\B(?=(\d{3})+$)/g, ".");
  return (q < 0 ? "-" : "") + int + "," + txt.slice(coma + 1);
}

/** Fixed-point text of a non-negative finite number; never exponent notation. */
function fijo(x: number, decimales: number): string {
  // toFixed switches to exponent notation from 1e21 on, where every double is a whole number.
  if (x < 1e21) return x.toFixed(decimales);
  return BigInt(x).toString() + (decimales > 0 ? "." + "0".repeat(decimales) : "");
}

function conSigno(n: number, decimales: number): string {
  if (!Number.isFinite(n)) return String(n);
  // The one rounding of every figure (half away from zero on the decimal value); "-0" is kept.
  return n < 0 ? "-" + fijo(redondear(-n, decimales), decimales) : fijo(redondear(n, decimales), decimales);
}

/** Whole-number format of percentages and advice figures: halves away from zero, "-0" kept. */
export function fmtEntero(n: number): string {
  return conSigno(n, 0);
}

/** One-decimal format with a point as the decimal mark (halves away from zero). */
export function fmtDecimal1(n: number): string {
  return conSigno(n, 1);
}

/** A whole number as plain digits (1500, never 1.500 nor 1e+21). */
export function digitos(n: number): string {
  return conSigno(redondear(n, 0), 0);
}

/** `fmt` for a finite figure; a dash for one that overflowed. */
export function dinero(n: number): string {
  return Number.isFinite(n) ? fmt(n) : "\u2014";
}

/** Whole-number percentage text; a dash when not finite. */
export function entero(n: number): string {
  return Number.isFinite(n) ? fmtEntero(n) : "\u2014";
}

/** An amount with its currency sign, a negative one led by U+2212: "$12,00", "−Bs 3,50". */
export function importe(n: number, moneda: "$" | "Bs "): string {
  const t = dinero(Math.abs(n));
  // A figure that rounds to nothing carries no sign: "−$0,00" would read as a debt.
  return (n < 0 && t !== "0,00" ? "\u2212" : "") + moneda + t;
}

// ---- For the spreadsheet, the search and the edit fields ----

/** A number with a decimal comma and no thousands marks, at most `decimales` decimals: "-1234,5". */
export function numeroConComa(v: number, decimales = 2): string {
  if (!Number.isFinite(v)) return "";
  // The one rounding of every figure, as on the screen and in print.
  const r = redondear(v, decimales);
  // From 1e21 on String() writes an exponent; every such double is a whole number.
  if (Math.abs(r) >= 1e21) return (r < 0 ? "-" : "") + BigInt(Math.abs(r)).toString();
  const t = String(r === 0 ? 0 : r);
  return t.indexOf(".") < 0 ? t : t.replace(".", ",");
}

/** An amount as searched: no thousands marks, a comma and two decimals ("1234,56"); "" for no amount. */
export function montoBuscado(x: unknown): string {
  if (typeof x !== "number" || !Number.isFinite(x)) return "";
  const c = centimos(Math.abs(x));
  if (!Number.isSafeInteger(c)) return String(Math.abs(x));
  const s = String(c).padStart(3, "0");
  return s.slice(0, -2) + "," + s.slice(-2);
}

/** A stored figure as an edit field shows it again: its own digits, a comma for the point ("36,5"); "" for none. */
export const numeroEditable = (n: unknown): string =>
  typeof n === "number" && Number.isFinite(n) ? String(n).replace(".", ",") : "";

// ---- Read from what a person types, and written back the same way ----

/**
 * A number as people here type it, or null when the text is not one (refused, never truncated).
 * - Leading and trailing spaces are ignored; an optional leading minus ("-" or "−") is kept, so each
 *   field decides whether it takes negatives.
 * - With both marks, the last one is the decimal mark and the other groups thousands:
 *   "1.234,56" and "1,234.56" are 1234.56.
 * - A comma alone is the decimal mark ("36,5"); more than one comma without a point is refused.
 * - Points alone group thousands when every point is followed by exactly three digits and the first
 *   group is 1 to 3 digits not starting with 0 ("2.200" is 2200, "1.234.567" is 1234567, as `fmt`
 *   writes them); a single point is otherwise the decimal mark ("12.5", "0.125", "1234.567").
 * - A decimal mark with nothing after it counts as typed so far ("12," is 12); with nothing before
 *   it the whole part is 0 (",5" is 0.5).
 */
export function leerNumero(texto: string): number | null {
  const m = /^([-−]?)([\d.,]+)$/.exec(texto.trim());
  if (!m || !/\d/.test(m[2])) return null;
  const partes = separar(m[2]);
  if (!partes) return null;
  const n = Number((m[1] ? "-" : "") + (partes.entero || "0") + "." + (partes.fraccion || "0"));
  if (!Number.isFinite(n)) return null;
  return n === 0 ? 0 : n;
}

/** Whole and fractional digits of an unsigned number made of digits, points and commas. */
function separar(t: string): { entero: string; fraccion: string } | null {
  const punto = t.lastIndexOf(".");
  const coma = t.lastIndexOf(",");
  if (punto >= 0 && coma >= 0) {
    const [decimal, grupo] = punto > coma ? [".", ","] : [",", "."];
    const i = t.lastIndexOf(decimal);
    const entero = t.slice(0, i);
    const fraccion = t.slice(i + 1);
    if (!/^\d*$/.test(fraccion) || !agrupado(entero, grupo)) return null;
    return { entero: entero.split(grupo).join(""), fraccion };
  }
  if (coma >= 0) {
    const [entero, fraccion, ...resto] = t.split(",");
    return resto.length === 0 ? { entero, fraccion } : null;
  }
  if (punto < 0) return { entero: t, fraccion: "" };
  if (agrupado(t, ".")) return { entero: t.split(".").join(""), fraccion: "" };
  const [entero, fraccion, ...resto] = t.split(".");
  return resto.length === 0 ? { entero, fraccion } : null;
}

/** Whether `t` is digits grouped by threes with `marca`, the first group 1 to 3 digits not starting with 0. */
function agrupado(t: string, marca: string): boolean {
  const [primero, ...grupos] = t.split(marca);
  if (grupos.length === 0) return /^\d+$/.test(primero);
  return /^[1-9]\d{0,2}$/.test(primero) && grupos.every((g) => /^\d{3}$/.test(g));
}

/**
 * A number written back the way `leerNumero` reads it and the app writes amounts: "." between
 * thousands, "," before the decimals, at least two decimals and every further one the number has,
 * so that reading the text gives the very same number ("2.200,00", "36,5123", "0,125").
 */
export function escribirNumero(n: number): string {
  if (!Number.isFinite(n)) return "";
  const [entero, fraccion] = sinExponente(Math.abs(n)).split(".");
  const grupos = entero.replace(/\B(?=(\d{3})+$)/g, ".");
  return (n < 0 ? "-" : "") + grupos + "," + (fraccion ?? "").padEnd(2, "0");
}

/** The shortest decimal text of a non-negative finite number that reads back as it, never in exponent form. */
function sinExponente(x: number): string {
  const txt = String(x);
  const m = /^(\d+)(?:\.(\d+))?e([+-]\d+)$/.exec(txt);
  if (!m) return txt;
  const digitos = m[1] + (m[2] ?? "");
  const punto = m[1].length + Number(m[3]);
  if (punto <= 0) return "0." + "0".repeat(-punto) + digitos;
  return digitos.padEnd(punto, "0");
}
