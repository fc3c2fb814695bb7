// One edit of a field that changes the data as it is typed (a budget, the rate) is one change: the
// keystrokes are held back and what was typed is handed on once, when the person leaves the field,
// presses Enter or stops typing for a moment. Every hand-over of one edit carries the same number,
// so that the state can make them one undo step back to the value before the edit, even when a
// pause in the typing handed some of it on early.
import { useEffect, useRef } from "react";

/** How long typing may stop before what was typed is taken as the field's new value. */
export const PAUSA_MS = 700;

let ultima = 0;

export interface UnaEdicion {
  /** The field's text changed: the pause starts again. */
  tecleo: (texto: string) => void;
  /** The edit is over (the field was left, Enter): what is pending is handed on now. */
  terminar: () => void;
}

/** `confirmar(texto, edicion)` receives the typed text at each end or pause, with the edit's number. */
export function useUnaEdicion(confirmar: (texto: string, edicion: number) => void): UnaEdicion {
  const ultimo = useRef(confirmar);
  ultimo.current = confirmar;
  const s = useRef<{ edicion: number | null; pendiente: string | null; reloj: ReturnType<typeof setTimeout> | null }>({
    edicion: null,
    pendiente: null,
    reloj: null,
  });

  const entregar = () => {
    const e = s.current;
    if (e.reloj !== null) clearTimeout(e.reloj);
    e.reloj = null;
    if (e.pendiente === null || e.edicion === null) return;
    const texto = e.pendiente;
    e.pendiente = null;
    ultimo.current(texto, e.edicion);
  };

  const api = useRef<UnaEdicion>({
    tecleo: (texto) => {
      const e = s.current;
      e.edicion ??= ++ultima;
      e.pendiente = texto;
      if (e.reloj !== null) clearTimeout(e.reloj);
      e.reloj = setTimeout(entregar, PAUSA_MS);
    },
    terminar: () => {
      entregar();
      s.current.edicion = null;
    },
  });

  // A field taken away while it holds typing (another screen opened by keyboard) still hands it on.
  useEffect(() => () => api.current.terminar(), []);
  return api.current;
}
