// The short message after each change of the user's data, with "Deshacer". It stays about eight
// seconds; while it shows, Ctrl+Z (outside a text field, where it undoes typing) does the same.
import React, { useEffect } from "react";
import { Boton } from "./primitives";
import { ENTRADA_MS } from "./estilos";

export const DESHACER_MS = 8000;
/** The height kept free for the message at the end of every screen (its own height, and a little). */
const ALTO_HUECO = 56;

export interface DeshacerProps {
  undo: { texto: string; n: number } | null;
  deshacer: () => void;
  olvidar: (n: number) => void;
  isDesktop: boolean;
}

function enCampoDeTexto(t: EventTarget | null): boolean {
  return t instanceof HTMLElement && (t.isContentEditable || t.tagName === "INPUT" || t.tagName === "TEXTAREA");
}

export function Deshacer({ undo, deshacer, olvidar, isDesktop }: DeshacerProps) {
  const n = undo?.n;
  useEffect(() => {
    if (n === undefined) return;
    const t = setTimeout(() => olvidar(n), DESHACER_MS);
    const tecla = (e: KeyboardEvent) => {
      if (
        (e.ctrlKey || e.metaKey) &&
        !e.shiftKey &&
        !e.altKey &&
        e.key.toLowerCase() === "z" &&
        !enCampoDeTexto(e.target)
      ) {
        e.preventDefault();
        deshacer();
      }
    };
    window.addEventListener("keydown", tecla);
    return () => {
      clearTimeout(t);
      window.removeEventListener("keydown", tecla);
    };
  }, [n, deshacer, olvidar]);

  return (
    // A slot of its own at the end of the content column, always there: at the end of a screen the
    // message shows in it and covers nothing, and it is centred on the content, not the window. Higher
    // up it keeps to the bottom of the view; only its button takes clicks, the rest lets them through.
    <div
      role="status"
      aria-live="polite"
      style={{
        position: "sticky",
        bottom: isDesktop ? 24 : 84,
        minHeight: ALTO_HUECO,
        marginTop: 12,
        display: "flex",
        alignItems: "flex-end",
        justifyContent: "center",
        pointerEvents: "none",
        zIndex: 20,
      }}
    >
      {undo && (
        // Not keyed by the change: a field left by a press on "Deshacer" hands its last typing on
        // between the press and the click, and the click must still find the same button.
        <div
          style={{
            pointerEvents: "none",
            display: "flex",
            alignItems: "center",
            gap: 14,
            maxWidth: "100%",
            boxSizing: "border-box",
            padding: "10px 12px 10px 16px",
            borderRadius: 14,
            background: "var(--surface2)",
            border: "1px solid var(--border)",
            boxShadow: "var(--sh2)",
            fontSize: 14,
            color: "var(--text)",
            animation: `fadeUp ${ENTRADA_MS}ms ease both`,
          }}
        >
          <span>{undo.texto}</span>
          <Boton
            onClick={deshacer}
            style={{
              pointerEvents: "auto",
              borderRadius: 10,
              padding: "7px 12px",
              fontSize: 14,
              fontWeight: 800,
              background: "var(--gold)",
              color: "#0B1018",
            }}
          >
            Deshacer
          </Boton>
        </div>
      )}
    </div>
  );
}
