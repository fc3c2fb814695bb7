// Pieces of the entry forms: fields, buttons and the message of a refused entry.
import React from "react";
import { campo } from "./estilos";
import { Boton } from "./primitives";

/** A field of an entry form: the shared field, spaced from the row below. */
export const campoDeForm: React.CSSProperties = { ...campo, marginBottom: 10 };

type Variante = "oro" | "menta" | "suave" | "peligro" | "enlace";

// The shared button looks, at the size of these forms' rows.
const FILA: React.CSSProperties = { padding: 12, borderRadius: 12, fontSize: 15 };
const VARIANTES: Record<Variante, [React.ComponentProps<typeof Boton>["variante"], React.CSSProperties]> = {
  oro: ["guardar", FILA],
  menta: ["primario", {}],
  suave: ["suave", { ...FILA, color: "var(--text2)", fontWeight: 700 }],
  peligro: ["contorno", FILA],
  enlace: ["enlace", {}],
};

type BotonProps = Omit<React.ComponentProps<typeof Boton>, "variante" | "color"> & { variante?: Variante };

export function BotonForm({ variante = "oro", style, ...rest }: BotonProps) {
  const [v, tam] = VARIANTES[variante];
  return <Boton variante={v} color="var(--red)" style={{ ...tam, ...style }} {...rest} />;
}

/** The reason an entry was refused, read out by screen readers as it appears. */
export function Aviso({ children }: { children: React.ReactNode }) {
  return (
    <div role="alert" style={{ fontSize: 13, color: "var(--red)", fontWeight: 600, margin: "0 0 10px" }}>
      {children}
    </div>
  );
}

/** A field with its visible label above it. */
export function Etiquetado({ texto, children }: { texto: string; children: React.ReactElement }) {
  return (
    <label style={{ display: "block" }}>
      <span style={{ display: "block", fontSize: 12, color: "var(--text3)", fontWeight: 600, marginBottom: 4 }}>
        {texto}
      </span>
      {children}
    </label>
  );
}

/** A one-line text field under its label; `teclado` picks the on-screen keypad. */
export function CampoEtiquetado({
  texto,
  valor,
  cambiar,
  placeholder,
  teclado,
}: {
  texto: string;
  valor: string;
  cambiar: (v: string) => void;
  placeholder: string;
  teclado?: "decimal" | "numeric";
}) {
  return (
    <Etiquetado texto={texto}>
      <input
        type="text"
        inputMode={teclado}
        autoComplete="off"
        placeholder={placeholder}
        value={valor}
        onChange={(e) => cambiar(e.target.value)}
        style={campoDeForm}
      />
    </Etiquetado>
  );
}

/** Two or three choices shown as a row of buttons, the chosen one filled. */
export function Opciones<T extends string>({
  valor,
  opciones,
  elegir,
  colores,
}: {
  valor: T;
  opciones: [T, string][];
  elegir: (v: T) => void;
  colores?: Partial<Record<T, string>>;
}) {
  return (
    <div style={{ display: "flex", gap: 8, marginBottom: 12 }}>
      {opciones.map(([v, texto]) => {
        const elegido = v === valor;
        return (
          <Boton
            key={v}
            variante="segmento"
            elegido={elegido}
            color={colores?.[v] ?? "var(--gold)"}
            onClick={() => elegir(v)}
          >
            {texto}
          </Boton>
        );
      })}
    </div>
  );
}
