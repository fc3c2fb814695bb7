// Movements brought in from a spreadsheet file. The file arrives already split into rows of cells (the
// CSV parser lives outside this room); here the columns are matched to a movement's fields, each row
// is read with the app's own number and date readers and checked by the rules the form applies, and
// rows that look like a movement already stored (or an earlier row) are marked as likely duplicates.
// Nothing here changes data: `agregarImportados` gives the new lists, or null to change nothing.
import { tiene, type CuentaKey, type Movimiento } from "./catalog";
import { CATALOGO_BASE, cuentaDe as cuentaEn, todasLasCuentas, type Catalogo } from "./catalogo";
import { normalizar } from "./busqueda";
import { type Dia, diaReal, FECHA_FUTURA, hoy } from "./dias";
import { leerFecha } from "./fechas";
import { AJUSTE, META, TRANSFERENCIA, efectos, mover, tasaDeOperacion, type Cuentas } from "./movimientos";
import { leerNumero } from "./montos";
import { tasaUsable } from "./tasas";

export const CAMPOS = [
  "fecha",
  "desc",
  "monto",
  "moneda",
  "cuenta",
  "cat",
  "tipo",
  "tasa",
  "tasaPropia",
  "destino",
  "monedaDestino",
  "montoDestino",
  "precioUSD",
] as const;
export type Campo = (typeof CAMPOS)[number];

/** What the preview calls each field. */
export const NOMBRE_CAMPO: Record<Campo, string> = {
  fecha: "Fecha",
  desc: "Descripción",
  monto: "Monto",
  moneda: "Moneda",
  cuenta: "Cuenta",
  cat: "Categoría",
  tipo: "Tipo",
  tasa: "Tasa",
  tasaPropia: "Tasa propia",
  destino: "Cuenta destino",
  monedaDestino: "Moneda destino",
  montoDestino: "Monto destino",
  precioUSD: "Precio en $",
};

/**
 * The column of each field (-1: none), and the account of rows whose file names none: null until
 * the person chooses it (or it is guessed from a currency column), and no such row is read before.
 */
export interface Mapeo {
  columnas: Record<Campo, number>;
  cuenta: CuentaKey | string | null;
}

/** What is remembered for the next import: the heading of each field's column, and the account. */
export interface MapeoGuardado {
  nombres: Partial<Record<Campo, string>>;
  cuenta?: string;
}

export const FALTA_FECHA = "Falta la fecha.";
export const FECHA_NO_SE_ENTIENDE = "No se entiende la fecha: escribe día/mes/año, por ejemplo 05/03/2026.";
export const FALTA_DESC = "Falta la descripción.";
export const FALTA_MONTO = "Falta el monto.";
export const MONTO_CERO = "El monto es 0.";
export const TIPO_INTERNO =
  "A esta transferencia le falta la cuenta destino o lo que entró: el archivo necesita sus columnas «cuenta destino» y «monto destino».";
export const ELIGE_CUENTA = "Elige la cuenta de las filas que no dicen cuál es.";
export const MISMA_CUENTA = "La cuenta destino es la misma de la que sale.";
/** The largest amount taken from a file: far beyond any household's, and far from overflowing a sum. */
export const MONTO_MAXIMO = 1e12;
export const SIN_COLUMNAS = "Elige qué columna tiene la fecha, cuál la descripción y cuál el monto.";
export const ARCHIVO_VACIO = "El archivo no tiene filas.";
export const POSIBLE_DUPLICADO = "Posible duplicado";
/** The longest field the file splitter keeps whole: a longer one reaches here cut, ended by "…". */
export const LARGO_MAXIMO = 2000;
export const CAMPO_LARGO = "Un dato de esta línea es demasiado largo (más de 2.000 caracteres).";
export const montoIlegible = (t: string) => `No se entiende el monto «${t}».`;
export const montoAbsurdo = (t: string) => `El monto «${t}» es demasiado grande para ser de verdad.`;
export const monedaIlegible = (t: string) => `No se entiende la moneda «${t}»: escribe Bs o $.`;
export const cuentaDesconocida = (t: string) => `No hay una cuenta «${t}».`;
export const tipoIlegible = (t: string) => `No se entiende el tipo «${t}»: escribe Gasto o Ingreso.`;
export const tasaIlegible = (t: string) => `No se entiende la tasa «${t}».`;
export const precioIlegible = (t: string) => `No se entiende el precio en $ «${t}».`;
export const tasaPropiaIlegible = (t: string) => `No se entiende «${t}» en la tasa propia: escribe sí o déjala vacía.`;
export const monedaDeOtraCuenta = (cur: string, cuenta: string) =>
  `La moneda (${cur === "BS" ? "Bs" : "$"}) no es la de la cuenta ${cuenta}.`;

// ---- The columns ----

// Headings as people and banks write them, already without accents and in lower case. Whole matches
// come first (so our own "monto" wins over "monto en $"), then headings that begin with one of these.
const NOMBRES: Record<Campo, string[]> = {
  fecha: ["fecha", "date", "dia", "fecha valor", "fecha de operacion", "fecha operacion"],
  desc: ["descripcion", "concepto", "detalle", "description", "memo", "nota", "referencia"],
  monto: ["monto", "importe", "amount", "valor", "cantidad", "total"],
  moneda: ["moneda", "currency", "divisa"],
  cuenta: ["cuenta", "account", "banco", "medio de pago", "metodo de pago"],
  cat: ["categoria", "category", "rubro"],
  tipo: ["tipo", "type", "tipo de movimiento", "movimiento"],
  tasa: ["tasa", "rate", "tasa bcv", "tasa de cambio"],
  tasaPropia: ["tasa propia"],
  destino: ["cuenta destino", "destino", "hacia"],
  monedaDestino: ["moneda destino"],
  montoDestino: ["monto destino", "monto recibido"],
  precioUSD: ["precio en $", "precio en usd", "precio en dolares"],
};

const limpio = (s: string) => {
  const t = normalizar(s.replace(/^\uFEFF/, "").trim());
  return /\s\s|[^\S ]/.test(t) ? t.replace(/\s+/g, " ") : t;
};

const ninguna = (): Record<Campo, number> => Object.fromEntries(CAMPOS.map((c) => [c, -1])) as Record<Campo, number>;

/** Whether the first row is a heading: some cell is a known heading and no cell reads as a date. */
export function esEncabezado(fila: readonly string[]): boolean {
  const conocida = fila.some((c) => CAMPOS.some((k) => NOMBRES[k].includes(limpio(c))));
  return conocida && !fila.some((c) => leerDia(c) !== null);
}

/**
 * Each field's column guessed from the heading: a column remembered from the last import by its
 * heading, else a known heading, else (for a file without one) the remembered columns do not apply
 * and only date, description and amount are guessed from the first row's content.
 */
export function adivinarMapeo(encabezado: readonly string[] | null, guardado?: MapeoGuardado | null): Mapeo {
  const columnas = ninguna();
  // The account of rows that name none is the person's choice for each file (see `adivinarCuenta`).
  const cuenta = null;
  if (!encabezado) return { columnas, cuenta };
  const nombres = encabezado.map(limpio);
  const tomada = new Set<number>();
  const tomar = (c: Campo, i: number) => {
    if (i < 0 || tomada.has(i) || columnas[c] >= 0) return;
    columnas[c] = i;
    tomada.add(i);
  };
  for (const c of CAMPOS) {
    const n = guardado?.nombres?.[c];
    if (typeof n === "string" && n !== "") tomar(c, nombres.indexOf(n));
  }
  for (const c of CAMPOS) for (const n of NOMBRES[c]) tomar(c, nombres.indexOf(n));
  for (const c of CAMPOS) {
    for (const n of NOMBRES[c])
      tomar(
        c,
        nombres.findIndex((h, i) => !tomada.has(i) && h.startsWith(n + " ")),
      );
  }
  return { columnas, cuenta };
}

/** What to remember of a mapping: the heading of each chosen column. */
export function mapeoParaGuardar(encabezado: readonly string[] | null, m: Mapeo): MapeoGuardado {
  const nombres: Partial<Record<Campo, string>> = {};
  if (encabezado) for (const c of CAMPOS) if (m.columnas[c] >= 0) nombres[c] = limpio(encabezado[m.columnas[c]] ?? "");
  return { nombres, cuenta: m.cuenta ?? undefined };
}

/**
 * The account of rows that name none, guessed from the currency column when every row that names a
 * currency names the same one: the account remembered from the last import if it is in that
 * currency, else the first account in it. null (the person chooses) without such a column.
 */
export function adivinarCuenta(
  filas: readonly (readonly string[])[],
  conEncabezado: boolean,
  m: Mapeo,
  guardado?: MapeoGuardado | null,
  cat: Catalogo = CATALOGO_BASE,
): string | null {
  const col = m.columnas.moneda;
  if (col < 0) return null;
  let cur: "USD" | "BS" | null = null;
  for (let i = conEncabezado ? 1 : 0; i < filas.length; i++) {
    const t = String(filas[i][col] ?? "").trim();
    if (t === "") continue;
    const c = leerMoneda(t);
    if (c === null || (cur !== null && c !== cur)) return null;
    cur = c;
  }
  if (cur === null) return null;
  if (guardado && cuentaEn(cat, guardado.cuenta)?.cur === cur) return guardado.cuenta as string;
  // The first account in view in that currency (a hidden one only when every one is hidden).
  const en = todasLasCuentas(cat).filter((c) => c.cur === cur);
  return (en.find((c) => !c.oculta) ?? en[0])?.key ?? null;
}

/** A remembered mapping as stored, whatever was stored. */
export function leerMapeoGuardado(v: unknown): MapeoGuardado | null {
  if (typeof v !== "object" || v === null || Array.isArray(v)) return null;
  const o = v as Record<string, unknown>;
  const nombres: Partial<Record<Campo, string>> = {};
  if (typeof o.nombres === "object" && o.nombres !== null) {
    for (const c of CAMPOS) {
      const n = (o.nombres as Record<string, unknown>)[c];
      if (typeof n === "string") nombres[c] = n;
    }
  }
  return { nombres, cuenta: typeof o.cuenta === "string" ? o.cuenta : undefined };
}

// ---- The cells ----

/** A day in any of the forms read here: "16/12/2026" (and what the date field takes) or "2026-12-16". */
export function leerDia(texto: string): Dia | null {
  const t = texto.trim();
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ][\d:.]+Z?)?$/.exec(t);
  if (iso) {
    const y = Number(iso[1]);
    const m = Number(iso[2]) - 1;
    const d = Number(iso[3]);
    return diaReal(y, m, d);
  }
  // A time after the day ("16/12/2026 14:30") is left aside: a movement keeps its day only.
  return leerFecha(t.replace(/\s+\d{1,2}:\d{2}(:\d{2})?$/, ""));
}

/** An amount: the app's reader, after currency signs and spaces a bank may write around it. */
export function leerMonto(texto: string): number | null {
  const t = texto
    .replace(/\s+/g, "") // \s takes the no-break spaces too
    .replace(/^(-?)(?:bs\.?s?|ves|usd|us\$|\$)/i, "$1")
    .replace(/(?:bs\.?s?|ves|usd|us\$|\$)$/i, "");
  return leerNumero(t);
}

function leerMoneda(texto: string): "USD" | "BS" | null {
  const t = limpio(texto).replace(/\.$/, "");
  if (["bs", "bss", "ves", "bolivares", "bolivar", "bsf", "bsd"].includes(t)) return "BS";
  if (["$", "usd", "us$", "dolares", "dolar", "usdt"].includes(t)) return "USD";
  return null;
}

// Each catalogue's accounts by name: the built-in names and the usual short ones first, then every
// account's key and its name as the person calls it, which win over them.
const cuentasPorNombre = new WeakMap<Catalogo, Map<string, string>>();
function cuentaPorNombre(cat: Catalogo): Map<string, string> {
  let mapa = cuentasPorNombre.get(cat);
  if (mapa) return mapa;
  mapa = new Map<string, string>();
  for (const c of todasLasCuentas(CATALOGO_BASE)) mapa.set(limpio(c.name), c.key);
  for (const [n, k] of [
    ["efectivo", "efectivo"],
    ["binance", "binance"],
    ["usdt", "binance"],
    ["pago movil", "pm"],
    ["pagomovil", "pm"],
    ["banco", "bsBanco"],
  ] as const)
    mapa.set(n, k);
  for (const c of todasLasCuentas(cat)) mapa.set(limpio(c.key), c.key);
  for (const c of todasLasCuentas(cat)) mapa.set(limpio(c.name), c.key);
  cuentasPorNombre.set(cat, mapa);
  return mapa;
}

type Tipo = "gasto" | "ingreso" | typeof TRANSFERENCIA | typeof AJUSTE | typeof META;

/** The name the app gives a movement that is neither income nor spending. */
const NOMBRE_INTERNO = new Map<Tipo, string>([
  [TRANSFERENCIA, "Transferencia"],
  [AJUSTE, "Ajuste de saldo"],
  [META, "Meta de ahorro"],
]);

function leerTipo(texto: string): Tipo | null {
  const t = limpio(texto);
  if (["gasto", "egreso", "debito", "cargo", "pago", "salida"].includes(t)) return "gasto";
  if (["ingreso", "credito", "abono", "deposito", "entrada"].includes(t)) return "ingreso";
  if (t === "transferencia") return TRANSFERENCIA;
  if (t === "ajuste" || t === "ajuste de saldo") return AJUSTE;
  if (t === "meta" || t === "meta de ahorro") return META;
  return null;
}

/** "sí" (as the export writes it), or nothing: whether the file's rate is the movement's own. */
function leerSiNo(texto: string): boolean | null {
  const t = limpio(texto);
  if (t === "" || t === "no") return false;
  if (["si", "s", "x", "true", "1", "yes"].includes(t)) return true;
  return null;
}

/**
 * A text cell as the person wrote it: the apostrophe the export puts before a text a spreadsheet
 * would take for a formula is taken off again.
 */
export function sinEscape(texto: string): string {
  return /^'[=+\-@\t\r]/.test(texto) ? texto.slice(1) : texto;
}

// Each catalogue's categories of each kind by key and by label, as the file may write either (the
// labels after the keys, so a category named as another's key is found by its name).
const categoriasPorNombre = new WeakMap<Catalogo, { gasto: Map<string, string>; ingreso: Map<string, string> }>();
function categoriaPorNombre(cat: Catalogo) {
  let mapas = categoriasPorNombre.get(cat);
  if (mapas) return mapas;
  mapas = { gasto: new Map<string, string>(), ingreso: new Map<string, string>() };
  for (const tipo of ["gasto", "ingreso"] as const) {
    const tabla = cat[tipo];
    for (const k of Object.keys(tabla)) mapas[tipo].set(limpio(k), k);
    for (const [k, c] of Object.entries(tabla)) mapas[tipo].set(limpio(c.label), k);
  }
  categoriasPorNombre.set(cat, mapas);
  return mapas;
}

function leerCategoria(texto: string, tipo: "gasto" | "ingreso", cat: Catalogo): string {
  return texto === "" ? "otros" : (categoriaPorNombre(cat)[tipo].get(limpio(texto)) ?? "otros");
}

// ---- The rows ----

/** A row as the preview shows it: the movement it would be, or why it cannot be one. */
export interface FilaLeida {
  /** 1-based line of the file (the heading counts). */
  linea: number;
  celdas: string[];
  mov: Omit<Movimiento, "id"> | null;
  motivo: string | null;
  /** Same day, amount, account and description as a stored movement or an earlier row. */
  duplicado: boolean;
}

// Day, cents, account and description without accents, case or repeated spaces.
const claveDe = (ts: number, monto: number, cuenta: string, desc: string) =>
  `${new Date(ts).setHours(0, 0, 0, 0)}|${Math.round(monto * 100)}|${cuenta}|${limpio(desc)}`;

/** The keys of the stored movements that a row can duplicate (dated ones). */
export function clavesGuardadas(movs: readonly Movimiento[]): Set<string> {
  const s = new Set<string>();
  for (const m of movs) {
    if (typeof m !== "object" || m === null || typeof m.ts !== "number" || typeof m.monto !== "number") continue;
    s.add(claveDe(m.ts, Math.abs(m.monto), String(m.cuenta), String(m.desc ?? "")));
  }
  return s;
}

/**
 * A part of the rows, for a long file read a part at a time (leerPorPartes): rows `inicio` to `fin`
 * (excluded), the file's `hayNegativos` (montosNegativos of all of it), and the keys of the rows
 * already read, which the next part's duplicates are found among.
 */
export interface Tramo {
  inicio: number;
  fin: number;
  hayNegativos: boolean;
  vistas: Set<string>;
}

/** Whether any of rows `desde` to `hasta` (excluded) has a negative amount, read with mapping `m`. */
export function montosNegativos(
  filas: readonly (readonly string[])[],
  m: Mapeo,
  desde: number,
  hasta: number,
): boolean {
  const c = m.columnas.monto;
  if (c < 0) return false;
  for (let i = desde; i < hasta; i++)
    if ((leerMonto(sinEscape(String(filas[i][c] ?? "").trim())) ?? 0) < 0) return true;
  return false;
}

/**
 * Every row read with mapping `m` (only those of `tramo`, when given). Without a type column the sign says the kind: a negative amount is
 * spending; positive ones are income when the file has negative ones too (a bank statement), else
 * spending (a list of expenses). `now` is the clock: a later day is refused.
 */
export function leerFilas(
  filas: readonly (readonly string[])[],
  conEncabezado: boolean,
  m: Mapeo,
  guardadas: Set<string>,
  now: Date = new Date(),
  tramo?: Tramo,
  cat: Catalogo = CATALOGO_BASE,
): FilaLeida[] {
  const porNombre = cuentaPorNombre(cat);
  const esCuenta = (k: string) => tiene(cat.cuentas, k);
  /** Two accounts of one currency: a transfer between them moves the same amount out and in. */
  const sinCambio = (a: string, b: string) => esCuenta(b) && cat.cuentas[a].cur === cat.cuentas[b].cur;
  const col = m.columnas;
  const celda = (f: readonly string[], c: Campo) => (col[c] >= 0 ? sinEscape(String(f[col[c]] ?? "").trim()) : "");
  const desde = Math.max(conEncabezado ? 1 : 0, tramo?.inicio ?? 0);
  const hasta = tramo ? Math.min(tramo.fin, filas.length) : filas.length;
  const hayNegativos = col.tipo < 0 && (tramo ? tramo.hayNegativos : montosNegativos(filas, m, desde, hasta));
  const ahora = now.getTime();
  const vistas = tramo?.vistas ?? new Set<string>();
  // The label of a day ("15 dic"): the platform's date formatting is slow enough to matter at
  // thousands of rows, and a file repeats its days.
  const etiquetas = new Map<number, string>();
  const out: FilaLeida[] = [];
  /** An amount cell read, or the reason it cannot be one. */
  const monto = (t: string): number | string => {
    const n = leerMonto(t);
    if (n === null || !Number.isFinite(n)) return montoIlegible(t);
    return Math.abs(n) > MONTO_MAXIMO ? montoAbsurdo(t) : n;
  };
  /** An account cell read (the chosen one for an empty cell), or the reason it cannot be one. */
  const cuentaDe = (t: string, porDefecto: string | null): string => {
    if (t === "") return porDefecto !== null && esCuenta(porDefecto) ? porDefecto : ELIGE_CUENTA;
    return porNombre.get(limpio(t)) ?? cuentaDesconocida(t);
  };
  /** A currency cell checked against the account's: null when it agrees (or says nothing). */
  const otraMoneda = (t: string, cuenta: string): string | null => {
    if (t === "") return null;
    const moneda = leerMoneda(t);
    if (!moneda) return monedaIlegible(t);
    const c = cat.cuentas[cuenta];
    return moneda !== c.cur ? monedaDeOtraCuenta(moneda, c.name) : null;
  };
  for (let i = desde; i < hasta; i++) {
    const f = filas[i];
    // A blank line (or one of empty cells, as spreadsheets leave at the end) is no row.
    if (f.every((c) => typeof c !== "string" || c.trim() === "")) continue;
    const fila: FilaLeida = { linea: i + 1, celdas: f as string[], mov: null, motivo: null, duplicado: false };
    out.push(fila);
    const rechazar = (motivo: string) => void (fila.motivo = motivo);
    if (f.some((c) => typeof c === "string" && c.length > LARGO_MAXIMO)) {
      rechazar(CAMPO_LARGO);
      continue;
    }

    const tf = celda(f, "fecha");
    if (tf === "") {
      rechazar(FALTA_FECHA);
      continue;
    }
    const dia = leerDia(tf);
    if (!dia) {
      rechazar(FECHA_NO_SE_ENTIENDE);
      continue;
    }
    const mediodia = new Date(dia.y, dia.m, dia.d, 12).getTime();
    const inicio = new Date(dia.y, dia.m, dia.d).getTime();
    if (inicio > ahora) {
      rechazar(FECHA_FUTURA);
      continue;
    }
    // Today's rows take the present moment rather than a noon still to come.
    const ts = Math.min(mediodia, ahora);

    let tipo: Tipo | null = null;
    if (col.tipo >= 0 && celda(f, "tipo") !== "") {
      tipo = leerTipo(celda(f, "tipo"));
      if (tipo === null) {
        rechazar(tipoIlegible(celda(f, "tipo")));
        continue;
      }
    }
    // A goal's movement read back from a file belongs to no goal: it moves its account's balance only.
    const interno = tipo === TRANSFERENCIA || tipo === AJUSTE || tipo === META;

    // A transfer, an adjustment or a goal's movement written without a note gets the name the app gives it.
    const desc = celda(f, "desc") || (tipo !== null ? (NOMBRE_INTERNO.get(tipo) ?? "") : "");
    if (desc === "") {
      rechazar(FALTA_DESC);
      continue;
    }
    const tm = celda(f, "monto");
    if (tm === "") {
      rechazar(FALTA_MONTO);
      continue;
    }
    const leido = monto(tm);
    if (typeof leido === "string") {
      rechazar(leido);
      continue;
    }
    if (leido === 0) {
      rechazar(MONTO_CERO);
      continue;
    }
    if (tipo === null) tipo = leido < 0 || !hayNegativos ? "gasto" : "ingreso";

    const cuenta = cuentaDe(celda(f, "cuenta"), m.cuenta);
    if (!esCuenta(cuenta)) {
      rechazar(cuenta);
      continue;
    }
    const cur = cat.cuentas[cuenta].cur;
    const mal = otraMoneda(celda(f, "moneda"), cuenta);
    if (mal) {
      rechazar(mal);
      continue;
    }
    const propia = leerSiNo(celda(f, "tasaPropia"));
    if (propia === null) {
      rechazar(tasaPropiaIlegible(celda(f, "tasaPropia")));
      continue;
    }
    let tasa: number | undefined;
    const tt = celda(f, "tasa");
    if (tt !== "" && tipo !== AJUSTE && tipo !== META && (cur === "BS" || tipo === TRANSFERENCIA)) {
      const t = leerNumero(tt);
      if (t === null || !tasaUsable(t)) {
        rechazar(tasaIlegible(tt));
        continue;
      }
      tasa = t;
    }

    let fecha = etiquetas.get(inicio);
    if (fecha === undefined) etiquetas.set(inicio, (fecha = hoy(new Date(ts))));
    let mov: Omit<Movimiento, "id">;
    if (tipo === TRANSFERENCIA) {
      const destino = cuentaDe(celda(f, "destino"), null);
      const tmd = celda(f, "montoDestino");
      if (celda(f, "destino") === "" || (tmd === "" && tasa === undefined && !sinCambio(cuenta, destino))) {
        rechazar(TIPO_INTERNO);
        continue;
      }
      if (!esCuenta(destino)) {
        rechazar(destino);
        continue;
      }
      if (destino === cuenta) {
        rechazar(MISMA_CUENTA);
        continue;
      }
      const malDestino = otraMoneda(celda(f, "monedaDestino"), destino);
      if (malDestino) {
        rechazar(malDestino);
        continue;
      }
      const sale = Math.abs(leido);
      const curDestino = cat.cuentas[destino].cur;
      let entra: number;
      if (tmd !== "") {
        const e = monto(tmd);
        if (typeof e === "string" || e === 0) {
          rechazar(typeof e === "string" ? e : MONTO_CERO);
          continue;
        }
        entra = Math.abs(e);
      } else entra = cur === curDestino ? sale : cur === "USD" ? sale * tasa! : sale / tasa!;
      // Between currencies the rate is the one of the two amounts, as the form makes it.
      const tasaOp =
        cur === curDestino ? null : cur === "USD" ? tasaDeOperacion(sale, entra) : tasaDeOperacion(entra, sale);
      mov = {
        tipo: TRANSFERENCIA,
        cat: TRANSFERENCIA,
        desc,
        monto: sale,
        cur,
        cuenta,
        fecha,
        ts,
        destino,
        montoDestino: entra,
        curDestino,
        ...(tasaOp !== null ? { tasa: tasaOp } : {}),
      } as Omit<Movimiento, "id">;
    } else {
      // A bolívar expense or income priced in dollars keeps its price and the rate it was paid at,
      // its own: the file's, or the one of its two amounts when the file gives none.
      let precio: Partial<Movimiento> = {};
      const tp = celda(f, "precioUSD");
      if (tp !== "" && !interno && cur === "BS") {
        const p = leerMonto(tp);
        if (p === null || !(Math.abs(p) > 0) || Math.abs(p) > MONTO_MAXIMO) {
          rechazar(precioIlegible(tp));
          continue;
        }
        const t = tasa ?? Math.abs(leido) / Math.abs(p);
        if (!tasaUsable(t)) {
          rechazar(precioIlegible(tp));
          continue;
        }
        precio = { tasa: t, tasaPropia: true, precioUSD: Math.abs(p) };
      }
      mov = {
        tipo,
        // An adjustment or a goal's movement keeps its sign: it is the difference it made to the balance.
        cat: interno ? tipo : leerCategoria(celda(f, "cat"), tipo as "gasto" | "ingreso", cat),
        desc,
        monto: interno ? leido : Math.abs(leido),
        cur,
        cuenta,
        fecha,
        ts,
        ...(tasa !== undefined && cur === "BS" ? { tasa, ...(propia ? { tasaPropia: true } : {}) } : {}),
        ...precio,
      };
    }
    fila.mov = mov;
    const clave = claveDe(ts, Math.abs(mov.monto), cuenta, desc);
    fila.duplicado = guardadas.has(clave) || vistas.has(clave);
    vistas.add(clave);
  }
  return out;
}

/** Whether the mapping names the three columns a movement cannot do without. */
export function mapeoCompleto(m: Mapeo): boolean {
  return m.columnas.fecha >= 0 && m.columnas.desc >= 0 && m.columnas.monto >= 0;
}

/** The rows ticked at first: every readable row that is not a likely duplicate. */
export function elegidasAlInicio(filas: readonly FilaLeida[]): boolean[] {
  return filas.map((f) => f.mov !== null && !f.duplicado);
}

// ---- Into the data ----

/**
 * The lists with `nuevos` added: each given a free id (counting down from `now`, so no id taken
 * by a stored movement or by one recorded later, whose id is its moment), put at its date, and all
 * their effects on the balances applied at once. null, changing nothing, when a balance would stop
 * being a finite number.
 */
export function agregarImportados(c: Cuentas, nuevos: readonly Omit<Movimiento, "id">[], now: number): Cuentas | null {
  if (nuevos.length === 0) return null;
  const usados = new Set<unknown>();
  for (const m of c.movs) if (typeof m === "object" && m !== null) usados.add(m.id);
  let id = Math.floor(now);
  const listos: Movimiento[] = nuevos.map((m) => {
    do id--;
    while (usados.has(id));
    return { ...m, id } as Movimiento;
  });
  let saldos = c.saldos;
  for (const m of listos) {
    const s = mover(saldos, efectos(m));
    if (!s) return null;
    saldos = s;
  }
  // Newest first, as the list keeps them; each goes before the first stored dated movement that is
  // not newer, undated ones (the example data) keeping their places.
  const orden = [...listos].sort((a, b) => (b.ts as number) - (a.ts as number));
  const movs: Movimiento[] = [];
  let j = 0;
  let trasUltimoFechado = 0;
  for (const m of c.movs) {
    const t = typeof m === "object" && m !== null && typeof m.ts === "number" ? m.ts : null;
    if (t !== null) {
      while (j < orden.length && (orden[j].ts as number) >= t) movs.push(orden[j++]);
    }
    movs.push(m);
    if (t !== null) trasUltimoFechado = movs.length;
  }
  if (j === orden.length) return { movs, saldos };
  return { movs: [...movs.slice(0, trasUltimoFechado), ...orden.slice(j), ...movs.slice(trasUltimoFechado)], saldos };
}
