// The data's state and its way to the store: every action goes through `dispatch`, and what it
// replaced is written in the fixed order, ahead of the drawing.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import type { MapeoGuardado } from "../core/importar";
import { ORDEN_ESCRITURA, leerSlice, type NombreSlice } from "../core/slices";
import { avisoBackup, oirAvisoBackup } from "../platform/backup";
import { avisarTemaVentana } from "../platform/host";
import { avisoGuardado, oirAvisoGuardado, store } from "../platform/store";
import { estadoInicial, reducirConDeshacer, type AccionDeshacer, type Datos } from "./reducir";

/** The slice that remembers an import's columns for the next one: a preference, never undone. */
export const SLICE_MAPEO = "columnasCsv" satisfies NombreSlice;

export function usePersistencia(inicial: Datos) {
  const [estado, setEstado] = useState(() => estadoInicial(inicial));
  // The state as the last action left it, ahead of the drawing (see dispatch).
  const actual = useRef(estado);
  const [aviso, setAviso] = useState(avisoGuardado);
  const [mapeoCsv, setMapeoCsv] = useState<MapeoGuardado | null>(() =>
    leerSlice(SLICE_MAPEO, store.get(SLICE_MAPEO, null)),
  );
  // Listening before the first writes, so a notice they raise is heard.
  useEffect(() => oirAvisoGuardado(setAviso), []);
  const [avisoDeBackup, setAvisoDeBackup] = useState(avisoBackup);
  useEffect(() => oirAvisoBackup(setAvisoDeBackup), []);

  // Each slice that was replaced since the last write (all of them at the first drawing) is written
  // whole, in the fixed order. Identity tells replaced. The writes of one action reach the host's
  // database as one transaction (the store batches them).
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
    escribir(estado.d);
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

  return { estado, dispatch, aviso, avisoDeBackup, mapeoCsv, setMapeoCsv, escribirMapeo };
}
