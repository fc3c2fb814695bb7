// Reading numbers out of what a person typed.

const DECIMAL_INICIAL = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;

/**
 * The longest leading decimal number of `text` (leading white space skipped): an optional sign,
 * digits with at most one point, an optional exponent. Anything after it is ignored. null when the
 * text does not start with a number. Words such as "Infinity" are not numbers here.
 */
export function leerDecimal(text: string): number | null {
  const m = DECIMAL_INICIAL.exec(text.replace(/^\s+/, ""));
  if (!m) return null;
  // An exponent without digits ("1e") is not part of the number: the regex already leaves it out.
  return Number(m[0]);
}

/** The amount as the movement form reads it: the first comma becomes a point, then `leerDecimal`. */
export function leerMonto(text: string): number | null {
  return leerDecimal(text.replace(",", "."));
}
