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

const OPCION: React.CSSProperties = { background: "var(--surface2)", color: "var(--text)" };

/**
 * A drop-down list in the theme's colours, `estilo` its field's look (`chica` for the smaller field
 * of the lists). The native look is dropped: WebKitGTK would paint the closed list with the light
 * system theme, leaving the theme's light text unreadable. The arrow is drawn instead.
 */
export function ListaDesplegable({
  etiqueta,
  valor,
  elegir,
  opciones,
  estilo,
  chica = false,
}: {
  etiqueta: string;
  valor: string;
  elegir: (v: string) => void;
  /** Value and text of each choice. */
  opciones: readonly (readonly [string, string])[];
  estilo: React.CSSProperties;
  chica?: boolean;
}) {
  return (
    <span style={{ display: "block", position: "relative" }}>
      <select
        aria-label={etiqueta}
        value={valor}
        onChange={(e) => elegir(e.target.value)}
        style={{ ...estilo, appearance: "none", WebkitAppearance: "none", paddingRight: chica ? 30 : 36 }}
      >
        {opciones.map(([v, t]) => (
          <option key={v} value={v} style={OPCION}>
            {t}
          </option>
        ))}
      </select>
      <span
        aria-hidden="true"
        style={{
          position: "absolute",
          right: chica ? 11 : 14,
          top: 0,
          // Level with the field, above the space it leaves below itself.
          bottom: estilo.marginBottom ?? 0,
          display: "flex",
          alignItems: "center",
          fontSize: chica ? 11 : 12,
          color: "var(--text3)",
          pointerEvents: "none",
        }}
      >
        ▼
      </span>
    </span>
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
