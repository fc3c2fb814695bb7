// The actions the screens are given: each a dispatch of the reducer's action (with the day or the
// moment it happens), or a change of what the page shows.
import type { CuentaKey, Movimiento } from "../core/catalog";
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
import type { AccionDeshacer } from "./reducir";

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
}

export function hacerAcciones(dispatch: (a: AccionDeshacer) => void, v: Vistas) {
  return {
    addMov: (m: Movimiento) => dispatch({ t: "addMov", m, hoy: claveDia(new Date()) }),
    editMov: (id: number, m: Movimiento, pos?: number) =>
      dispatch({ t: "editMov", id, m, pos, hoy: claveDia(new Date()) }),
    delMov: (id: number, pos?: number) => dispatch({ t: "delMov", id, pos }),
    ajustar: (cuenta: CuentaKey, real: number) => {
      const ahora = Date.now();
      dispatch({ t: "ajustar", cuenta, real, ts: ahora, fecha: hoy(new Date(ahora)) });
    },
    setSobre: (id: string, b: number, edicion?: number) => dispatch({ t: "setSobre", id, b, edicion }),
    crearSobre: (id: string) => dispatch({ t: "crearSobre", id }),
    abonar: (id: number, v: number) => dispatch({ t: "abonar", id, v }),
    retirar: (id: number, v: number) => dispatch({ t: "retirar", id, v }),
    addMeta: (c: CamposMeta) => dispatch({ t: "addMeta", c }),
    editMeta: (id: number, c: CamposMeta) => dispatch({ t: "editMeta", id, c }),
    delMeta: (id: number) => dispatch({ t: "delMeta", id }),
    saldar: (id: number) => dispatch({ t: "saldar", id }),
    delVale: (id: number) => dispatch({ t: "delVale", id }),
    addVale: (c: CamposVale) => dispatch({ t: "addVale", c, now: Date.now() }),
    editVale: (id: number, c: CamposVale) => dispatch({ t: "editVale", id, c, now: Date.now() }),
    abonarVale: (id: number, v: number) => dispatch({ t: "abonarVale", id, v }),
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
  };
}
