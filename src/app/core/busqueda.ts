// Finding movements: one normalised search text per movement, built once per list, and the filters of
// the Movements screen (kind, account, category, currency, a range of days) applied in one pass.
import { tiene, type Movimiento } from "./catalog";
import { CATALOGO_BASE, cuentaDe, tablaDe, type Catalogo } from "./catalogo";
import { FECHA_ILEGIBLE } from "./dias";
import { leerFecha } from "./fechas";
import { AJUSTE, META, TRANSFERENCIA, esInterno, type TipoMov } from "./movimientos";
import { montoBuscado, leerNumero } from "./montos";

// The accented letters of Latin-1 (after lower-casing) and their plain letter.
const SIN_ACENTO = new Map<number, string>();
for (const [acentos, letra] of [
  ["àáâãäå", "a"],
  ["èéêë", "e"],
  ["ìíîï", "i"],
  ["òóôõö", "o"],
  ["ùúûü", "u"],
  ["ýÿ", "y"],
  ["ñ", "n"],
  ["ç", "c"],
])
  for (const c of acentos) SIN_ACENTO.set(c.charCodeAt(0), letra);

// The combining marks decomposition leaves behind, named by their Unicode class rather than by a range
// of code points (the served script would then hold characters that no face draws).
const MARCAS = /\p{Mn}/gu;

/** Lower case without accents, so "cafe" finds "Café" and "PANADERIA" finds "Panadería". */
export function normalizar(s: string): string {
  const l = s.toLowerCase();
  // A table walk rather than Unicode decomposition: at 200,000 movements decomposition takes most of
  // a second in the web view, the walk a few tens of milliseconds. Letters beyond Latin-1 (rare
  // here) still go through decomposition.
  let out: string | null = null;
  let desde = 0;
  for (let i = 0; i < l.length; i++) {
    const c = l.charCodeAt(i);
    if (c < 0xc0) continue;
    if (c > 0xff) return l.normalize("NFD").replace(MARCAS, "");
    const a = SIN_ACENTO.get(c);
    if (a === undefined) continue;
    out = (out ?? "") + l.slice(desde, i) + a;
    desde = i + 1;
  }
  return out === null ? l : out + l.slice(desde);
}

/** Name of the account of a row; data restored from elsewhere may carry a key we do not know. */
export function nombreCuenta(key: unknown, cat: Catalogo = CATALOGO_BASE): string {
  const c = cuentaDe(cat, key);
  if (c) return c.name;
  return typeof key === "string" && key.trim() !== "" ? key : "Cuenta desconocida";
}

/**
 * The category key a movement is shown under: its own when its kind's catalogue has it, else
 * "otros" (as the row draws it); null for transfers, adjustments and goals' movements, which have none.
 */
export function categoriaMostrada(m: Movimiento, cat: Catalogo = CATALOGO_BASE): string | null {
  if (esInterno(m)) return null;
  return tiene(tablaDe(cat, m.tipo), m.cat) ? m.cat : "otros";
}

const etiquetas = new Map<string, string>();
/** A catalogue label or account name, normalised once for all the movements that share it. */
function normalizado(s: string): string {
  let n = etiquetas.get(s);
  if (n === undefined) {
    n = normalizar(s);
    if (etiquetas.size < 1000) etiquetas.set(s, n);
  }
  return n;
}

function etiquetaDe(m: Movimiento, cat: Catalogo): string {
  if (m.tipo === TRANSFERENCIA) return "Transferencia";
  if (m.tipo === AJUSTE) return "Ajuste de saldo";
  if (m.tipo === META) return "Meta de ahorro";
  const k = categoriaMostrada(m, cat) ?? "otros";
  const tabla = tablaDe(cat, m.tipo);
  return tiene(tabla, k) ? tabla[k].label : "Otros";
}

/** What a search looks in: description, category, account(s) and amount(s), normalised. */
export function textoBusqueda(m: Movimiento, cat: Catalogo = CATALOGO_BASE): string {
  if (typeof m !== "object" || m === null) return "";
  const desc = typeof m.desc === "string" ? m.desc : typeof m.desc === "number" ? String(m.desc) : "";
  let t = normalizar(desc) + "\n" + normalizado(etiquetaDe(m, cat)) + "\n" + normalizado(nombreCuenta(m.cuenta, cat));
  t += "\n" + montoBuscado(m.monto);
  if (m.tipo === TRANSFERENCIA) {
    const d = m as Movimiento & { destino?: unknown; montoDestino?: unknown };
    t += "\n" + normalizado(nombreCuenta(d.destino, cat)) + "\n" + montoBuscado(d.montoDestino);
  }
  return t;
}

// The search texts of each list, and the last list's, so that the next one (a save replaces the
// list but keeps every other movement's object, in order) costs a comparison per movement, not a
// new text: a movement where the old list had it, or one further on (one removed), keeps its text.
let porLista = new WeakMap<Movimiento[], string[]>();
let ultima: { movs: Movimiento[]; textos: string[] } | null = null;
// The catalogue the texts were made with: a renamed account or category makes them all again.
let catalogoDeTextos: Catalogo = CATALOGO_BASE;
function conCatalogo(cat: Catalogo): void {
  if (cat === catalogoDeTextos) return;
  catalogoDeTextos = cat;
  porLista = new WeakMap();
  ultima = null;
  obra = null;
}

/** The texts of one list being built, a part at a time. */
interface Obra {
  movs: Movimiento[];
  out: string[];
  /** The next movement to give a text. */
  i: number;
  /** Where the walk is in the list before. */
  j: number;
  antes: Movimiento[];
  textos: string[];
}
let obra: Obra | null = null;

function obraDe(movs: Movimiento[]): Obra {
  if (obra?.movs !== movs) {
    obra = {
      movs,
      out: new Array<string>(movs.length),
      i: 0,
      j: 0,
      antes: ultima?.movs ?? [],
      textos: ultima?.textos ?? [],
    };
  }
  return obra;
}

/** Gives texts to the movements of `o` up to position `hasta`; once every one has its text, they are the list's. */
function avanzar(o: Obra, hasta: number): void {
  const { movs, out, antes, textos } = o;
  const fin = Math.min(hasta, movs.length);
  let j = o.j;
  for (let i = o.i; i < fin; i++) {
    const m = movs[i];
    if (j < antes.length && antes[j] === m) {
      out[i] = textos[j++];
    } else if (j + 1 < antes.length && antes[j + 1] === m) {
      out[i] = textos[j + 1];
      j += 2;
    } else {
      out[i] = textoBusqueda(m, catalogoDeTextos);
    }
  }
  o.i = Math.max(o.i, fin);
  o.j = j;
  if (o.i < movs.length) return;
  porLista.set(movs, out);
  ultima = { movs, textos: out };
  obra = null;
}

/** The search text of every movement of `movs`, in order; built once per list. */
export function textosBusqueda(movs: Movimiento[], cat: Catalogo = CATALOGO_BASE): string[] {
  conCatalogo(cat);
  const hechos = porLista.get(movs);
  if (hechos) return hechos;
  const o = obraDe(movs);
  avanzar(o, movs.length);
  return o.out;
}

/**
 * Every search text of a list in one string, one after the other with a line break between them,
 * and where each starts (`inicios[i]`, and `inicios[n]` past the end). A search looks for a word with
 * one `indexOf` over the whole, jumping from each hit to the next movement: far fewer steps than a
 * look into each movement's text, and a word never holds a line break, so a hit never spans two.
 */
export interface Indice {
  texto: string;
  inicios: Int32Array;
}
const porTextos = new WeakMap<string[], Indice>();

/** The index of a list's search texts; built once per list of texts. */
export function indiceBusqueda(textos: string[]): Indice {
  let ix = porTextos.get(textos);
  if (ix) return ix;
  const inicios = new Int32Array(textos.length + 1);
  let p = 0;
  for (let i = 0; i < textos.length; i++) {
    inicios[i] = p;
    p += textos[i].length + 1;
  }
  inicios[textos.length] = p;
  ix = { texto: textos.join("\n"), inicios };
  porTextos.set(textos, ix);
  return ix;
}

/**
 * Builds part of what a search of `movs` needs (the texts of up to `cuantos` more movements, or the
 * index once they are all there), so that a long list can get ready a slice at a time while nothing
 * else happens; true when the search is ready. A search asked for before finishes the rest at once.
 */
export function prepararBusqueda(movs: Movimiento[], cuantos: number, cat: Catalogo = CATALOGO_BASE): boolean {
  conCatalogo(cat);
  const hechos = porLista.get(movs);
  if (hechos) {
    indiceBusqueda(hechos);
    return true;
  }
  const o = obraDe(movs);
  avanzar(o, o.i + Math.max(1, cuantos));
  return false;
}

interface Termino {
  texto: string;
  /** An amount typed the es-VE way, as the search texts write amounts ("1.234,56" → "1234,56"). */
  monto: string | null;
}

/** The least decimals that write `n` exactly, with a comma: 36.5 → "36,5", 2200 → "2200". */
function comoMonto(n: number): string {
  const a = Math.abs(n);
  let d = 0;
  while (d < 6 && Number(a.toFixed(d)) !== a) d++;
  return a.toFixed(d).replace(".", ",");
}

/** The words of a search: each must be found; one that reads as an amount also finds it written our way. */
export function terminos(q: string): Termino[] {
  return normalizar(q)
    .split(/\s+/)
    .filter(Boolean)
    .map((w) => {
      const t = w.startsWith("$") && w.length > 1 ? w.slice(1) : w;
      const n = /^[\d.,]+$/.test(t) && /\d/.test(t) ? leerNumero(t) : null;
      return { texto: t, monto: n === null ? null : comoMonto(n) };
    });
}

export type Tipo = TipoMov;

export interface Filtro {
  texto: string;
  /** "" for every kind. */
  tipo: Tipo | "";
  /** An account key ("" for all): the movement's account, or either side of a transfer. */
  cuenta: string;
  /** A category key ("" for all), as the row shows it. */
  cat: string;
  /** "USD" or "BS" ("" for both): the movement's currency, or either side of a transfer. */
  moneda: string;
  /** Days as typed (day/month/year), both included; "" for no bound. */
  desde: string;
  hasta: string;
}

export const SIN_FILTRO: Filtro = { texto: "", tipo: "", cuenta: "", cat: "", moneda: "", desde: "", hasta: "" };

/** Whether anything narrows the list. */
export function filtrando(f: Filtro): boolean {
  return (
    f.texto.trim() !== "" ||
    f.tipo !== "" ||
    f.cuenta !== "" ||
    f.cat !== "" ||
    f.moneda !== "" ||
    f.desde.trim() !== "" ||
    f.hasta.trim() !== ""
  );
}

export const RANGO_AL_REVES = "La fecha «Desde» es posterior a «Hasta»: no se filtra por fecha.";

export interface Avisos {
  desde?: string;
  hasta?: string;
  rango?: string;
}

export interface Resultado {
  /** Positions in `movs` of the movements that match, in list order. */
  indices: number[];
  /** Why a typed day was left out of the filter; the rest of the filter still applies. */
  avisos: Avisos;
}

function dia(texto: string, siguiente: boolean): number | { error: string } | null {
  if (texto.trim() === "") return null;
  const d = leerFecha(texto);
  if (!d) return { error: FECHA_ILEGIBLE };
  return new Date(d.y, d.m, d.d + (siguiente ? 1 : 0)).getTime();
}

/**
 * Of the movements at `entre` (ascending; every one of the first `n` when null), those whose text holds
 * one of `formas` (a word as typed, and as the texts write amounts when it reads as one). For each
 * form the index is searched from the movement's start; the place found answers for every movement
 * up to it, so a word is looked for at most once per movement that holds it.
 */
function conTexto(ix: Indice, entre: readonly number[] | null, n: number, formas: string[]): number[] {
  const { texto, inicios } = ix;
  const fin = Math.min(n, inicios.length - 1);
  // Per form, where it is next: -2 not looked for yet, -1 nowhere further on.
  const donde = formas.map(() => -2);
  const out: number[] = [];
  const cuantos = entre ? entre.length : fin;
  for (let j = 0; j < cuantos; j++) {
    const i = entre ? entre[j] : j;
    if (i >= fin) break;
    const desde = inicios[i];
    const hasta = inicios[i + 1];
    let quedan = false;
    let esta = false;
    for (let f = 0; f < formas.length; f++) {
      let p = donde[f];
      if (p === -1) continue;
      if (p < desde) p = donde[f] = texto.indexOf(formas[f], desde);
      if (p === -1) continue;
      quedan = true;
      if (p < hasta) {
        esta = true;
        break;
      }
    }
    if (esta) out.push(i);
    else if (!quedan) break;
  }
  return out;
}

/**
 * The movements that pass every part of `f` (of those at `dentro`, in ascending order, when given).
 * The search texts are asked for only when there is text to search. A day that is no date, or a range whose start is after its end, is left out with a
 * message: a typing slip never empties the list.
 */
export function buscar(
  movs: Movimiento[],
  f: Filtro,
  textos: () => string[] = () => textosBusqueda(movs, cat),
  dentro: readonly number[] | null = null,
  cat: Catalogo = CATALOGO_BASE,
): Resultado {
  const avisos: Avisos = {};
  const d0 = dia(f.desde, false);
  const d1 = dia(f.hasta, true);
  let desde = typeof d0 === "number" ? d0 : null;
  let hasta = typeof d1 === "number" ? d1 : null;
  if (d0 !== null && typeof d0 === "object") avisos.desde = d0.error;
  if (d1 !== null && typeof d1 === "object") avisos.hasta = d1.error;
  if (desde !== null && hasta !== null && desde >= hasta) {
    avisos.rango = RANGO_AL_REVES;
    desde = hasta = null;
  }
  const ts = terminos(f.texto);
  // The movements that hold every word, in order (those of `dentro` only, when given).
  let lista: readonly number[] | null = dentro;
  if (ts.length > 0) {
    const ix = indiceBusqueda(textos());
    for (const w of ts) {
      lista = conTexto(
        ix,
        lista,
        movs.length,
        w.monto === null || w.monto === w.texto ? [w.texto] : [w.texto, w.monto],
      );
      if (lista.length === 0) break;
    }
  }
  const { tipo, cuenta, cat: filtroCat, moneda } = f;
  // While only the text narrows (as when typing a search), what it found is the answer.
  const soloTexto =
    tipo === "" && cuenta === "" && filtroCat === "" && moneda === "" && desde === null && hasta === null;
  if (ts.length > 0 && soloTexto) return { indices: lista as number[], avisos };
  const indices: number[] = [];
  const n = lista ? lista.length : movs.length;
  for (let j = 0; j < n; j++) {
    const i = lista ? lista[j] : j;
    const m = movs[i];
    if (typeof m !== "object" || m === null) continue;
    if (tipo !== "" && m.tipo !== tipo) continue;
    const t = m.tipo === TRANSFERENCIA ? (m as Movimiento & { destino?: unknown; curDestino?: unknown }) : null;
    if (cuenta !== "" && m.cuenta !== cuenta && (t === null || t.destino !== cuenta)) continue;
    if (moneda !== "" && m.cur !== moneda && (t === null || t.curDestino !== moneda)) continue;
    if (filtroCat !== "" && categoriaMostrada(m, cat) !== filtroCat) continue;
    if (desde !== null || hasta !== null) {
      const x = m.ts;
      if (typeof x !== "number" || !Number.isFinite(x)) continue;
      if ((desde !== null && x < desde) || (hasta !== null && x >= hasta)) continue;
    }
    indices.push(i);
  }
  return { indices, avisos };
}

/**
 * Whether what `nuevo` finds is surely among what `viejo` found, so that typing on only needs to look
 * at those: the same filters, and the search text extended at its end with plain words (a word read
 * as an amount, or after "$", may find movements the shorter text did not).
 */
export function refina(viejo: Filtro, nuevo: Filtro): boolean {
  if (
    viejo.tipo !== nuevo.tipo ||
    viejo.cuenta !== nuevo.cuenta ||
    viejo.cat !== nuevo.cat ||
    viejo.moneda !== nuevo.moneda ||
    viejo.desde !== nuevo.desde ||
    viejo.hasta !== nuevo.hasta
  )
    return false;
  const a = normalizar(viejo.texto).trim();
  const b = normalizar(nuevo.texto).trim();
  if (!b.startsWith(a)) return false;
  return terminos(nuevo.texto).every((t) => t.monto === null && !nuevo.texto.includes("$"));
}
