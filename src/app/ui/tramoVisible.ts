// The part of a long list that the window shows, with a margin above and below, for lists that draw only
// those rows: in pixels from the list's top, rounded out to whole rows, measured again on scroll and
// resize (at most once a frame) and whenever `clave` (the list) changes.
import { useLayoutEffect, useState, type RefObject } from "react";

export function useTramoVisible(
  caja: RefObject<HTMLElement | null>,
  fila: number,
  margen: number,
  inicial: [number, number],
  activo: boolean,
  clave: unknown,
): [number, number] {
  const [tramo, setTramo] = useState<[number, number]>(inicial);
  useLayoutEffect(() => {
    if (!activo) return;
    let pedido = 0;
    const medir = () => {
      pedido = 0;
      const el = caja.current;
      if (!el) return;
      const arriba = -el.getBoundingClientRect().top;
      const desde = Math.max(0, Math.floor((arriba - margen) / fila) * fila);
      const hasta = Math.ceil((arriba + window.innerHeight + margen) / fila) * fila;
      setTramo((r) => (r[0] === desde && r[1] === hasta ? r : [desde, hasta]));
    };
    const pedir = () => {
      if (!pedido) pedido = requestAnimationFrame(medir);
    };
    medir();
    window.addEventListener("scroll", pedir, { passive: true });
    window.addEventListener("resize", pedir);
    return () => {
      window.removeEventListener("scroll", pedir);
      window.removeEventListener("resize", pedir);
      if (pedido) cancelAnimationFrame(pedido);
    };
  }, [caja, fila, margen, activo, clave]);
  return tramo;
}
