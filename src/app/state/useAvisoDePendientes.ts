// The desktop notification at start: once per start, when something is due today or overdue and the
// person has not turned it off in Ajustes. Its click brings the dashboard with the due list.
import { useEffect, useRef } from "react";
import { hayVencidos, type Pendiente } from "../core/programados";
import { alVerPendientes, notificar } from "../platform/host";
import { textoAviso } from "../screens/inicio/PorPagar";

// Per start of the page: a screen mounted again never asks twice.
let pedido = false;

export function useAvisoDePendientes(l: Pendiente[], hoy: string, activo: boolean, abrir: () => void): void {
  const abrirActual = useRef(abrir);
  abrirActual.current = abrir;
  useEffect(() => {
    alVerPendientes(() => abrirActual.current());
    return () => alVerPendientes(null);
  }, []);
  useEffect(() => {
    if (pedido || !activo) return;
    pedido = true;
    if (!hayVencidos(l, hoy)) return;
    const { title, body } = textoAviso(l, hoy);
    void notificar(title, body);
    // Only the start's list: later changes never notify again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}

/** For tests: a fresh start of the page. */
export function olvidarAvisoDeInicio(): void {
  pedido = false;
}
