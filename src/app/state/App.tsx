// The application component: owns every slice of user data (kept in step with the store by
// usePersistencia), takes the figures the screens show from useCifras and the actions through which
// they change the data from acciones.ts, and routes between the screens, printing and export.
import React, { useEffect, useMemo, useRef, useState } from "react";
import { TASA_INICIAL, type Movimiento } from "../core/catalog";
import { num } from "../core/dinero";
import { catalogoDe } from "../core/catalogo";
import { CatalogoContexto } from "../ui/catalogo";
import { tasaEn, tasaGuardada } from "../core/tasas";
import { CABECERA, escritorCsv } from "../core/csv";
import { guardarTexto, lineasPorPartes, type Parte } from "../platform/exportar";
import { restaurarBackup } from "../platform/backup";
import { ofertaDeInicio } from "../platform/backupCopies";
import { imprimirPagina } from "../platform/imprimir";
import { abrirCsv, abrirTexto } from "../platform/importar";
import { ORDEN_ESCRITURA, leerSlice, type AvisosEscritorio, type NombreSlice } from "../core/slices";
import { store } from "../platform/store";
import { Ajustes } from "../screens/ajustes/Ajustes";
import { Asesor } from "../screens/asesor/Asesor";
import { Home } from "../screens/inicio/Home";
import { Registro } from "../screens/cuenta/Registro";
import { Informes } from "../screens/informes/Informes";
import { Impreso, type VistaInforme } from "../screens/informes/Impreso";
import { Metas } from "../screens/metas/Metas";
import { Movs } from "../screens/movimientos/Movs";
import { Sobres } from "../screens/sobres/Sobres";
import { Pronostico } from "../screens/pronostico/Pronostico";
import { restoDeSobres } from "../core/pronostico";
import { DIAS_PRONOSTICO, futurosDe, programadoDelMes, programadoEsteMes } from "../core/futuros";
import type { Mes } from "../core/figuras";
import { Vales } from "../screens/vales/Vales";
import { Programados } from "../screens/programados/Programados";
import { registroDe } from "../screens/programados/registrar";
import type { PedidoMovs } from "../screens/movimientos/Movs";
import {
  desdeMovimiento,
  mediodia,
  porPagarYCobrar,
  registradas,
  sumarDias,
  type Pendiente,
  type Programado,
} from "../core/programados";
import { claveDia } from "../core/tasas";
import { useAvisoDePendientes } from "./useAvisoDePendientes";
import { AvisoGuardado } from "../ui/AvisoGuardado";
import { AvisoTasa } from "../ui/AvisoTasa";
import { OfertaBackup, type Oferta } from "../ui/OfertaBackup";
import { avisoRestaurada } from "../screens/ajustes/RespaldoDisco";
import { Deshacer } from "../ui/Deshacer";
import { Frame } from "../ui/Frame";
import { Atajos } from "../ui/Atajos";
import type { Exportar } from "../ui/ExportarCSV";
import { NAV } from "../ui/nav";
import { hacerAcciones } from "./acciones";
import type { Datos } from "./reducir";
import { useCifras } from "./useCifras";
import { usePersistencia } from "./usePersistencia";
import type { ScreenId } from "../ui/nav";
import type { Filtro } from "../core/busqueda";

export type { Datos } from "./reducir";

export const DESKTOP_MIN = 860;

const SLICE_AVISOS = "avisosEscritorio" satisfies NombreSlice;
export const CSV_GUARDADO = "Archivo CSV guardado \u2713";
export const CSV_NO_GUARDADO = "No se pudo guardar el archivo CSV.";
export const NO_IMPRESO = "No se pudo imprimir.";
export { CONFIRMA_RESET, SIN_BACKUP_RESET } from "./acciones";
export { SLICE_MAPEO } from "./usePersistencia";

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
  const { estado, dispatch, aviso, avisoDeBackup, mapeoCsv, setMapeoCsv, escribirMapeo } = usePersistencia(inicio.d);
  const d = estado.d;
  // Said until the person sets a rate or closes the notice.
  const [avisoTasa, setAvisoTasa] = useState(inicio.avisoTasa);
  const tasaInicial = useRef(inicio.d.tasa);
  useEffect(() => {
    if (avisoTasa !== null && d.tasa !== tasaInicial.current) setAvisoTasa(null);
  }, [d.tasa, avisoTasa]);
  const [screen, setScreenState] = useState<ScreenId>("home");
  // The account whose register is open (the "cuenta" screen).
  const [cuentaAbierta, setCuentaAbierta] = useState<string>("efectivo");
  // The filters Movements opens with when another screen sends the user there (a report's month).
  const [filtroMovs, setFiltroMovs] = useState<Partial<Filtro> | undefined>(undefined);
  // A shortcut's request to Movements (open the form, go to the search, close the form); `n` tells a
  // new request from the last one.
  const [pedidoMovs, setPedidoMovs] = useState<PedidoMovs | undefined>();
  // A schedule made from a movement ("Repetir…"), which the schedule form opens with.
  const [semillaProg, setSemillaProg] = useState<Programado | null>(null);
  const [isDesktop, setIsDesktop] = useState(() => window.innerWidth >= DESKTOP_MIN);
  const [oferta, setOferta] = useState<Oferta | null>(null);
  const datosIniciales = useRef(d);

  useEffect(() => {
    const onResize = () => setIsDesktop(window.innerWidth >= DESKTOP_MIN);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  // A start on the example data beside backups of the person's data offers the newest of them. Its
  // effect comes after the writes' one (usePersistencia's, called first), so the store already holds
  // what the first drawing shows.
  useEffect(() => {
    let vivo = true;
    void ofertaDeInicio().then((o) => vivo && setOferta(o));
    return () => {
      vivo = false;
    };
  }, []);

  const { theme, tasa, saldos, movs, sobres, metas, vales, tasas, programados } = d;
  // The household's accounts and categories, the same object while neither list changes.
  const catalogo = useMemo(
    () => catalogoDe({ cuentas: d.cuentas, categorias: d.categorias }),
    [d.cuentas, d.categorias],
  );
  // The data as it is now, for the actions that say why they cannot be done before they are dispatched.
  const datosAhora = useRef(d);
  datosAhora.current = d;
  // A preference, beside the data and never undone: the desktop notification at start.
  const [avisosEscritorio, setAvisosEscritorio] = useState(() =>
    leerSlice(SLICE_AVISOS, store.get(SLICE_AVISOS, null)),
  );
  const cambiarAvisos = useMemo(
    () => (a: AvisosEscritorio) => {
      setAvisosEscritorio(a);
      store.set(SLICE_AVISOS, a);
    },
    [],
  );
  // What is due: the recorded occurrences indexed once per list of movements, not per schedule.
  const hoyClave = claveDia(new Date());
  const hechas = useMemo(() => registradas(movs), [movs]);
  const porPagar = useMemo(() => porPagarYCobrar(programados, hechas, hoyClave), [programados, hechas, hoyClave]);
  const {
    aDolar,
    reparto,
    sobresCalc,
    esteMes,
    mes,
    setMesVisto,
    repartoDelMes,
    totalesHoy,
    totalesVisto,
    gastoFondo,
    consejos,
  } = useCifras(d, catalogo);

  // What the schedules still take from this month's envelopes, and what they bring to the forecast.
  const programadoMes = useMemo(
    () => programadoEsteMes(programados, hechas, hoyClave, esteMes, tasa),
    [programados, hechas, hoyClave, esteMes, tasa],
  );
  const futuros = useMemo(
    () => futurosDe(programados, hechas, hoyClave, sumarDias(hoyClave, DIAS_PRONOSTICO), tasa),
    [programados, hechas, hoyClave, tasa],
  );
  const programadoDe = useMemo(() => (m: Mes) => programadoDelMes(programados, m, tasa), [programados, tasa]);
  // The forecast spends what is left in this month's envelopes as spending still to come, less what the
  // schedules already take from them (counted among the movements to come).
  const sobresRestantes = useMemo(() => restoDeSobres(reparto.sobres, programadoMes), [reparto, programadoMes]);
  const pronostico = useMemo(() => ({ futuros, sobresRestantes }), [futuros, sobresRestantes]);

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
  // cancelled). The file is chosen first; then the lines are made a slice at a time, each slice on its
  // way to the file while the next is made, so a long list shows its progress meanwhile.
  const exportarCSV = useMemo(
    (): Exportar => async (lista, nombre, avance) => {
      try {
        const hacer = async (parte: Parte) => {
          parte(CABECERA);
          await lineasPorPartes(lista, escritorCsv(aDolar, tasaEn(tasas), tasa, catalogo), parte, avance);
        };
        return (await guardarTexto(nombre, hacer)) ? CSV_GUARDADO : "";
      } catch (e) {
        return typeof e === "string" && e !== "" ? e : CSV_NO_GUARDADO;
      }
    },
    [aDolar, tasas, tasa, catalogo],
  );

  const acciones = useMemo(
    () =>
      hacerAcciones(dispatch, {
        setMesVisto,
        setFiltroMovs,
        setPedidoMovs,
        setScreenState,
        setMapeoCsv,
        escribirMapeo,
        datos: () => datosAhora.current,
      }),
    // All are made once (setters, and memos without inputs): the actions stay the same for the page's life.
    [dispatch, setMesVisto, setMapeoCsv, escribirMapeo],
  );

  const registrar = (x: Pendiente) => {
    const hoy = claveDia(new Date());
    // An overdue one is recorded on its own day, so its price in $ is paid at that day's rate.
    const delDia = x.fecha < hoy ? tasaEn(tasas)(mediodia(x.fecha)) : null;
    setFiltroMovs(undefined);
    setScreenState("movs");
    setPedidoMovs((p) => ({ modo: "nuevo", n: (p?.n ?? 0) + 1, registro: registroDe(x, delDia ?? tasa, hoy) }));
  };
  const verProgramados = () => {
    setSemillaProg(null);
    acciones.setScreen("programados");
  };
  const repetir = (m: Movimiento) => {
    setSemillaProg(desdeMovimiento(m, "mensual", 0, claveDia(new Date())));
    acciones.setScreen("programados");
  };
  // The desktop notification at start, and its click, which brings the dashboard's due list.
  useAvisoDePendientes(porPagar, hoyClave, avisosEscritorio.programados, () => acciones.setScreen("home"));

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
          repetir={repetir}
          verProgramados={verProgramados}
        />
      );
      break;
    case "programados":
      pantalla = (
        <Programados
          key={semillaProg ? "repetir" : screen}
          programados={programados}
          addProg={acciones.addProg}
          editProg={acciones.editProg}
          editProgDesde={acciones.editProgDesde}
          delProg={acciones.delProg}
          pausarProg={acciones.pausarProg}
          semilla={semillaProg}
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
          programadoDelMes={programadoDe}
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
          arrastrarDeuda={acciones.arrastrarDeuda}
          crearSobre={acciones.crearSobre}
          programado={repartoDelMes ? undefined : programadoMes}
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
          tasa={tasa}
          saldar={acciones.saldar}
          addVale={acciones.addVale}
          editVale={acciones.editVale}
          abonarVale={acciones.abonarVale}
          delVale={acciones.delVale}
        />
      );
      break;
    case "pronostico":
      pantalla = (
        <Pronostico
          key={screen}
          saldos={saldos}
          tasa={tasa}
          futuros={pronostico.futuros}
          sobresRestantes={pronostico.sobresRestantes}
          theme={theme}
          go={acciones.setScreen}
        />
      );
      break;
    case "asesor":
      pantalla = <Asesor key={screen} consejos={consejos} />;
      break;
    case "cuenta":
      pantalla = (
        <Registro
          key={cuentaAbierta}
          cuenta={cuentaAbierta}
          movs={movs}
          saldo={num((saldos as Record<string, unknown>)[cuentaAbierta])}
          ajustar={acciones.ajustar}
          conciliar={acciones.conciliar}
          volver={() => acciones.setScreen("home")}
        />
      );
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
          catalogo={acciones}
          avisos={avisosEscritorio}
          setAvisos={cambiarAvisos}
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
          abrirCuenta={(k) => {
            setCuentaAbierta(k);
            acciones.setScreen("cuenta");
          }}
          pronostico={pronostico}
          porPagar={{
            pendientes: porPagar,
            hoy: hoyClave,
            tasa,
            registrar,
            posponer: acciones.posponerProg,
            saltar: acciones.saltarProg,
            verProgramados,
          }}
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
    <CatalogoContexto.Provider value={catalogo}>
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
    </CatalogoContexto.Provider>
  );
}
