// The actions on the user's data, as one pure reducer, and the undo of the last change.
import { D_SOBRES, type CuentaKey, type Movimiento } from "../core/catalog";
import { num } from "../core/format";
import type { DatosDeSlices } from "../core/slices";
import { tasaValida } from "../core/numero";
import { borrarMeta, editarMeta, nuevaMeta, retirar, type CamposMeta } from "../core/metas";
import { agregar, ajustar, borrar, editar, esTransferencia, indiceDe, type Cuentas } from "../core/movimientos";
import { agregarImportados } from "../core/importar";
import { abonarVale, editarVale, nuevoVale, type CamposVale } from "../core/vales";
import {
  aplicarImportacion,
  ponerTasa,
  quitarTasa,
  tasaEn,
  tasaParaMov,
  tasaUsable,
  type TasaDia,
} from "../core/tasas";

/** Every data slice of the catalogue (core/slices.ts) with its value; `tasas` oldest first (core/tasas.ts). */
export type Datos = DatosDeSlices;

export type Accion =
  | { t: "addMov"; m: Movimiento }
  | { t: "editMov"; id: number; pos?: number; m: Movimiento }
  | { t: "delMov"; id: number; pos?: number }
  | { t: "ajustar"; cuenta: CuentaKey; real: number; ts: number; fecha: string }
  | { t: "setSobre"; id: string; b: number; edicion?: number }
  | { t: "abonar"; id: number; v: number }
  | { t: "retirar"; id: number; v: number }
  | { t: "addMeta"; c: CamposMeta }
  | { t: "editMeta"; id: number; c: CamposMeta }
  | { t: "delMeta"; id: number }
  | { t: "saldar"; id: number }
  | { t: "delVale"; id: number }
  | { t: "addVale"; c: CamposVale; now: number }
  | { t: "editVale"; id: number; c: CamposVale; now: number }
  | { t: "abonarVale"; id: number; v: number }
  | { t: "reset" }
  | { t: "setTasa"; x: number; edicion?: number; hoy?: string }
  | { t: "tasaDia"; fecha: string; tasa: number; hoy: string }
  | { t: "quitarTasaDia"; fecha: string }
  | { t: "importarTasas"; nuevas: TasaDia[]; reemplazos: TasaDia[]; hoy: string }
  | { t: "importarMovs"; movs: Omit<Movimiento, "id">[]; now: number }
  | { t: "toggleTheme" };

const conCuentas = (d: Datos, c: Cuentas | null): Datos => (c ? { ...d, movs: c.movs, saldos: c.saldos } : d);

/**
 * A bolívar movement as it is recorded: with the rate it was made at (the history's for its day, else
 * today's), unless it brings one (a transfer between currencies, at its operation's rate). A corrected
 * movement that keeps its day keeps the rate it had, so correcting a text never changes its dollars.
 */
function conTasa(d: Datos, m: Movimiento, antes?: Movimiento): Movimiento {
  if (typeof m !== "object" || m === null || m.cur === "USD" || tasaUsable(m.tasa)) return m;
  if (antes && tasaUsable(antes.tasa) && antes.ts === m.ts && antes.cur === m.cur) return { ...m, tasa: antes.tasa };
  const ts = typeof m.ts === "number" ? m.ts : NaN;
  return { ...m, tasa: tasaParaMov(d.tasas, ts, d.tasa) };
}

/** Today's rate follows the history when today's entry changes. */
function conHistorial(d: Datos, tasas: TasaDia[], hoy: string): Datos {
  if (tasas === d.tasas) return d;
  const deHoy = tasas.find((e) => e.fecha === hoy);
  return { ...d, tasas, tasa: deHoy ? deHoy.tasa : d.tasa };
}

export function reducir(d: Datos, a: Accion): Datos {
  switch (a.t) {
    case "addMov":
      // A balance that would stop being a finite number is never taken in.
      return conCuentas(d, agregar(d, conTasa(d, a.m)));
    case "editMov": {
      const i = indiceDe(d.movs, a.id, a.pos);
      return i < 0 ? d : conCuentas(d, editar(d, i, conTasa(d, a.m, d.movs[i])));
    }
    case "delMov": {
      const i = indiceDe(d.movs, a.id, a.pos);
      return i < 0 ? d : conCuentas(d, borrar(d, i));
    }
    case "ajustar":
      return conCuentas(d, ajustar(d, a.cuenta, a.real, a.ts, a.fecha));
    case "setSobre":
      if (!Number.isFinite(a.b)) return d;
      return { ...d, sobres: d.sobres.map((s) => (s.id === a.id ? { ...s, budget: a.b } : s)) };
    case "abonar": {
      if (!Number.isFinite(a.v)) return d;
      const metas = d.metas.map((m) => {
        if (m.id !== a.id) return m;
        const saved = num(m.saved) + a.v;
        return Number.isFinite(saved) ? { ...m, saved } : m;
      });
      return { ...d, metas };
    }
    case "retirar":
      return Number.isFinite(a.v) && a.v > 0 ? { ...d, metas: retirar(d.metas, a.id, a.v) } : d;
    case "addMeta":
      return Number.isFinite(a.c.target) ? { ...d, metas: nuevaMeta(d.metas, a.c) } : d;
    case "editMeta":
      return Number.isFinite(a.c.target) ? { ...d, metas: editarMeta(d.metas, a.id, a.c) } : d;
    case "delMeta":
      return { ...d, metas: borrarMeta(d.metas, a.id) };
    case "saldar":
    case "delVale":
      return { ...d, vales: d.vales.filter((v) => v.id !== a.id) };
    case "addVale":
      return Number.isFinite(a.c.monto) ? { ...d, vales: nuevoVale(d.vales, a.c, new Date(a.now)) } : d;
    case "editVale":
      return Number.isFinite(a.c.monto) ? { ...d, vales: editarVale(d.vales, a.id, a.c, new Date(a.now)) } : d;
    case "abonarVale":
      return Number.isFinite(a.v) && a.v > 0 ? { ...d, vales: abonarVale(d.vales, a.id, a.v) } : d;
    case "reset":
      return {
        ...d,
        movs: [],
        saldos: { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 },
        metas: [{ id: 1, name: "Fondo de emergencia", emoji: "\u{1F6DF}", target: 300, saved: 0, fija: true }],
        vales: [],
        sobres: D_SOBRES.map((s) => ({ ...s, budget: 0 })),
      };
    case "setTasa": {
      if (!tasaValida(a.x)) return d;
      // Setting today's rate also records it as today's entry of the history.
      const tasas = a.hoy !== undefined && tasaUsable(a.x) ? ponerTasa(d.tasas, a.hoy, a.x) : d.tasas;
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
      // Each bolívar row records its day's rate, as a typed one does, unless the file gave one; one
      // lookup of the history serves them all.
      const delDia = tasaEn(d.tasas);
      const movs = a.movs.map((m) =>
        m.cur === "USD" || tasaUsable(m.tasa) ? m : { ...m, tasa: delDia(num(m.ts)) ?? d.tasa },
      );
      return conCuentas(d, agregarImportados(d, movs, a.now));
    }
    case "toggleTheme":
      return { ...d, theme: d.theme === "dark" ? "light" : "dark" };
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
  cambio: UndoEntry | null;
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
    case "setSobre":
      return "Presupuesto cambiado";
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
    case "toggleTheme":
      return null;
  }
}

export const estadoInicial = (d: Datos): Estado => ({ d, cambio: null, n: 0 });

export function reducirConDeshacer(e: Estado, a: AccionDeshacer): Estado {
  if (a.t === "deshacer") {
    // The slices come back as the very values they were, so only those that changed are written again.
    return e.cambio ? { ...e, d: { ...e.cambio.antes, theme: e.d.theme }, cambio: null } : e;
  }
  if (a.t === "olvidar") return e.cambio && e.cambio.n === a.n ? { ...e, cambio: null } : e;
  const d = reducir(e.d, a);
  if (d === e.d) return e;
  const texto = textoDe(a);
  if (texto === null) return { ...e, d };
  const n = e.n + 1;
  // Several hand-overs of one edit of a field are one change, undone back to before the edit.
  const edicion = "edicion" in a ? a.edicion : undefined;
  const sigue = edicion !== undefined && e.cambio !== null && e.cambio.edicion === edicion;
  return { d, cambio: { antes: sigue ? e.cambio!.antes : e.d, texto, n, edicion }, n };
}
