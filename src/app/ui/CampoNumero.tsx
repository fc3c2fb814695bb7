// A field for a stored number (a budget, the rate) as people here type it: "36,5", "1.234,56", "2.200".
import React, { useState } from "react";
import { escribirNumero, leerNumero } from "../core/numero";

type Nativas = Omit<React.InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type" | "inputMode">;

export interface CampoNumeroProps extends Nativas {
  /** The stored number the field stands for. */
  valor: number;
  /** Whether a number read from the field may be stored (a budget not negative, a rate above 0). */
  acepta: (n: number) => boolean;
  /** Stores a number read from the field and accepted. */
  alCambiar: (n: number) => void;
}

/**
 * While it has the focus the field keeps exactly what was typed ("12," stays "12,"), and every text
 * that reads as an accepted number is stored at once; any other text is refused and the stored
 * number stays. Without the focus it shows the stored number in the app's own format, so leaving the
 * field shows what was stored.
 */
export function CampoNumero({ valor, acepta, alCambiar, onFocus, onBlur, style, ...nativas }: CampoNumeroProps) {
  const [borrador, setBorrador] = useState<string | null>(null);
  const leido = borrador === null ? null : leerNumero(borrador);
  const rechazado = borrador !== null && borrador.trim() !== "" && (leido === null || !acepta(leido));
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
        setBorrador(null);
        onBlur?.(e);
      }}
      onChange={(e) => {
        const texto = e.target.value;
        setBorrador(texto);
        const n = leerNumero(texto);
        if (n !== null && acepta(n) && n !== valor) alCambiar(n);
      }}
      style={{ ...style, ...(rechazado ? { borderColor: "var(--red)" } : null) }}
    />
  );
}
