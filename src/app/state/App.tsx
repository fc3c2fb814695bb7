// The application component: owns every slice of user data, keeps the store in step with it,
// derives the figures the screens show and offers the actions through which they change the data.
import React, { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { asesorar } from "../core/advisor";
import { TASA_INICIAL, type CuentaKey, type Movimiento } from "../core/catalog";
import { hoy } from "../core/dias";
import type { CamposMeta } from "../core/metas";
import type { CamposVale } from "../core/vales";
import { gastoReferencia, mesDe, patrimonio, repartoSobres, totalesMes, type Mes } from "../core/figuras";
import { alDolar, claveDia, inicioDia, tasaEn, tasaGuardada, type TasaDia } from "../core/tasas";
import { CABECERA, escritorCsv } from "../core/csv";
import { guardarTexto, lineasPorPartes } from "../platform/exportar";
import { avisoBackup, hayHost, backupBefore, oirAvisoBackup, restaurarBackup } from "../platform/backup";
import { ofertaDeInicio } from "../platform/backupCopies";
import { imprimirPagina } from "../platform/imprimir";
import { abrirCsv, abrirTexto } from "../platform/importar";
import type { MapeoGuardado } from "../core/importar";
import { ORDEN_ESCRITURA, leerSlice, type NombreSlice } from "../core/slices";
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
import { AvisoTasa } from "../ui/AvisoTasa";
import { OfertaBackup, type Oferta } from "../ui/OfertaBackup";
import { avisoRestaurada } from "../screens/ajustes/RespaldoDisco";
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
export const CONFIRMA_RESET = "¿Seguro? Se borran todos los datos de este equipo.";
export const CSV_GUARDADO = "Archivo CSV guardado \u2713";
export const CSV_NO_GUARDADO = "No se pudo guardar el archivo CSV.";
export const NO_IMPRESO = "No se pudo imprimir.";
export const SIN_BACKUP_RESET = "No se pudo guardar una copia de tus datos actuales, así que no se borró nada.";

/** The slice that remembers an import's columns for the next one: a preference, never undone. */
export const SLICE_MAPEO = "columnasCsv" satisfies NombreSlice;

/** The data as stored, and what the page must say about a stored rate it could not use. */
export function leerDatosConAviso(): { d: Datos; avisoTasa: string | null } {
  // Each slice from the store, falling back on its own to a fresh copy of its seed.
  const d = Object.fromEntries(ORDEN_ESCRITURA.map((k) => [k, leerSlice(k, store.get(k, null))])) as Datos;
  // A rate that cannot divide (a restored -40, a hand-edited 1e308) gives way to the history's latest.
  const { tasa, aviso } = tasaGuardada(store.get("tasa", TASA_INICIAL), d.tasas, TASA_INICIAL);
  return { d: { ...d, tasa }, avisoTasa: aviso };
}

export function leerDatos(): Datos {
  return leerDatosConAviso().d;
}

export interface AppProps {
  /** What a restore from the start's offer does once done; the page reload brings the restored data. */
  recargar?: () => void;
}

export function App({ recargar = () => window.location.reload() }: AppProps = {}) {
  const [inicio] = useState(leerDatosConAviso);
  const [estado, setEstado] = useState(() => estadoInicial(inicio.d));
  const d = estado.d;
  // The state as the last action left it, ahead of the drawing (see dispatch).
  const actual = useRef(estado);
  // Said until the person sets a rate or closes the notice.
  const [avisoTasa, setAvisoTasa] = useState(inicio.avisoTasa);
  const tasaInicial = useRef(inicio.d.tasa);
  useEffect(() => {
    if (avisoTasa !== null && d.tasa !== tasaInicial.current) setAvisoTasa(null);
  }, [d.tasa, avisoTasa]);
  const [screen, setScreenState] = useState<ScreenId>("home");
  // The filters Movements opens with when another screen sends the user there (a report's month).
  const [filtroMovs, setFiltroMovs] = useState<Partial<Filtro> | undefined>(undefined);
  // A shortcut's request to Movements (open the form, go to the search, close the form); `n` tells a
  // new request from the last one.
  const [pedidoMovs, setPedidoMovs] = useState<{ modo: "nuevo" | "buscar" | "cerrar"; n: number } | undefined>();
  const [isDesktop, setIsDesktop] = useState(() => window.innerWidth >= DESKTOP_MIN);
  const [aviso, setAviso] = useState(avisoGuardado);
  const [mapeoCsv, setMapeoCsv] = useState<MapeoGuardado | null>(() =>
    leerSlice(SLICE_MAPEO, store.get(SLICE_MAPEO, null)),
  );
  useEffect(() => oirAvisoGuardado(setAviso), []);
  const [avisoDeBackup, setAvisoDeBackup] = useState(avisoBackup);
  useEffect(() => oirAvisoBackup(setAvisoDeBackup), []);
  const [oferta, setOferta] = useState<Oferta | null>(null);
  const datosIniciales = useRef(d);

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
  const escribirMapeo = useMemo(
    () => (mapeo: MapeoGuardado | null) => {
      if (mapeo !== mapeoEscrito.current && mapeo) store.set(SLICE_MAPEO, mapeo);
      mapeoEscrito.current = mapeo;
    },
    [],
  );
  useEffect(() => {
    escribir(d);
    escribirMapeo(mapeoCsv);
  });
  // The first screen is drawn still, before its first paint: its entry animations are finished at
  // once (the window is settled as soon as it is drawn) and the stored theme is on the document, so
  // no colour transition runs either. Every later screen still rises with its entry animation.
  useLayoutEffect(() => {
    document.documentElement.setAttribute("data-theme", actual.current.d.theme);
    for (const a of document.getAnimations?.() ?? []) {
      // A repeating one (a pulse) has no end to be finished at (finish() throws): it keeps running.
      if (a.effect?.getComputedTiming().endTime !== Infinity) a.finish();
    }
  }, []);

  // A start on the example data beside backups of the person's data offers the newest of them. Its
  // effect comes after the writes' one, so the store already holds what the first drawing shows.
  useEffect(() => {
    let vivo = true;
    void ofertaDeInicio().then((o) => vivo && setOferta(o));
    return () => {
      vivo = false;
    };
  }, []);

  const { theme, tasa, saldos, movs, sobres, metas, vales, tasas } = d;
  // Every dollar figure of spending and income values a movement through this one valuation.
  // Keyed on the day too: at midnight yesterday's movements go from today's rate to their day's (the
  // valuation reads only which day "now" is, so the day's start stands for the clock).
  const diaHoy = claveDia(new Date());
  const aDolar = useMemo(() => alDolar(tasas, tasa, new Date(inicioDia(diaHoy) ?? Date.now())), [tasas, tasa, diaHoy]);
  const reparto = useMemo(() => repartoSobres(sobres, movs, aDolar), [sobres, movs, aDolar]);
  const sobresCalc = reparto.sobres;
  // The month the dashboard and the envelopes show: null follows the clock (the current month).
  const [mesVisto, setMesVisto] = useState<Mes | null>(null);
  // The clock's month, the same object for as long as it is the same month, so that what is keyed on
  // it follows the clock into a new month and is not made again at every drawing.
  const ahora = mesDe(new Date());
  const claveHoy = ahora.y * 12 + ahora.m;
  const esteMes = useMemo((): Mes => ({ y: Math.floor(claveHoy / 12), m: claveHoy % 12 }), [claveHoy]);
  const mes = mesVisto ?? esteMes;
  const pasado = mes.y !== esteMes.y || mes.m !== esteMes.m;
  const repartoDelMes = useMemo(
    () => (pasado ? repartoSobres(sobres, movs, aDolar, new Date(), mes) : null),
    [pasado, mes, sobres, movs, aDolar],
  );
  // The current month's totals and those of the month shown: a pass over every movement each, made
  // once per list, valuation and month rather than at every drawing and again by the dashboard.
  const totalesHoy = useMemo(() => totalesMes(movs, aDolar, new Date(), esteMes), [movs, aDolar, esteMes]);
  const totalesVisto = useMemo(
    () => (pasado ? totalesMes(movs, aDolar, new Date(), mes) : totalesHoy),
    [pasado, mes, movs, aDolar, totalesHoy],
  );
  const { gastoMesUSD, ingresoMesUSD } = totalesHoy;
  // The emergency fund is measured against the last full months, not the days of this one so far.
  // Only the month of "now" counts, so the month's first day stands for the clock.
  const gastoFondo = useMemo(
    () => gastoReferencia(movs, aDolar, new Date(esteMes.y, esteMes.m, 1)).gasto,
    [movs, aDolar, esteMes],
  );
  const { pctBs } = patrimonio(saldos, tasa);
  const consejos = useMemo(
    () => asesorar(pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD, gastoFondo),
    [pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD, gastoFondo],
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
  // cancelled). The file is chosen first; then the lines are made a slice at a time, so a long list
  // shows its progress meanwhile.
  const exportarCSV = useMemo(
    (): Exportar => async (lista, nombre, avance) => {
      try {
        const hacer = async () =>
          CABECERA + (await lineasPorPartes(lista, escritorCsv(aDolar, tasaEn(tasas), tasa), avance));
        return (await guardarTexto(nombre, hacer)) ? CSV_GUARDADO : "";
      } catch (e) {
        return typeof e === "string" && e !== "" ? e : CSV_NO_GUARDADO;
      }
    },
    [aDolar, tasas, tasa],
  );

  const acciones = useMemo(
    () => ({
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
    // Both are made once (their memos have no inputs): the actions stay the same for the page's life.
    [dispatch, escribirMapeo],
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
          tasas={tasas}
          valor={aDolar}
          filtroInicial={filtroMovs}
          exportar={exportarCSV}
          pedido={pedidoMovs}
          abrirCsv={abrirCsv}
          importarMovs={acciones.importarMovs}
          mapeoCsv={mapeoCsv}
          saldos={saldos}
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
          sobresCalc={(repartoDelMes ?? reparto).sobres}
          sinSobre={(repartoDelMes ?? reparto).sinSobre}
          setSobre={acciones.setSobre}
          crearSobre={acciones.crearSobre}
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
          gastoMesUSD={gastoFondo}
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
          abrirTexto={abrirTexto}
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
          gastoFondo={gastoFondo}
          valor={aDolar}
          mes={mes}
          totales={{ actual: totalesHoy, visto: totalesVisto }}
          setMes={acciones.setMes}
          go={acciones.setScreen}
          ajustar={acciones.ajustar}
        />
      );
  }

  // The offer stands while the data is as the start showed it: a change makes it the person's.
  const sinCambios = ORDEN_ESCRITURA.every((k) => k === "theme" || d[k] === datosIniciales.current[k]);
  const ofertaVisible = oferta !== null && (sinCambios || oferta.apartado !== "") ? oferta : null;
  const restaurarOferta = async (): Promise<string> => {
    if (!ofertaVisible) return "";
    const r = await restaurarBackup(ofertaVisible.name);
    if ("error" in r) return r.error;
    window.alert(avisoRestaurada(r.antes));
    recargar();
    return "";
  };

  return (
    <>
      <AvisoGuardado texto={aviso} copia={avisoDeBackup} />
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
        {avisoTasa !== null && <AvisoTasa texto={avisoTasa} cerrar={() => setAvisoTasa(null)} />}
        {ofertaVisible && (
          <OfertaBackup oferta={ofertaVisible} restaurar={restaurarOferta} descartar={() => setOferta(null)} />
        )}
        {pantalla}
        <Deshacer undo={estado.undo} deshacer={acciones.deshacer} olvidar={acciones.olvidar} isDesktop={isDesktop} />
      </Frame>
    </>
  );
}
