// Esc closes the form or editor that opened last (a goal's, an IOU's, a balance adjustment, an
// import). Each open one puts its closer here while it is shown; one listener on the window calls
// the newest. Esc that something else already took (the shortcuts list, the search clearing its
// text) or that belongs to an open list of options is left alone.
import { useEffect, useRef } from "react";

const abiertos: { cerrar: () => void }[] = [];

/** True when Esc is the focused element's own: an open autocomplete or list of options closes itself. */
export function escDeUnaLista(t: EventTarget | null): boolean {
  if (!(t instanceof Element)) return false;
  if (t.closest('[role="listbox"], [role="menu"]')) return true;
  return (
    t.getAttribute("aria-expanded") === "true" && /^(combobox|searchbox|textbox)$/.test(t.getAttribute("role") ?? "")
  );
}

function onKey(e: KeyboardEvent) {
  if (e.key !== "Escape" || e.defaultPrevented || e.ctrlKey || e.metaKey || e.altKey) return;
  if (escDeUnaLista(e.target)) return;
  const ultimo = abiertos[abiertos.length - 1];
  if (!ultimo) return;
  e.preventDefault();
  ultimo.cerrar();
}

/** While `abierto`, Esc calls `cerrar` (unless a form opened later is still open). */
export function useCerrarConEsc(cerrar: () => void, abierto = true): void {
  const actual = useRef(cerrar);
  actual.current = cerrar;
  useEffect(() => {
    if (!abierto) return;
    const entrada = { cerrar: () => actual.current() };
    abiertos.push(entrada);
    if (abiertos.length === 1) window.addEventListener("keydown", onKey);
    return () => {
      abiertos.splice(abiertos.indexOf(entrada), 1);
      if (abiertos.length === 0) window.removeEventListener("keydown", onKey);
    };
  }, [abierto]);
}
