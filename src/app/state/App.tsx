// The application component: owns every slice of user data, keeps the store in step with it,
// derives the figures the screens show and offers the actions through which they change the data.
import React, { useEffect, useMemo, useReducer, useRef, useState } from "react";
import { asesorar } from "../core/advisor";
import {
  D_METAS,
  D_MOVS,
  D_SALDOS,
  D_SOBRES,
  D_VALES,
  TASA_INICIAL,
  type Meta,
  type Movimiento,
  type Saldos,
  type Sobre,
  type Vale,
} from "../core/catalog";
import { calcSobres, patrimonio, totalesMes } from "../core/figuras";
import { num } from "../core/format";
import { store } from "../platform/store";
import { Ajustes } from "../screens/Ajustes";
import { Asesor } from "../screens/Asesor";
import { Home } from "../screens/Home";
import { Metas } from "../screens/Metas";
import { Movs } from "../screens/Movs";
import { Sobres } from "../screens/Sobres";
import { Vales } from "../screens/Vales";
import { Frame } from "../ui/Frame";
import type { ScreenId } from "../ui/nav";

export const DESKTOP_MIN = 860;
export const CONFIRMA_RESET = "¿Seguro? Se borran todos los datos de este teléfono.";

/** The stored slices, in the order in which they are written. */
export const ORDEN_ESCRITURA = ["theme", "tasa", "saldos", "movs", "sobres", "metas", "vales"] as const;
type Slice = (typeof ORDEN_ESCRITURA)[number];

export interface Datos {
  theme: string;
  tasa: number;
  saldos: Saldos;
  movs: Movimiento[];
  sobres: Sobre[];
  metas: Meta[];
  vales: Vale[];
}

// ---- Start: each slice from the store, falling back on its own to a fresh copy of its seed ----

const esObjeto = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null;

/** A usable rate: a finite number other than 0 (anything else would put NaN or Infinity on screen). */
export function tasaValida(x: unknown): x is number {
  return typeof x === "number" && Number.isFinite(x) && x !== 0;
}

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
  };
}

// ---- Actions: each computes its slice from the latest value, so several in one event chain ----

type Accion =
  | { t: "addMov"; m: Movimiento }
  | { t: "setBudget"; id: string; b: number }
  | { t: "abonar"; id: number; v: number }
  | { t: "saldar"; id: number }
  | { t: "reset" }
  | { t: "setTasa"; x: number }
  | { t: "toggleTheme" };

export function reducir(d: Datos, a: Accion): Datos {
  switch (a.t) {
    case "addMov": {
      const viejo = num((d.saldos as Record<string, unknown>)[a.m.cuenta]);
      const nuevo = a.m.tipo === "ingreso" ? viejo + a.m.monto : viejo - a.m.monto;
      // A balance that would stop being a finite number is never taken in.
      if (typeof nuevo !== "number" || !Number.isFinite(nuevo)) return d;
      return { ...d, movs: [a.m, ...d.movs], saldos: { ...d.saldos, [a.m.cuenta]: nuevo } };
    }
    case "setBudget":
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
    case "saldar":
      return { ...d, vales: d.vales.filter((v) => v.id !== a.id) };
    case "reset":
      return {
        ...d,
        movs: [],
        saldos: { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 },
        metas: [{ id: 1, name: "Fondo de emergencia", emoji: "\u{1F6DF}", target: 300, saved: 0, fija: true }],
        vales: [],
        sobres: D_SOBRES.map((s) => ({ ...s, budget: 0 })),
      };
    case "setTasa":
      return tasaValida(a.x) && a.x !== d.tasa ? { ...d, tasa: a.x } : d;
    case "toggleTheme":
      return { ...d, theme: d.theme === "dark" ? "light" : "dark" };
  }
}

export function App() {
  const [d, dispatch] = useReducer(reducir, undefined, leerDatos);
  const [screen, setScreenState] = useState<ScreenId>("home");
  const [isDesktop, setIsDesktop] = useState(() => window.innerWidth >= DESKTOP_MIN);

  useEffect(() => {
    const onResize = () => setIsDesktop(window.innerWidth >= DESKTOP_MIN);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  // Persistence: after every drawing, each slice that was replaced since the last write (all of
  // them after the first drawing) is written whole, in the fixed order. Identity tells replaced.
  const escritos = useRef<Datos | null>(null);
  useEffect(() => {
    const antes = escritos.current;
    for (const k of ORDEN_ESCRITURA) {
      if (antes && antes[k] === d[k]) continue;
      if (k === "theme") document.documentElement.setAttribute("data-theme", d.theme);
      store.set(k, d[k]);
    }
    escritos.current = d;
  });

  const { theme, tasa, saldos, movs, sobres, metas, vales } = d;
  const sobresCalc = useMemo(() => calcSobres(sobres, movs, tasa), [sobres, movs, tasa]);
  // Cheap single passes, redone at every drawing so they follow the clock into a new month.
  const { gastoMesUSD, ingresoMesUSD } = totalesMes(movs, tasa);
  const { pctBs } = patrimonio(saldos, tasa);
  const consejos = useMemo(
    () => asesorar(pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD),
    // Keyed on the slices behind its inputs: the month totals alone do not refresh it.
    [movs, sobres, metas, saldos, tasa],
  );

  const acciones = useMemo(
    () => ({
      addMov: (m: Movimiento) => dispatch({ t: "addMov", m }),
      setBudget: (id: string, b: number) => dispatch({ t: "setBudget", id, b }),
      abonar: (id: number, v: number) => dispatch({ t: "abonar", id, v }),
      saldar: (id: number) => dispatch({ t: "saldar", id }),
      reset: () => {
        if (window.confirm(CONFIRMA_RESET)) dispatch({ t: "reset" });
      },
      setTasa: (x: number) => dispatch({ t: "setTasa", x }),
      setScreen: (id: ScreenId) => setScreenState(id),
      toggleTheme: () => dispatch({ t: "toggleTheme" }),
    }),
    [],
  );

  let pantalla: React.ReactElement;
  switch (screen) {
    case "movs":
      pantalla = <Movs key={screen} movs={movs} addMov={acciones.addMov} tasa={tasa} />;
      break;
    case "sobres":
      pantalla = <Sobres key={screen} sobresCalc={sobresCalc} setBudget={acciones.setBudget} />;
      break;
    case "metas":
      pantalla = <Metas key={screen} metas={metas} abonar={acciones.abonar} gastoMesUSD={gastoMesUSD} />;
      break;
    case "vales":
      pantalla = <Vales key={screen} vales={vales} saldar={acciones.saldar} />;
      break;
    case "asesor":
      pantalla = <Asesor key={screen} consejos={consejos} />;
      break;
    case "ajustes":
      pantalla = <Ajustes key={screen} tasa={tasa} setTasa={acciones.setTasa} reset={acciones.reset} />;
      break;
    default:
      pantalla = (
        <Home key="home" saldos={saldos} tasa={tasa} movs={movs} sobresCalc={sobresCalc} metas={metas} go={acciones.setScreen} />
      );
  }

  return (
    <Frame screen={screen} isDesktop={isDesktop} theme={theme} setScreen={acciones.setScreen} toggleTheme={acciones.toggleTheme}>
      {pantalla}
    </Frame>
  );
}
