// The actions on the user's data, as one pure reducer, and the undo of the last change.
import { D_SOBRES, tiene, type Movimiento } from "../core/catalog";
import { catalogoDe } from "../core/catalogo";
import {
  agregarCategoria,
  agregarCuenta,
  borrarCuenta,
  editarCategoria,
  editarCuenta,
  unirCategorias,
  type CambiosCategoria,
  type CambiosCuenta,
  type CamposCategoria,
  type CamposCuenta,
  type TipoCategoria,
} from "../core/catalogoPropio";
import { aCentimo } from "../core/dinero";
import type { DatosDeSlices } from "../core/slices";
import { borrarMeta, editarMeta, moverMeta, nuevaMeta, sinMovidaDe, type CamposMeta } from "../core/metas";
import { CATALOGO_BASE } from "../core/catalogo";
import { ajustarEl } from "../core/registro";
import {
  agregar,
  borrar,
  cuentasEnRojo,
  editar,
  esTransferencia,
  indiceDe,
  textoEnRojo,
  type Cuentas,
} from "../core/movimientos";
import { agregarImportados } from "../core/importar";
import type { Mes } from "../core/figuras";
import { conArrastre, conPresupuesto, type SobreMensual } from "../core/sobresMes";
import { precioDe } from "../core/precio";
import { abonarVale, editarVale, nuevoVale, sinPagoDe, type CamposVale } from "../core/vales";
import { cambiarDesde, posponer, saltar, type Programado } from "../core/programados";
import {
  alDolar,
  aplicarImportacion,
  cambianDeValor,
  inicioDia,
  ponerTasa,
  quitarTasa,
  tasaEn,
  tasaPropiaDe,
  tasaUsable,
  type TasaDia,
} from "../core/tasas";

/** Every data slice of the catalogue (core/slices.ts) with its value; `tasas` oldest first (core/tasas.ts). */
export type Datos = DatosDeSlices;

export type Accion =
  | { t: "addMov"; m: Movimiento; hoy?: string }
  | { t: "editMov"; id: number; pos?: number; m: Movimiento; hoy?: string }
  | { t: "delMov"; id: number; pos?: number }
  // `ts` is the moment the balance stands at (a past day's, or now); `ahora` when the change is made
  // (its id), the same as `ts` when missing.
  | { t: "ajustar"; cuenta: string; real: number; ts: number; fecha: string; ahora?: number }
  | { t: "conciliar"; cuenta: string; real: number; ts: number; fecha: string; ahora: number }
  | { t: "setSobre"; id: string; b: number; edicion?: number; mes?: Mes }
  | { t: "arrastrarDeuda"; id: string; si: boolean; mes: Mes }
  | { t: "crearSobre"; id: string }
  | { t: "abonar"; id: number; v: number; ts: number; fecha: string; cuenta?: string | null }
  | { t: "retirar"; id: number; v: number; ts: number; fecha: string; cuenta?: string | null }
  | { t: "addMeta"; c: CamposMeta }
  | { t: "editMeta"; id: number; c: CamposMeta }
  | { t: "delMeta"; id: number }
  | { t: "saldar"; id: number }
  | { t: "delVale"; id: number }
  | { t: "addVale"; c: CamposVale; now: number }
  | { t: "editVale"; id: number; c: CamposVale; now: number }
  | { t: "abonarVale"; id: number; v: number; ts: number; fecha: string; cuenta?: string | null; hoy?: string }
  | { t: "reset" }
  | { t: "setTasa"; x: number; edicion?: number; hoy?: string }
  | { t: "tasaDia"; fecha: string; tasa: number; hoy: string }
  | { t: "quitarTasaDia"; fecha: string; hoy?: string }
  | { t: "importarTasas"; nuevas: TasaDia[]; reemplazos: TasaDia[]; hoy: string }
  | { t: "importarMovs"; movs: Omit<Movimiento, "id">[]; now: number }
  | { t: "addCuenta"; c: CamposCuenta; ts: number }
  | { t: "editCuenta"; key: string; c: CambiosCuenta }
  | { t: "delCuenta"; key: string }
  | { t: "addCategoria"; c: CamposCategoria; ts: number }
  | { t: "editCategoria"; tipo: TipoCategoria; key: string; c: CambiosCategoria }
  | { t: "unirCategorias"; tipo: TipoCategoria; de: string; a: string }
  | { t: "addProg"; p: Programado }
  | { t: "editProg"; id: number; p: Programado }
  | { t: "editProgDesde"; id: number; desde: string; cambios: Partial<Programado>; nuevoId: number }
  | { t: "delProg"; id: number }
  | { t: "pausarProg"; id: number; pausado: boolean }
  | { t: "saltarProg"; id: number; ocurrencia: string }
  | { t: "posponerProg"; id: number; ocurrencia: string; a: string }
  | { t: "toggleTheme" };

/** The step's slices over the data; the data as it was when the step gave a reason instead. */
const con = <T extends object>(d: Datos, r: T | { error: string }): Datos => ("error" in r ? d : { ...d, ...r });

const conMeta = (c: CamposMeta): CamposMeta => ({ ...c, target: aCentimo(c.target) });
const conVale = (c: CamposVale): CamposVale => ({ ...c, monto: aCentimo(c.monto) });

const conCuentas = (d: Datos, c: Cuentas | null): Datos => (c ? { ...d, movs: c.movs, saldos: c.saldos } : d);

/** A stored amount: a whole number of céntimos; anything that is not a finite number as it is. */
const monto = (x: unknown): unknown => (typeof x === "number" && Number.isFinite(x) ? aCentimo(x) : x);

/**
 * A movement as it is recorded: its amounts in whole céntimos, and a rate only where the person set
 * one (a transfer between currencies, or "Tasa de esta operación", flagged `tasaPropia`); any other
 * bolívar movement follows the history, so no copy of a day's rate is frozen into it. A corrected
 * movement that keeps its day and currency keeps the copy an earlier version wrote (the fallback where
 * the history does not reach); moved to another day, that copy no longer says anything and is dropped.
 */
function comoSeGuarda(m: Movimiento, antes?: Movimiento): Movimiento {
  if (typeof m !== "object" || m === null) return m;
  const out: Movimiento = { ...m, monto: monto(m.monto) as number };
  if (esTransferencia(m)) (out as Movimiento & { montoDestino: unknown }).montoDestino = monto(m.montoDestino);
  // A price in $ stands only beside the own rate it was paid at, on a bolívar expense or income.
  const precio = precioDe(m);
  if (precio === null) delete out.precioUSD;
  else out.precioUSD = aCentimo(precio);
  if (m.cur === "USD" || esTransferencia(m)) {
    delete out.tasaPropia;
    return out;
  }
  if (m.tasaPropia === true && tasaUsable(m.tasa)) return out;
  delete out.tasa;
  delete out.tasaPropia;
  if (antes && antes.tasaPropia !== true && tasaUsable(antes.tasa) && antes.ts === m.ts && antes.cur === m.cur)
    out.tasa = antes.tasa;
  return out;
}

/**
 * A bolívar movement of today is valued at today's rate, and tomorrow at its day's entry: so the
 * history gets today's rate as today's entry when it holds another in force today (data of an earlier
 * version with no history, an earlier day typed since, today's entry deleted). Otherwise, tomorrow,
 * today's expense would take an old day's rate.
 */
function conTasaDeHoy(antes: Datos, d: Datos, m: Movimiento, hoy: string | undefined): Datos {
  if (d === antes || hoy === undefined || typeof m !== "object" || m === null) return d;
  if (m.cur === "USD" || tasaPropiaDe(m) !== null || typeof m.ts !== "number") return d;
  const inicio = inicioDia(hoy);
  if (inicio === null) return d;
  const fin = new Date(inicio);
  fin.setDate(fin.getDate() + 1);
  if (m.ts < inicio || m.ts >= fin.getTime() || tasaEn(d.tasas)(m.ts) === d.tasa) return d;
  return { ...d, tasas: ponerTasa(d.tasas, hoy, d.tasa) };
}

/** Today's rate follows the history when today's entry changes. */
function conHistorial(d: Datos, tasas: TasaDia[], hoy: string): Datos {
  if (tasas === d.tasas) return d;
  const deHoy = tasas.find((e) => e.fecha === hoy);
  return { ...d, tasas, tasa: deHoy ? deHoy.tasa : d.tasa };
}

const mesValido = (m: Mes) => Number.isInteger(m?.y) && Number.isInteger(m?.m) && m.m >= 0 && m.m <= 11;

/**
 * The envelope `id` changed by `f` in month `mes`; a category of the catalogue without a record yet
 * gets one (empty before that month). The same data when nothing changes.
 */
function conSobre(d: Datos, id: string, mes: Mes, f: (s: SobreMensual) => SobreMensual): Datos {
  if (typeof id !== "string" || id === "" || !mesValido(mes)) return d;
  const i = d.sobres.findIndex((s) => s?.id === id);
  const antes: SobreMensual = i >= 0 ? d.sobres[i] : { id, budget: 0 };
  const despues = f(antes);
  if (despues === antes) return d;
  const sobres = i >= 0 ? d.sobres.map((s, j) => (j === i ? despues : s)) : [...d.sobres, despues];
  return { ...d, sobres };
}

/** The schedule `id` replaced by what `f` makes of it (one or two records); the data as it was when none changed. */
function conProgramado(d: Datos, id: number, f: (p: Programado) => Programado | Programado[] | null): Datos {
  const i = d.programados.findIndex((p) => p.id === id);
  if (i < 0) return d;
  const r = f(d.programados[i]);
  if (r === d.programados[i]) return d;
  const nuevos = r === null ? [] : Array.isArray(r) ? r : [r];
  return { ...d, programados: [...d.programados.slice(0, i), ...nuevos, ...d.programados.slice(i + 1)] };
}

/** A schedule's amounts in whole céntimos, as every stored amount. */
const progComoSeGuarda = (p: Programado): Programado => ({
  ...p,
  monto: monto(p.monto) as number | null,
  ...(p.precioUSD != null ? { precioUSD: monto(p.precioUSD) as number } : {}),
  ...(p.montoDestino != null ? { montoDestino: monto(p.montoDestino) as number } : {}),
});

export function reducir(d: Datos, a: Accion): Datos {
  switch (a.t) {
    case "addMov": {
      // A balance that would stop being a finite number is never taken in.
      const m = comoSeGuarda(a.m);
      return conTasaDeHoy(d, conCuentas(d, agregar(d, m)), m, a.hoy);
    }
    case "editMov": {
      const i = indiceDe(d.movs, a.id, a.pos);
      if (i < 0) return d;
      const m = comoSeGuarda(a.m, d.movs[i]);
      return conTasaDeHoy(d, conCuentas(d, editar(d, i, m)), m, a.hoy);
    }
    case "delMov": {
      const i = indiceDe(d.movs, a.id, a.pos);
      if (i < 0) return d;
      const hecho = conCuentas(d, borrar(d, i));
      // A deleted payment or goal movement leaves its IOU or goal as if it had never been made.
      const m = d.movs[i];
      return hecho === d ? d : { ...hecho, vales: sinPagoDe(d.vales, m), metas: sinMovidaDe(d.metas, m) };
    }
    case "ajustar":
    case "conciliar": {
      const ahora = a.ahora ?? a.ts;
      // A balance is never set on a moment still to come.
      if (a.ts > ahora) return d;
      const datos = { cuenta: a.cuenta, real: a.real, ts: a.ts, fecha: a.fecha, id: ahora, ahora };
      return conCuentas(d, ajustarEl(d, catalogoDe(d), datos));
    }
    case "setSobre": {
      if (!Number.isFinite(a.b)) return d;
      const b = aCentimo(a.b);
      if (a.mes === undefined) return { ...d, sobres: d.sobres.map((s) => (s.id === a.id ? { ...s, budget: b } : s)) };
      const mes = a.mes;
      return conSobre(d, a.id, mes, (s) => conPresupuesto(s, mes, b));
    }
    case "arrastrarDeuda":
      return conSobre(d, a.id, a.mes, (s) => conArrastre(s, a.mes, a.si === true));
    case "crearSobre":
      // An envelope for a category that has none, empty until its budget is typed.
      if (!tiene(catalogoDe(d).gasto, a.id) || d.sobres.some((s) => s?.id === a.id)) return d;
      return { ...d, sobres: [...d.sobres, { id: a.id, budget: 0 }] };
    case "abonar":
    case "retirar": {
      if (!Number.isFinite(a.v) || a.v <= 0) return d;
      const v = aCentimo(a.v);
      const movida = { monto: a.t === "abonar" ? v : -v, ts: a.ts, fecha: a.fecha, cuenta: a.cuenta ?? null };
      return moverMeta(d, a.id, movida) ?? d;
    }
    case "addMeta":
      return Number.isFinite(a.c.target) ? { ...d, metas: nuevaMeta(d.metas, conMeta(a.c)) } : d;
    case "editMeta":
      return Number.isFinite(a.c.target) ? { ...d, metas: editarMeta(d.metas, a.id, conMeta(a.c)) } : d;
    case "delMeta":
      return { ...d, metas: borrarMeta(d.metas, a.id) };
    case "saldar":
    case "delVale":
      return { ...d, vales: d.vales.filter((v) => v.id !== a.id) };
    case "addVale":
      return Number.isFinite(a.c.monto) ? { ...d, vales: nuevoVale(d.vales, conVale(a.c), new Date(a.now)) } : d;
    case "editVale":
      return Number.isFinite(a.c.monto) ? { ...d, vales: editarVale(d.vales, a.id, conVale(a.c), new Date(a.now)) } : d;
    case "abonarVale": {
      if (!Number.isFinite(a.v) || a.v <= 0) return d;
      const abono = { monto: aCentimo(a.v), ts: a.ts, fecha: a.fecha, cuenta: a.cuenta ?? null };
      const hecho = abonarVale(d, a.id, abono);
      if (!hecho) return d;
      const m = hecho.movs !== d.movs ? hecho.movs.find((x) => x.id === a.ts && x.vale === a.id) : undefined;
      return m ? conTasaDeHoy(d, hecho, m, a.hoy) : hecho;
    }
    case "reset":
      return {
        ...d,
        movs: [],
        saldos: { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 },
        metas: [{ id: 1, name: "Fondo de emergencia", emoji: "\u{1F6DF}", target: 300, saved: 0, fija: true }],
        vales: [],
        sobres: D_SOBRES.map((s) => ({ ...s, budget: 0 })),
        // Written only when there was any, as the other slices the reset leaves as they were.
        programados: d.programados.length > 0 ? [] : d.programados,
      };
    case "setTasa": {
      if (!tasaUsable(a.x)) return d;
      // Setting today's rate also records it as today's entry of the history.
      const tasas = a.hoy !== undefined ? ponerTasa(d.tasas, a.hoy, a.x) : d.tasas;
      return a.x !== d.tasa || tasas !== d.tasas ? { ...d, tasa: a.x, tasas } : d;
    }
    case "tasaDia":
      if (!tasaUsable(a.tasa) || a.fecha > a.hoy) return d;
      return conHistorial(d, ponerTasa(d.tasas, a.fecha, a.tasa), a.hoy);
    case "quitarTasaDia": {
      const tasas = quitarTasa(d.tasas, a.fecha);
      return tasas === d.tasas ? d : { ...d, tasas };
    }
    case "importarTasas":
      return conHistorial(d, aplicarImportacion(d.tasas, a), a.hoy);
    case "importarMovs": {
      // Amounts in whole céntimos. A rate the file gave a bolívar row is that operation's own unless
      // the row says it is not (`tasaPropia: false`, a copy of the day's rate, kept as the fallback);
      // a row without one follows the history, as a typed one does.
      const movs = a.movs.map((m) => {
        const deFila = m.tasaPropia === false && tasaUsable(m.tasa) ? m.tasa : null;
        const propia = m.tasaPropia !== false && tasaUsable(m.tasa) ? { tasaPropia: true } : {};
        const g = comoSeGuarda({ ...m, ...propia } as Movimiento);
        return (deFila !== null && g.cur !== "USD" ? { ...g, tasa: deFila } : g) as Omit<Movimiento, "id">;
      });
      return conCuentas(d, agregarImportados(d, movs, a.now));
    }
    case "addProg":
      return d.programados.some((p) => p.id === a.p.id)
        ? d
        : { ...d, programados: [...d.programados, progComoSeGuarda(a.p)] };
    case "editProg":
      return conProgramado(d, a.id, () => progComoSeGuarda({ ...a.p, id: a.id }));
    case "editProgDesde":
      return conProgramado(d, a.id, (p) => cambiarDesde(p, a.desde, a.cambios, a.nuevoId).map(progComoSeGuarda));
    case "delProg":
      return conProgramado(d, a.id, () => null);
    case "pausarProg":
      return conProgramado(d, a.id, (p) => ((p.pausado === true) === a.pausado ? p : { ...p, pausado: a.pausado }));
    case "saltarProg":
      return conProgramado(d, a.id, (p) => saltar(p, a.ocurrencia));
    case "posponerProg":
      return conProgramado(d, a.id, (p) => posponer(p, a.ocurrencia, a.a));
    case "toggleTheme":
      return { ...d, theme: d.theme === "dark" ? "light" : "dark" };
    case "addCuenta":
      return con(d, agregarCuenta(d, a.c, a.ts));
    case "editCuenta":
      return con(d, editarCuenta(d, a.key, a.c));
    case "delCuenta":
      return con(d, borrarCuenta(d, a.key));
    case "addCategoria":
      return con(d, agregarCategoria(d, a.c, a.ts));
    case "editCategoria":
      return con(d, editarCategoria(d, a.tipo, a.key, a.c));
    case "unirCategorias":
      return con(d, unirCategorias(d, a.tipo, a.de, a.a));
  }
}

// ---- Undo: the data as it was before the last change, for as long as its message shows ----

export interface UndoEntry {
  /** The data just before the change. */
  antes: Datos;
  /** What the message says was done. */
  texto: string;
  /** Tells one change from the next, so that a message that timed out forgets only itself. */
  n: number;
  /** The edit of a typed field the change came from: its later hand-overs join this change. */
  edicion?: number;
}

export interface Estado {
  d: Datos;
  undo: UndoEntry | null;
  n: number;
}

export type AccionDeshacer = Accion | { t: "deshacer" } | { t: "olvidar"; n: number };

/** The message of each change. The theme is a preference, not data: it has none and is never undone. */
export function textoDe(a: Accion): string | null {
  switch (a.t) {
    case "addMov":
      return esTransferencia(a.m) ? "Transferencia anotada" : "Movimiento anotado";
    case "editMov":
      return "Movimiento corregido";
    case "delMov":
      return "Movimiento eliminado";
    case "ajustar":
      return "Saldo ajustado";
    case "conciliar":
      return "Diferencia con el banco anotada";
    case "setSobre":
      return "Presupuesto cambiado";
    case "arrastrarDeuda":
      return a.si ? "El sobre arrastrará lo que falte" : "El sobre empezará limpio cada mes";
    case "crearSobre":
      return "Sobre creado";
    case "abonar":
      return "Abono a la meta";
    case "retirar":
      return "Retiro de la meta";
    case "addMeta":
      return "Meta creada";
    case "editMeta":
      return "Meta cambiada";
    case "delMeta":
      return "Meta eliminada";
    case "saldar":
      return "Vale saldado";
    case "delVale":
      return "Vale eliminado";
    case "addVale":
      return "Vale anotado";
    case "editVale":
      return "Vale cambiado";
    case "abonarVale":
      return "Abono al vale";
    case "reset":
      return "Datos borrados";
    case "setTasa":
      return "Tasa cambiada";
    case "tasaDia":
      return "Tasa del día guardada";
    case "quitarTasaDia":
      return "Tasa del día eliminada";
    case "importarTasas":
      return "Tasas importadas";
    case "importarMovs":
      return "Movimientos importados";
    case "addProg":
      return "Programado creado";
    case "editProg":
    case "editProgDesde":
      return "Programado cambiado";
    case "delProg":
      return "Programado eliminado";
    case "pausarProg":
      return a.pausado ? "Programado en pausa" : "Programado reanudado";
    case "saltarProg":
      return "Esta vez se salta";
    case "posponerProg":
      return "Pospuesto";
    case "toggleTheme":
      return null;
    case "addCuenta":
      return "Cuenta agregada";
    case "editCuenta":
      return a.c.oculta === true ? "Cuenta oculta" : a.c.oculta === false ? "Cuenta a la vista" : "Cuenta cambiada";
    case "delCuenta":
      return "Cuenta eliminada";
    case "addCategoria":
      return "Categoría agregada";
    case "editCategoria":
      return a.c.oculta === true
        ? "Categoría oculta"
        : a.c.oculta === false
          ? "Categoría a la vista"
          : "Categoría cambiada";
    case "unirCategorias":
      return "Categorías unidas";
  }
}

export const estadoInicial = (d: Datos): Estado => ({ d, undo: null, n: 0 });

export function reducirConDeshacer(e: Estado, a: AccionDeshacer): Estado {
  if (a.t === "deshacer") {
    // The slices come back as the very values they were, so only those that changed are written again.
    return e.undo ? { ...e, d: { ...e.undo.antes, theme: e.d.theme }, undo: null } : e;
  }
  if (a.t === "olvidar") return e.undo && e.undo.n === a.n ? { ...e, undo: null } : e;
  const d = reducir(e.d, a);
  if (d === e.d) return e;
  const dicho = textoDe(a);
  if (dicho === null) return { ...e, d };
  // A movement that overdraws an account is recorded, and the message says so.
  const cat = catalogoDe(d);
  const mueve = a.t === "addMov" || a.t === "editMov" || a.t === "abonarVale" || a.t === "abonar";
  const rojo = mueve ? cuentasEnRojo(e.d.saldos, d.saldos, cat) : [];
  const texto = [dicho, ...rojo.map((r) => textoEnRojo(r, cat))].join(" \u00B7 ");
  const n = e.n + 1;
  // Several hand-overs of one edit of a field are one change, undone back to before the edit.
  const edicion = "edicion" in a ? a.edicion : undefined;
  const sigue = edicion !== undefined && e.undo !== null && e.undo.edicion === edicion;
  const antes = sigue ? e.undo!.antes : e.d;
  return { d, undo: { antes, texto: conRevaluados(texto, a, antes, d), n, edicion }, n };
}

/** "Cambia el valor en $ de 3 movimientos": what a change of the rates did to the movements' dollars. */
export function textoRevaluados(n: number): string {
  if (n === 0) return "Ningún movimiento cambia de valor en $";
  return `Cambia el valor en $ de ${n} ${n === 1 ? "movimiento" : "movimientos"}`;
}

/** A change of a day's rate or of today's says how many movements it revalued. */
function conRevaluados(texto: string, a: Accion, antes: Datos, d: Datos): string {
  if (a.t !== "setTasa" && a.t !== "tasaDia" && a.t !== "quitarTasaDia" && a.t !== "importarTasas") return texto;
  if (antes.movs !== d.movs) return texto;
  const inicio = a.hoy !== undefined ? inicioDia(a.hoy) : null;
  const now = inicio !== null ? new Date(inicio) : new Date();
  const n = cambianDeValor(d.movs, alDolar(antes.tasas, antes.tasa, now), alDolar(d.tasas, d.tasa, now));
  return `${texto} · ${textoRevaluados(n)}`;
}
