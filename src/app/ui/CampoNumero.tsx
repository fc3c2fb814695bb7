// A field for a stored number (a budget, the rate) as people here type it: "36,5", "1.234,56", "2.200".
import React, { useRef, useState } from "react";
import { escribirNumero, leerNumero } from "../core/montos";
import { useUnaEdicion } from "./useUnaEdicion";

type Nativas = Omit<React.InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type" | "inputMode">;

export interface CampoNumeroProps extends Nativas {
  /** The stored number the field stands for. */
  valor: number;
  /** Whether a number read from the field may be stored (a budget not negative, a rate above 0). */
  acepta: (n: number) => boolean;
  /** What an emptied field stands for (a budget: 0); without it an empty field is refused. */
  vacio?: number;
  /** Stores a number read from the field and accepted; all the calls of one edit carry the same `edicion`. */
  alCambiar: (n: number, edicion: number) => void;
}

/**
 * While it has the focus the field keeps exactly what was typed ("12," stays "12,"). One edit (until
 * the field is left, Enter or a pause in the typing) stores its number once, when it reads as an
 * accepted number; any other text is refused and the stored number stays. Without the focus it
 * shows the stored number in the app's own format, so leaving the field shows what was stored.
 */
export function CampoNumero({
  valor,
  acepta,
  vacio,
  alCambiar,
  onFocus,
  onBlur,
  onKeyDown,
  style,
  ...nativas
}: CampoNumeroProps) {
  const [borrador, setBorrador] = useState<string | null>(null);
  const leer = (texto: string) => (texto.trim() === "" && vacio !== undefined ? vacio : leerNumero(texto));
  const leido = borrador === null ? null : leer(borrador);
  const rechazado = borrador !== null && borrador.trim() !== "" && (leido === null || !acepta(leido));
  // The latest props, for a hand-over that comes after a pause.
  const ahora = useRef({ valor, acepta, alCambiar, leer });
  ahora.current = { valor, acepta, alCambiar, leer };
  const edicion = useUnaEdicion((texto, e) => {
    const p = ahora.current;
    const n = p.leer(texto);
    if (n !== null && p.acepta(n) && n !== p.valor) p.alCambiar(n, e);
  });
  return (
    <input
      {...nativas}
      type="text"
      inputMode="decimal"
      autoComplete="off"
      aria-invalid={rechazado || undefined}
      value={borrador ?? escribirNumero(valor)}
      onFocus={(e) => {
        setBorrador(escribirNumero(valor));
        onFocus?.(e);
      }}
      onBlur={(e) => {
        edicion.terminar();
        setBorrador(null);
        onBlur?.(e);
      }}
      onKeyDown={(e) => {
        if (e.key === "Enter") edicion.terminar();
        onKeyDown?.(e);
      }}
      onChange={(e) => {
        setBorrador(e.target.value);
        edicion.tecleo(e.target.value);
      }}
      style={{ ...style, ...(rechazado ? { borderColor: "var(--red)" } : null) }}
    />
  );
}
