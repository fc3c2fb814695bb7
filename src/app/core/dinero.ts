// Money kept exactly: every stored amount and balance is a whole number of céntimos, and every figure
// is rounded by one rule, half away from zero on the decimal value the number stands for.
//
// Binary arithmetic leaves noise in the last digits (120 − 42.35 − 14.1 − 18.2 is 45.35000000000001,
// 1.005 is stored as 1.00499999999999989…): read to 15 significant digits, which a double always holds
// exactly, a figure is the decimal a person typed or worked out, and that decimal is what is rounded.

/** Beyond this every figure is a whole number for our purposes: its céntimos are past a double's digits. */
const SIN_DECIMALES = 1e15;

/**
 * `x` rounded to `decimales` places (0 to 6), half away from zero on its decimal value:
 * 1.005 → 1.01, −2.5 → −3 at 0 places, 152603.57499999998 → 152603.58. Not a finite number: as it is.
 */
export function redondear(x: number, decimales = 2): number {
  if (!Number.isFinite(x) || x === 0) return x;
  const a = Math.abs(x);
  if (a >= SIN_DECIMALES) return x;
  const f = 10 ** decimales;
  const p = a * f;
  const base = Math.floor(p);
  const resto = p - base;
  // Far from a half, the binary value rounds as the decimal does: the common case, with no text made.
  // The margin covers the noise of 15 significant digits at the scale of `p`.
  let r: number;
  if (Math.abs(resto - 0.5) > p * 1e-13 + 1e-9) {
    r = (resto > 0.5 ? base + 1 : base) / f;
  } else {
    r = mitad(a, decimales);
  }
  return x < 0 ? -r : r === 0 ? 0 : r;
}

/** The rounding of a figure near a half: on its 15 significant digits, as decimal text. */
function mitad(a: number, decimales: number): number {
  const t = a.toPrecision(15);
  // Below 1e-6 the text has an exponent; such a figure is far below any half we round at.
  if (t.includes("e")) return 0;
  const [ent, frac = ""] = t.split(".");
  if (frac.length <= decimales) return Number(t);
  const arriba = frac.charCodeAt(decimales) >= 53; // "5" or more
  const digitos = (BigInt(ent + frac.slice(0, decimales)) + (arriba ? 1n : 0n)).toString().padStart(decimales + 1, "0");
  const corte = digitos.length - decimales;
  return Number(digitos.slice(0, corte) + "." + digitos.slice(corte));
}

/** An amount as it is stored: the nearest whole number of céntimos (a figure that is not finite as it is). */
export function aCentimo(x: number): number {
  return redondear(x, 2);
}

/** The whole number of céntimos of an amount: 45.35000000000001 → 4535. */
export function centimos(x: number): number {
  return Math.round(aCentimo(x) * 100);
}

/** Whether two amounts are the same to the céntimo (what the screen shows of them). */
export function mismoMonto(a: number, b: number): boolean {
  return centimos(a) === centimos(b);
}

/** `a + b` as a stored amount: summed in céntimos, so no noise is ever written. */
export function sumar(a: number, b: number): number {
  const s = a + b;
  if (!Number.isFinite(s) || Math.abs(s) >= SIN_DECIMALES) return s;
  return (centimos(a) + centimos(b)) / 100;
}

/** An amount as the figures use it: anything that is not a finite number counts as 0. */
export function num(x: unknown): number {
  return typeof x === "number" && Number.isFinite(x) ? x : 0;
}

/** a / b, or 0 when the quotient is not a finite number (a rate or budget of 0, overflow). */
export function dividir(a: number, b: number): number {
  const q = a / b;
  return Number.isFinite(q) ? q : 0;
}
