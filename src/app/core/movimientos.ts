// What a movement does to the balances, and the list operations that keep the balances in step:
// add, edit and delete, transfers between accounts and balance adjustments.
import { type CuentaKey, type Movimiento, type Saldos } from "./catalog";
import { CATALOGO_BASE, cuentaDe, todasLasCuentas, type Catalogo } from "./catalogo";
import { aCentimo, centimos, sumar, num } from "./dinero";
import { fmt, leerNumero } from "./montos";
import { tasaUsable } from "./tasas";

/** A movement between two of the user's accounts: neither income nor spending. */
export const TRANSFERENCIA = "transferencia";
/** A correction that brings an account to what is really in it: neither income nor spending. */
export const AJUSTE = "ajuste";

/**
 * Money put into a savings goal from an account, or taken out of it into one: neither income nor
 * spending. Like an adjustment, its `monto` is signed, the change it made to the account's balance.
 */
export const META = "meta";

/** The kinds of movement the list holds and the form writes. */
export type TipoMov = "gasto" | "ingreso" | typeof TRANSFERENCIA | typeof AJUSTE | typeof META;

/** A movement that is neither income nor spending, and so has no category. */
export function esInterno(m: Pick<Movimiento, "tipo">): boolean {
  return m.tipo === TRANSFERENCIA || m.tipo === AJUSTE || m.tipo === META;
}

/** A movement another record depends on (an IOU's payment, a goal's deposit): its amount is theirs. */
export function esVinculado(m: Movimiento | null | undefined): boolean {
  return typeof m === "object" && m !== null && (typeof m.vale === "number" || typeof m.meta === "number");
}

/** A transfer carries its destination side beside the usual (source) fields. */
export interface Transferencia extends Movimiento {
  tipo: typeof TRANSFERENCIA;
  destino: CuentaKey | string;
  montoDestino: number;
  curDestino: string;
}

export function esTransferencia(m: Movimiento): m is Transferencia {
  return m.tipo === TRANSFERENCIA;
}

type Efecto = [cuenta: string, delta: number];

// Anything but a number is no amount: applying it is refused (below), reversing it moves nothing.
const cantidad = (x: unknown): number => (typeof x === "number" ? x : NaN);

/**
 * The change a movement makes to the balances, each in its account's own currency. An income adds,
 * an adjustment and a goal's movement add their signed difference, a transfer takes from one account and adds to another,
 * and anything else takes off (as every earlier version did).
 */
export function efectos(m: Movimiento): Efecto[] {
  if (typeof m !== "object" || m === null) return [];
  const cuenta = String(m.cuenta);
  const monto = cantidad(m.monto);
  if (esTransferencia(m))
    return [
      [cuenta, -monto],
      [String(m.destino), cantidad(m.montoDestino)],
    ];
  if (m.tipo === "ingreso" || m.tipo === AJUSTE || m.tipo === META) return [[cuenta, monto]];
  return [[cuenta, -monto]];
}

/** The balances with `lista` applied (`signo` -1 reverses them); null if one would stop being finite. */
export function mover(saldos: Saldos, lista: Efecto[], signo: 1 | -1 = 1): Saldos | null {
  const out: Record<string, number> = { ...saldos };
  for (const [k, delta] of lista) {
    // A stored record with no usable amount never moved a balance, so reversing it moves none.
    if (signo === -1 && !Number.isFinite(delta)) continue;
    // Kept in whole céntimos, so a balance never drifts off what the screen shows.
    const v = sumar(num(out[k]), signo * delta);
    if (!Number.isFinite(v)) return null;
    out[k] = v;
  }
  return out as Saldos;
}

function tsDe(m: Movimiento): number | null {
  return typeof m === "object" && m !== null && typeof m.ts === "number" ? m.ts : null;
}

/**
 * `m` put where its date belongs, newest first by `ts`: before the first dated movement that is not
 * newer, or else just after the last one that is. Undated movements (the example data) keep their
 * place, and a movement of the present moment goes first, as it always did.
 */
export function insertar(movs: Movimiento[], m: Movimiento): Movimiento[] {
  const ts = tsDe(m);
  let pos = 0;
  if (ts !== null) {
    pos = -1;
    let trasNuevo = 0;
    for (let i = 0; i < movs.length; i++) {
      const t = tsDe(movs[i]);
      if (t === null) continue;
      if (t <= ts) {
        pos = i;
        break;
      }
      trasNuevo = i + 1;
    }
    if (pos < 0) pos = trasNuevo;
  }
  return [...movs.slice(0, pos), m, ...movs.slice(pos)];
}

export interface Cuentas {
  movs: Movimiento[];
  saldos: Saldos;
}

/** `m` recorded: listed at its date and applied to the balances; null when a balance would overflow. */
export function agregar(c: Cuentas, m: Movimiento): Cuentas | null {
  const saldos = mover(c.saldos, efectos(m));
  return saldos && { movs: insertar(c.movs, m), saldos };
}

/** Index of the movement shown at `pos` with `id`; the first with that id if the list has moved. */
export function indiceDe(movs: Movimiento[], id: unknown, pos?: number): number {
  if (pos !== undefined && movs[pos] && movs[pos].id === id) return pos;
  return movs.findIndex((m) => typeof m === "object" && m !== null && m.id === id);
}

/**
 * The movement at `i` replaced by `nuevo`, which keeps the old one's id: the old effect reversed, the
 * new one applied. It stays in its row unless its date changed.
 */
export function editar(c: Cuentas, i: number, nuevo: Movimiento): Cuentas | null {
  const viejo = c.movs[i];
  if (!viejo) return null;
  const m = { ...nuevo, id: viejo.id };
  const revertido = mover(c.saldos, efectos(viejo), -1);
  const saldos = revertido && mover(revertido, efectos(m));
  if (!saldos) return null;
  if (tsDe(viejo) === tsDe(m)) return { movs: c.movs.map((x, j) => (j === i ? m : x)), saldos };
  return { movs: insertar([...c.movs.slice(0, i), ...c.movs.slice(i + 1)], m), saldos };
}

/** The movement at `i` removed and its effect on the balances reversed. */
export function borrar(c: Cuentas, i: number): Cuentas | null {
  const viejo = c.movs[i];
  if (!viejo) return null;
  const saldos = mover(c.saldos, efectos(viejo), -1);
  return saldos && { movs: [...c.movs.slice(0, i), ...c.movs.slice(i + 1)], saldos };
}

/**
 * The adjustment that brings `cuenta` to `real`: a row for the difference, the balance set to the
 * typed figure. Both are compared in céntimos, so the balance as shown records nothing. null when
 * there is no difference or the figure is not a finite number.
 */
export function ajustar(
  c: Cuentas,
  cuenta: string,
  real: number,
  ts: number,
  fecha: string,
  cat: Catalogo = CATALOGO_BASE,
): Cuentas | null {
  const def = cuentaDe(cat, cuenta);
  if (!Number.isFinite(real) || !def) return null;
  const saldo = num((c.saldos as Record<string, unknown>)[cuenta]);
  const cReal = centimos(real);
  const diferencia = (cReal - centimos(saldo)) / 100;
  if (diferencia === 0 || !Number.isFinite(diferencia)) return null;
  real = cReal / 100;
  const m: Movimiento = {
    id: ts,
    tipo: AJUSTE,
    cat: AJUSTE,
    desc: "Ajuste de saldo",
    monto: diferencia,
    cur: def.cur,
    cuenta,
    fecha,
    ts,
  };
  return { movs: insertar(c.movs, m), saldos: { ...c.saldos, [cuenta]: real } };
}

/** Bolívares per dollar of an exchange between a dollar and a bolívar amount; null if not a usable rate. */
export function tasaDeOperacion(usd: number, bs: number): number | null {
  const t = bs / usd;
  return tasaUsable(t) ? t : null;
}

/** A typed amount as a usable positive number, or null (nothing, zero, negative, or unreadable). */
export function montoValido(texto: string): number | null {
  const n = leerNumero(texto);
  return n !== null && Number.isFinite(n) && n > 0 ? n : null;
}

export interface Lados {
  sale: number | null;
  entra: number | null;
  /** Bolívares per dollar of an exchange; null between accounts of one currency. */
  tasa: number | null;
}

/** What the person typed for a transfer: what leaves, what arrives and the operation's rate. */
export interface MontosTipeados {
  monto: string;
  montoDestino: string;
  tasaOp: string;
}

/**
 * The two sides of a transfer from an account in currency `de` to one in `a`. One currency: the
 * same amount leaves and arrives. Dollars and bolívares: both amounts as typed, or one of them and
 * the operation's rate.
 */
export function lados(de: string, a: string, t: MontosTipeados): Lados {
  const sale = montoValido(t.monto);
  if (de === a) return { sale, entra: sale, tasa: null };
  let entra = montoValido(t.montoDestino);
  const tasaTipeada = montoValido(t.tasaOp);
  let s = sale;
  // An amount worked out from the other and the rate is rounded once, to the céntimo it is stored at;
  // the rate then is the one typed, not the quotient of the rounded amounts.
  let deTasa = false;
  if (s !== null && entra === null && tasaTipeada !== null) {
    entra = aCentimo(de === "USD" ? s * tasaTipeada : s / tasaTipeada);
    deTasa = true;
  } else if (s === null && entra !== null && tasaTipeada !== null) {
    s = aCentimo(a === "USD" ? entra * tasaTipeada : entra / tasaTipeada);
    deTasa = true;
  }
  if (s === null || entra === null || !Number.isFinite(s) || !Number.isFinite(entra) || s <= 0 || entra <= 0)
    return { sale: s, entra, tasa: null };
  const tasa = deTasa ? tasaTipeada : de === "USD" ? tasaDeOperacion(s, entra) : tasaDeOperacion(entra, s);
  return { sale: s, entra, tasa: tasa !== null && tasaUsable(tasa) ? tasa : null };
}

/**
 * The transfer of `sale` out of `cuenta` and `entra` into `destino`. Between currencies it carries
 * its operation's rate, at which it is valued instead of the day's.
 */
export function transferencia(
  m: { id: Movimiento["id"]; desc: string; cuenta: string; destino: string },
  cuando: { fecha: string; ts?: number },
  l: { sale: number; entra: number; tasa: number | null },
  cat: Catalogo = CATALOGO_BASE,
): Transferencia {
  const de = cuentaDe(cat, m.cuenta)?.cur ?? "USD";
  const a = cuentaDe(cat, m.destino)?.cur ?? "USD";
  return {
    id: m.id,
    tipo: TRANSFERENCIA,
    cat: TRANSFERENCIA,
    desc: m.desc.trim() || "Transferencia",
    monto: l.sale,
    cur: de,
    cuenta: m.cuenta,
    ...cuando,
    destino: m.destino,
    montoDestino: l.entra,
    curDestino: a,
    ...(de !== a && l.tasa !== null ? { tasa: l.tasa } : {}),
  } as Transferencia;
}

/** An account a change left below zero, with its new balance. */
export interface EnRojo {
  cuenta: CuentaKey | string;
  saldo: number;
}

/** The accounts a change took below zero or further below it (an overdraft is allowed, but said). */
export function cuentasEnRojo(antes: Saldos, despues: Saldos, cat: Catalogo = CATALOGO_BASE): EnRojo[] {
  const out: EnRojo[] = [];
  const a = antes as Record<string, unknown>;
  const b = despues as Record<string, unknown>;
  for (const { key } of todasLasCuentas(cat)) {
    const s = num(b[key]);
    if (s < 0 && s < num(a[key])) out.push({ cuenta: key, saldo: s });
  }
  return out;
}

/** "Efectivo $ queda en −$375,50". */
export function textoEnRojo(r: EnRojo, cat: Catalogo = CATALOGO_BASE): string {
  const c = cuentaDe(cat, r.cuenta);
  const moneda = c?.cur === "BS" ? "Bs " : "$";
  return `${c?.name ?? String(r.cuenta)} queda en \u2212${moneda}${fmt(Math.abs(r.saldo))}`;
}

/** What recording `nuevo` (in place of `viejo`, when it corrects one) would leave below zero. */
export function enRojoTras(
  saldos: Saldos,
  nuevo: Movimiento,
  viejo?: Movimiento | null,
  cat: Catalogo = CATALOGO_BASE,
): EnRojo[] {
  const sin = viejo ? mover(saldos, efectos(viejo), -1) : saldos;
  const con = sin && mover(sin, efectos(nuevo));
  return con ? cuentasEnRojo(saldos, con, cat) : [];
}
