// Amount and date formatting shared by the finance model and the screens.

/**
 * Venezuelan amount: "." between thousands, "," before exactly two decimals, "-" for negatives.
 * Rounds the binary product n*100 half towards +infinity (Math.round), so 0.125 → "0,13" and
 * -0.125 → "-0,12". Works on whole cents so that huge amounts never turn into exponent notation.
 */
export function fmt(n: number): string {
  const cents = Math.round(n * 100);
  if (!Number.isFinite(cents)) return String(cents);
  if (cents === 0) return "0,00";
  const abs = BigInt(Math.abs(cents));
  const int = (abs / 100n).toString();
  const frac = (abs % 100n).toString().padStart(2, "0");
  return (cents < 0 ? "-" : "") + int.replace(/\B(?=(\d{3})+$)/g, ".") + "," + frac;
}

/** Whole-number format of percentages and advice figures: exact value, halves away from zero, "-0" kept. */
export function fmtEntero(n: number): string {
  return n.toFixed(0);
}

/** One-decimal format with a point as the decimal mark (exact value, halves away from zero). */
export function fmtDecimal1(n: number): string {
  return n.toFixed(1);
}

/** Nearest integer, an exact half upwards (towards +infinity). */
export function redondear(n: number): number {
  return Math.round(n);
}

const fechaCorta = new Intl.DateTimeFormat("es-VE", { day: "numeric", month: "short" });

/** Today's short label, e.g. "5 ene.", as the platform's es-VE formatting writes it. */
export function hoy(now: Date = new Date()): string {
  return fechaCorta.format(now);
}

/** True when the movement counts in the current local calendar month; no `ts` counts in every month. */
export function enMesActual(m: { ts?: number | null } | null | undefined, now: Date = new Date()): boolean {
  if (!m || m.ts === undefined || m.ts === null) return true;
  const d = new Date(m.ts);
  if (Number.isNaN(d.getTime())) return false;
  return d.getFullYear() === now.getFullYear() && d.getMonth() === now.getMonth();
}
