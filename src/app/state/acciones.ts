// The actions the screens are given: each a dispatch of the reducer's action (with the day or the
// moment it happens), or a change of what the page shows.
import type { Movimiento } from "../core/catalog";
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
import type { Filtro } from "../core/busqueda";
import { hoy } from "../core/dias";
import { mesDe, type Mes } from "../core/figuras";
import type { MapeoGuardado } from "../core/importar";
import type { CamposMeta } from "../core/metas";
import type { Programado } from "../core/programados";
import { claveDia, type TasaDia } from "../core/tasas";
import type { CamposVale } from "../core/vales";
import { backupBefore, hayHost } from "../platform/backup";
import type { ScreenId } from "../ui/nav";
import type { AccionDeshacer, Datos } from "./reducir";

export const CONFIRMA_RESET = "¿Seguro? Se borran todos los datos de este equipo.";
export const SIN_BACKUP_RESET = "No se pudo guardar una copia de tus datos actuales, así que no se borró nada.";

/** What the actions change besides the data: what the page shows, and the import's columns. */
export interface Vistas {
  setMesVisto: (m: Mes | null) => void;
  setFiltroMovs: (f: Partial<Filtro> | undefined) => void;
  setPedidoMovs: (p: undefined) => void;
  setScreenState: (id: ScreenId) => void;
  setMapeoCsv: (m: MapeoGuardado) => void;
  escribirMapeo: (m: MapeoGuardado | null) => void;
  /** The data as it is now: a change of the catalogue is checked on it before it is dispatched. */
  datos: () => Datos;
}

/** The reason a step of the catalogue cannot be done, or null once it is dispatched. */
const razon = (r: object | { error: string }, hacer: () => void): string | null => {
  if ("error" in r) return r.error;
  hacer();
  return null;
};
/** The moment of a change and its day as the lists show it ("2 ene"), from one reading of the clock. */
function ahora(): { ts: number; fecha: string } {
  const ts = Date.now();
  return { ts, fecha: hoy(new Date(ts)) };
}

export function hacerAcciones(dispatch: (a: AccionDeshacer) => void, v: Vistas) {
  return {
    addMov: (m: Movimiento) => dispatch({ t: "addMov", m, hoy: claveDia(new Date()) }),
    editMov: (id: number, m: Movimiento, pos?: number) =>
      dispatch({ t: "editMov", id, m, pos, hoy: claveDia(new Date()) }),
    delMov: (id: number, pos?: number) => dispatch({ t: "delMov", id, pos }),
    // `ts`: the moment the typed balance stands at (a past day's); the present moment when missing.
    ajustar: (cuenta: string, real: number, ts?: number) => {
      const ahora = Date.now();
      const t = ts ?? ahora;
      dispatch({ t: "ajustar", cuenta, real, ts: t, fecha: hoy(new Date(t)), ahora });
    },
    conciliar: (cuenta: string, real: number, ts: number) => {
      const ahora = Date.now();
      dispatch({ t: "conciliar", cuenta, real, ts, fecha: hoy(new Date(ts)), ahora });
    },
    setSobre: (id: string, b: number, edicion?: number, mes?: Mes) => dispatch({ t: "setSobre", id, b, edicion, mes }),
    arrastrarDeuda: (id: string, si: boolean, mes: Mes) => dispatch({ t: "arrastrarDeuda", id, si, mes }),
    crearSobre: (id: string) => dispatch({ t: "crearSobre", id }),
    abonar: (id: number, v: number, cuenta?: string | null) => dispatch({ t: "abonar", id, v, cuenta, ...ahora() }),
    retirar: (id: number, v: number, cuenta?: string | null) => dispatch({ t: "retirar", id, v, cuenta, ...ahora() }),
    addMeta: (c: CamposMeta) => dispatch({ t: "addMeta", c }),
    editMeta: (id: number, c: CamposMeta) => dispatch({ t: "editMeta", id, c }),
    delMeta: (id: number) => dispatch({ t: "delMeta", id }),
    saldar: (id: number) => dispatch({ t: "saldar", id }),
    delVale: (id: number) => dispatch({ t: "delVale", id }),
    addVale: (c: CamposVale) => dispatch({ t: "addVale", c, now: Date.now() }),
    editVale: (id: number, c: CamposVale) => dispatch({ t: "editVale", id, c, now: Date.now() }),
    abonarVale: (id: number, v: number, cuenta?: string | null) =>
      dispatch({ t: "abonarVale", id, v, cuenta, ...ahora(), hoy: claveDia(new Date()) }),
    deshacer: () => dispatch({ t: "deshacer" }),
    olvidar: (n: number) => dispatch({ t: "olvidar", n }),
    reset: () => {
      if (!window.confirm(CONFIRMA_RESET)) return;
      // The data as it was goes into a backup first, so the reset can be undone from the list.
      if (!hayHost()) return dispatch({ t: "reset" });
      void backupBefore("borrar").then((antes) => {
        if (antes !== null) dispatch({ t: "reset" });
        else window.alert(SIN_BACKUP_RESET);
      });
    },
    setTasa: (x: number, edicion?: number) => dispatch({ t: "setTasa", x, edicion, hoy: claveDia(new Date()) }),
    tasaDia: (fecha: string, t: number) => dispatch({ t: "tasaDia", fecha, tasa: t, hoy: claveDia(new Date()) }),
    quitarTasaDia: (fecha: string) => dispatch({ t: "quitarTasaDia", fecha, hoy: claveDia(new Date()) }),
    importarTasas: (nuevas: TasaDia[], reemplazos: TasaDia[]) =>
      dispatch({ t: "importarTasas", nuevas, reemplazos, hoy: claveDia(new Date()) }),
    setMes: (m: Mes) => {
      const ahora = mesDe(new Date());
      v.setMesVisto(m.y === ahora.y && m.m === ahora.m ? null : m);
    },
    setScreen: (id: ScreenId) => {
      v.setFiltroMovs(undefined);
      v.setPedidoMovs(undefined);
      v.setScreenState(id);
    },
    verMovs: (f: Partial<Filtro>) => {
      v.setFiltroMovs(f);
      v.setScreenState("movs");
    },
    importarMovs: (movs: Omit<Movimiento, "id">[], mapeo: MapeoGuardado) => {
      v.setMapeoCsv(mapeo);
      dispatch({ t: "importarMovs", movs, now: Date.now() });
      // Written with the import it came with, so both reach the database in the same transaction.
      v.escribirMapeo(mapeo);
    },
    addProg: (p: Omit<Programado, "id">) => dispatch({ t: "addProg", p: { ...p, id: Date.now() } }),
    editProg: (id: number, p: Programado) => dispatch({ t: "editProg", id, p }),
    editProgDesde: (id: number, desde: string, cambios: Partial<Programado>) =>
      dispatch({ t: "editProgDesde", id, desde, cambios, nuevoId: Date.now() }),
    delProg: (id: number) => dispatch({ t: "delProg", id }),
    pausarProg: (id: number, pausado: boolean) => dispatch({ t: "pausarProg", id, pausado }),
    saltarProg: (id: number, ocurrencia: string) => dispatch({ t: "saltarProg", id, ocurrencia }),
    posponerProg: (id: number, ocurrencia: string, a: string) => dispatch({ t: "posponerProg", id, ocurrencia, a }),
    toggleTheme: () => dispatch({ t: "toggleTheme" }),
    addCuenta: (c: CamposCuenta) => {
      const ts = Date.now();
      return razon(agregarCuenta(v.datos(), c, ts), () => dispatch({ t: "addCuenta", c, ts }));
    },
    editCuenta: (key: string, c: CambiosCuenta) =>
      razon(editarCuenta(v.datos(), key, c), () => dispatch({ t: "editCuenta", key, c })),
    delCuenta: (key: string) => razon(borrarCuenta(v.datos(), key), () => dispatch({ t: "delCuenta", key })),
    addCategoria: (c: CamposCategoria) => {
      const ts = Date.now();
      return razon(agregarCategoria(v.datos(), c, ts), () => dispatch({ t: "addCategoria", c, ts }));
    },
    editCategoria: (tipo: TipoCategoria, key: string, c: CambiosCategoria) =>
      razon(editarCategoria(v.datos(), tipo, key, c), () => dispatch({ t: "editCategoria", tipo, key, c })),
    unirCategorias: (tipo: TipoCategoria, de: string, a: string) =>
      razon(unirCategorias(v.datos(), tipo, de, a), () => dispatch({ t: "unirCategorias", tipo, de, a })),
  };
}
