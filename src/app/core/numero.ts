// Reading numbers out of what a person typed, and writing them back the same way.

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
