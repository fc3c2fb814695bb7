// The application component: owns every slice of user data, keeps the store in step with it,
// derives the figures the screens show and offers the actions through which they change the data.
import React, { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { asesorar } from "../core/advisor";
import {
  D_METAS,
  D_MOVS,
  D_SALDOS,
  D_SOBRES,
  D_VALES,
  TASA_INICIAL,
  type CuentaKey,
  type Movimiento,
  type Saldos,
} from "../core/catalog";
import { hoy } from "../core/format";
import { tasaValida } from "../core/numero";
import type { CamposMeta } from "../core/metas";
import type { CamposVale } from "../core/vales";
import { calcSobres, mesDe, patrimonio, totalesMes, type Mes } from "../core/figuras";
import { alDolar, claveDia, leerHistorial, tasaEn, type TasaDia } from "../core/tasas";
import { CABECERA, escritorCsv } from "../core/csv";
import { guardarTexto, lineasPorPartes } from "../platform/exportar";
import { hayHost, backupBefore } from "../platform/backup";
import { imprimirPagina } from "../platform/imprimir";
import { abrirCsv } from "../platform/importar";
import { leerMapeoGuardado, type MapeoGuardado } from "../core/importar";
import { avisarTemaVentana } from "../platform/host";
import { avisoGuardado, oirAvisoGuardado, store } from "../platform/store";
import { Ajustes } from "../screens/ajustes/Ajustes";
import { Asesor } from "../screens/asesor/Asesor";
import { Home } from "../screens/inicio/Home";
import { Informes } from "../screens/informes/Informes";
import { Impreso, type VistaInforme } from "../screens/informes/Impreso";
import { Metas } from "../screens/metas/Metas";
import { Movs } from "../screens/movimientos/Movs";
import { Sobres } from "../screens/sobres/Sobres";
import { Vales } from "../screens/vales/Vales";
import { AvisoGuardado } from "../ui/AvisoGuardado";
import { Deshacer } from "../ui/Deshacer";
import { Frame } from "../ui/Frame";
import { Atajos } from "../ui/Atajos";
import type { Exportar } from "../ui/ExportarCSV";
import { NAV } from "../ui/nav";
import { estadoInicial, reducirConDeshacer, type AccionDeshacer, type Datos } from "./reducir";
import type { ScreenId } from "../ui/nav";
import type { Filtro } from "../core/busqueda";

export type { Datos } from "./reducir";

export const DESKTOP_MIN = 860;
export const CONFIRMA_RESET = "¿Seguro? Se borran todos los datos de este teléfono.";
export const CSV_GUARDADO = "Archivo CSV guardado \u2713";
export const CSV_NO_GUARDADO = "No se pudo guardar el archivo CSV.";
export const NO_IMPRESO = "No se pudo imprimir.";
export const SIN_COPIA_RESET = "No se pudo guardar una copia de tus datos actuales, así que no se borró nada.";

/** The slice that remembers an import's columns for the next one: a preference, never undone. */
export const SLICE_MAPEO = "columnasCsv";

/** The stored slices, in the order in which they are written. */
export const ORDEN_ESCRITURA = ["theme", "tasa", "saldos", "movs", "sobres", "metas", "vales", "tasas"] as const;
type Slice = (typeof ORDEN_ESCRITURA)[number];

// ---- Start: each slice from the store, falling back on its own to a fresh copy of its seed ----

const esObjeto = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null;

function lista<T>(k: Slice, seed: T[]): T[] {
  const v = store.get(k, null);
  // Records are kept as stored; only entries that are not records at all are left out.
  return Array.isArray(v) ? (v.filter(esObjeto) as T[]) : seed.map((r) => ({ ...r }));
}

export function leerDatos(): Datos {
  const theme = store.get("theme", "dark");
  const tasa = store.get("tasa", TASA_INICIAL);
  const saldos = store.get("saldos", null);
  return {
    theme: typeof theme === "string" ? theme : "dark",
    tasa: tasaValida(tasa) ? tasa : TASA_INICIAL,
    saldos: esObjeto(saldos) && !Array.isArray(saldos) ? (saldos as Saldos) : { ...D_SALDOS },
    movs: lista("movs", D_MOVS),
    sobres: lista("sobres", D_SOBRES),
    metas: lista("metas", D_METAS),
    vales: lista("vales", D_VALES),
    // Earlier versions kept no history: none stored is an empty one, and every figure is as before.
    tasas: leerHistorial(store.get("tasas", null)),
  };
}

export function App() {
  const [estado, setEstado] = useState(() => estadoInicial(leerDatos()));
  const d = estado.d;
  // The state as the last action left it, ahead of the drawing (see dispatch).
  const actual = useRef(estado);
  const [screen, setScreenState] = useState<ScreenId>("home");
  // The filters Movements opens with when another screen sends the user there (a report's month).
  const [filtroMovs, setFiltroMovs] = useState<Partial<Filtro> | undefined>(undefined);
  // A shortcut's request to Movements (open the form, go to the search, close the form); `n` tells a
  // new request from the last one.
  const [pedidoMovs, setPedidoMovs] = useState<{ modo: "nuevo" | "buscar" | "cerrar"; n: number } | undefined>();
  const [isDesktop, setIsDesktop] = useState(() => window.innerWidth >= DESKTOP_MIN);
  const [aviso, setAviso] = useState(avisoGuardado);
  const [mapeoCsv, setMapeoCsv] = useState<MapeoGuardado | null>(() => leerMapeoGuardado(store.get(SLICE_MAPEO, null)));
  useEffect(() => oirAvisoGuardado(setAviso), []);

  useEffect(() => {
    const onResize = () => setIsDesktop(window.innerWidth >= DESKTOP_MIN);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  // Persistence: each slice that was replaced since the last write (all of them at the first
  // drawing) is written whole, in the fixed order. Identity tells replaced. The writes of one action
  // reach the host's database as one transaction (the store batches them).
  const escritos = useRef<Datos | null>(null);
  const mapeoEscrito = useRef(mapeoCsv);
  const escribir = useMemo(
    () => (datos: Datos) => {
      const antes = escritos.current;
      for (const k of ORDEN_ESCRITURA) {
        if (antes && antes[k] === datos[k]) continue;
        if (k === "theme") {
          document.documentElement.setAttribute("data-theme", datos.theme);
          avisarTemaVentana(datos.theme);
        }
        store.set(k, datos[k]);
      }
      escritos.current = datos;
    },
    [],
  );
  // The slices of an event's actions are written before its drawing, once for all of them: the
  // commit reaches the host while the page draws (at 200,000 movements the drawing after a save is
  // most of the time to the store written). The task is queued ahead of React's own, which draws.
  // Until the first drawing has written everything, its effect does.
  const escrituraPendiente = useRef(false);
  const dispatch = useMemo(
    () => (a: AccionDeshacer) => {
      const siguiente = reducirConDeshacer(actual.current, a);
      if (siguiente === actual.current) return;
      actual.current = siguiente;
      if (escritos.current && !escrituraPendiente.current) {
        escrituraPendiente.current = true;
        queueMicrotask(() => {
          escrituraPendiente.current = false;
          escribir(actual.current.d);
          store.enviarYa();
        });
      }
      setEstado(siguiente);
    },
    [escribir],
  );
  const escribirMapeo = (mapeo: MapeoGuardado | null) => {
    if (mapeo !== mapeoEscrito.current && mapeo) store.set(SLICE_MAPEO, mapeo);
    mapeoEscrito.current = mapeo;
  };
  useEffect(() => {
    escribir(d);
    escribirMapeo(mapeoCsv);
  });
  // The first screen is drawn still, before its first paint: its entry animations are finished at
  // once (the window is settled as soon as it is drawn) and the stored theme is on the document, so
  // no colour transition runs either. Every later screen rises as before.
  useLayoutEffect(() => {
    document.documentElement.setAttribute("data-theme", actual.current.d.theme);
    for (const a of document.getAnimations?.() ?? []) {
      // A repeating one (a pulse) has no end to be finished at (finish() throws): it keeps running.
      if (a.effect?.getComputedTiming().endTime !== Infinity) a.finish();
    }
  }, []);

  const { theme, tasa, saldos, movs, sobres, metas, vales, tasas } = d;
  // Every dollar figure of spending and income values a movement through this one valuation.
  const aDolar = useMemo(() => alDolar(tasas, tasa), [tasas, tasa]);
  const sobresCalc = useMemo(() => calcSobres(sobres, movs, aDolar), [sobres, movs, aDolar]);
  // The month the dashboard and the envelopes show: null follows the clock (the current month).
  const [mesVisto, setMesVisto] = useState<Mes | null>(null);
  const esteMes = mesDe(new Date());
  const mes = mesVisto ?? esteMes;
  const pasado = mes.y !== esteMes.y || mes.m !== esteMes.m;
  const sobresDelMes = useMemo(
    () => (pasado ? calcSobres(sobres, movs, aDolar, new Date(), mes) : null),
    // `mes` is `mesVisto` whenever it is a past month.
    [pasado, mesVisto, sobres, movs, aDolar],
  );
  // The current month's totals and those of the month shown: a pass over every movement each, made
  // once per list, valuation and month (keyed on the clock's month too, to follow it into a new one)
  // rather than at every drawing and again by the dashboard.
  const claveHoy = esteMes.y * 12 + esteMes.m;
  const totalesHoy = useMemo(() => totalesMes(movs, aDolar), [movs, aDolar, claveHoy]);
  const totalesVisto = useMemo(
    () => (pasado ? totalesMes(movs, aDolar, new Date(), mes) : totalesHoy),
    [pasado, mesVisto, movs, aDolar, totalesHoy],
  );
  const { gastoMesUSD, ingresoMesUSD } = totalesHoy;
  const { pctBs } = patrimonio(saldos, tasa);
  const consejos = useMemo(
    () => asesorar(pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD),
    // Keyed on the slices behind its inputs: the month totals alone do not refresh it.
    [movs, sobres, metas, saldos, tasa, tasas],
  );

  // What Informes last showed (not stored): what a print from any screen prints. A print is a request
  // number, so that a second one while the first is being laid out is ignored.
  const [vistaInforme, setVistaInforme] = useState<VistaInforme>(() => ({ mes: esteMes, aTasaDeHoy: false }));
  const [impresion, setImpresion] = useState(0);
  const imprimir = useMemo(() => () => setImpresion((n) => (n === 0 ? 1 : n)), []);
  const terminarImpresion = useMemo(() => () => setImpresion(0), []);
  const imprimirInforme = useMemo(
    () => () =>
      imprimirPagina().catch((e: unknown) => window.alert(typeof e === "string" && e !== "" ? e : NO_IMPRESO)),
    [],
  );

  // Movements as a spreadsheet file, valued as every figure is; the text says how it went ("" when
  // cancelled). The lines are made a slice at a time, so a long list shows its progress meanwhile.
  const exportarCSV = useMemo(
    (): Exportar => async (lista, nombre, avance) => {
      try {
        const lineas = await lineasPorPartes(lista, escritorCsv(aDolar, tasaEn(tasas), tasa), avance);
        return (await guardarTexto(nombre, CABECERA + lineas)) ? CSV_GUARDADO : "";
      } catch (e) {
        return typeof e === "string" && e !== "" ? e : CSV_NO_GUARDADO;
      }
    },
    [aDolar, tasas, tasa],
  );

  const acciones = useMemo(
    () => ({
      addMov: (m: Movimiento) => dispatch({ t: "addMov", m }),
      editMov: (id: number, m: Movimiento, pos?: number) => dispatch({ t: "editMov", id, m, pos }),
      delMov: (id: number, pos?: number) => dispatch({ t: "delMov", id, pos }),
      ajustar: (cuenta: CuentaKey, real: number) => {
        const ahora = Date.now();
        dispatch({ t: "ajustar", cuenta, real, ts: ahora, fecha: hoy(new Date(ahora)) });
      },
      setSobre: (id: string, b: number, edicion?: number) => dispatch({ t: "setSobre", id, b, edicion }),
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
        void backupBefore().then((antes) => {
          if (antes !== null) dispatch({ t: "reset" });
          else window.alert(SIN_COPIA_RESET);
        });
      },
      setTasa: (x: number, edicion?: number) => dispatch({ t: "setTasa", x, edicion, hoy: claveDia(new Date()) }),
      tasaDia: (fecha: string, t: number) => dispatch({ t: "tasaDia", fecha, tasa: t, hoy: claveDia(new Date()) }),
      quitarTasaDia: (fecha: string) => dispatch({ t: "quitarTasaDia", fecha }),
      importarTasas: (nuevas: TasaDia[], reemplazos: TasaDia[]) =>
        dispatch({ t: "importarTasas", nuevas, reemplazos, hoy: claveDia(new Date()) }),
      setMes: (m: Mes) => {
        const ahora = mesDe(new Date());
        setMesVisto(m.y === ahora.y && m.m === ahora.m ? null : m);
      },
      setScreen: (id: ScreenId) => {
        setFiltroMovs(undefined);
        setPedidoMovs(undefined);
        setScreenState(id);
      },
      verMovs: (f: Partial<Filtro>) => {
        setFiltroMovs(f);
        setScreenState("movs");
      },
      importarMovs: (movs: Omit<Movimiento, "id">[], mapeo: MapeoGuardado) => {
        setMapeoCsv(mapeo);
        dispatch({ t: "importarMovs", movs, now: Date.now() });
        // Written with the import it came with, so both reach the database in the same transaction.
        escribirMapeo(mapeo);
      },
      toggleTheme: () => dispatch({ t: "toggleTheme" }),
    }),
    [],
  );

  let pantalla: React.ReactElement;
  switch (screen) {
    case "movs":
      pantalla = (
        <Movs
          key={screen}
          movs={movs}
          addMov={acciones.addMov}
          editMov={acciones.editMov}
          delMov={acciones.delMov}
          tasa={tasa}
          valor={aDolar}
          filtroInicial={filtroMovs}
          exportar={exportarCSV}
          pedido={pedidoMovs}
          abrirCsv={abrirCsv}
          importarMovs={acciones.importarMovs}
          mapeoCsv={mapeoCsv}
        />
      );
      break;
    case "informes":
      pantalla = (
        <Informes
          key={screen}
          movs={movs}
          saldos={saldos}
          sobres={sobres}
          tasas={tasas}
          tasa={tasa}
          theme={theme}
          verMovs={acciones.verMovs}
          exportar={exportarCSV}
          vista={vistaInforme}
          setVista={setVistaInforme}
          imprimir={imprimir}
        />
      );
      break;
    case "sobres":
      pantalla = (
        <Sobres
          key={screen}
          sobresCalc={sobresDelMes ?? sobresCalc}
          setSobre={acciones.setSobre}
          mes={mes}
          setMes={acciones.setMes}
        />
      );
      break;
    case "metas":
      pantalla = (
        <Metas
          key={screen}
          metas={metas}
          abonar={acciones.abonar}
          gastoMesUSD={gastoMesUSD}
          retirar={acciones.retirar}
          addMeta={acciones.addMeta}
          editMeta={acciones.editMeta}
          delMeta={acciones.delMeta}
        />
      );
      break;
    case "vales":
      pantalla = (
        <Vales
          key={screen}
          vales={vales}
          saldar={acciones.saldar}
          addVale={acciones.addVale}
          editVale={acciones.editVale}
          abonarVale={acciones.abonarVale}
          delVale={acciones.delVale}
        />
      );
      break;
    case "asesor":
      pantalla = <Asesor key={screen} consejos={consejos} />;
      break;
    case "ajustes":
      pantalla = (
        <Ajustes
          key={screen}
          tasa={tasa}
          setTasa={acciones.setTasa}
          reset={acciones.reset}
          tasas={tasas}
          tasaDia={acciones.tasaDia}
          quitarTasaDia={acciones.quitarTasaDia}
          importarTasas={acciones.importarTasas}
        />
      );
      break;
    default:
      pantalla = (
        <Home
          key="home"
          saldos={saldos}
          tasa={tasa}
          movs={movs}
          sobresCalc={sobresCalc}
          metas={metas}
          valor={aDolar}
          mes={mes}
          totales={{ actual: totalesHoy, visto: totalesVisto }}
          setMes={acciones.setMes}
          go={acciones.setScreen}
          ajustar={acciones.ajustar}
        />
      );
  }

  return (
    <>
      <AvisoGuardado texto={aviso} />
      {impresion > 0 && (
        <Impreso
          movs={movs}
          saldos={saldos}
          sobres={sobres}
          tasas={tasas}
          tasa={tasa}
          vista={vistaInforme}
          valor={aDolar}
          imprimir={imprimirInforme}
          terminar={terminarImpresion}
        />
      )}
      <Atajos
        hacer={(a) => {
          if (a.t === "pantalla") return acciones.setScreen(NAV[a.i].id);
          if (a.t === "imprimir") return imprimir();
          if (a.t === "cerrar" && screen !== "movs") return;
          const modo = a.t === "nuevo" ? "nuevo" : a.t === "buscar" ? "buscar" : "cerrar";
          if (screen !== "movs") acciones.setScreen("movs");
          setPedidoMovs((p) => ({ modo, n: (p?.n ?? 0) + 1 }));
        }}
      />
      <Frame
        screen={screen}
        isDesktop={isDesktop}
        theme={theme}
        setScreen={acciones.setScreen}
        toggleTheme={acciones.toggleTheme}
      >
        {pantalla}
        <Deshacer
          cambio={estado.cambio}
          deshacer={acciones.deshacer}
          olvidar={acciones.olvidar}
          isDesktop={isDesktop}
        />
      </Frame>
    </>
  );
}
