// The keyboard shortcuts of the whole window, and the list of them that "?" or F1 opens.
import React, { useEffect, useRef, useState } from "react";
import { LISTA_ATAJOS, atajo, type Atajo } from "../core/atajos";
import { escDeUnaLista } from "./cerrarConEsc";
import { Boton, Card } from "./primitives";

/** True when the focus is where one types text (a key like "?" belongs to the field there). */
function enCampo(t: EventTarget | null): boolean {
  if (!(t instanceof HTMLElement)) return false;
  if (t.isContentEditable || t.tagName === "TEXTAREA" || t.tagName === "SELECT") return true;
  if (t.tagName !== "INPUT") return false;
  const tipo = (t as HTMLInputElement).type;
  return !["checkbox", "radio", "button", "submit", "reset", "range", "color", "file"].includes(tipo);
}

export interface AtajosProps {
  /** Everything but the list itself, which this component opens and closes. */
  hacer: (a: Exclude<Atajo, { t: "ayuda" }>) => void;
}

export function Atajos({ hacer }: AtajosProps) {
  const [ayuda, setAyuda] = useState(false);
  const hacerRef = useRef(hacer);
  hacerRef.current = hacer;
  const ayudaRef = useRef(ayuda);
  ayudaRef.current = ayuda;

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented) return;
      const a = atajo(e, enCampo(e.target));
      if (!a) return;
      if (a.t === "ayuda") {
        e.preventDefault();
        setAyuda(true);
        return;
      }
      if (a.t === "cerrar") {
        // The list first, and then nothing else; Esc in an open list of options is the list's own.
        // The forms of the other screens close themselves on the Esc left to them (cerrarConEsc).
        if (ayudaRef.current) {
          e.preventDefault();
          setAyuda(false);
        } else if (!escDeUnaLista(e.target)) {
          hacerRef.current(a);
        }
        return;
      }
      e.preventDefault();
      hacerRef.current(a);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  useEffect(() => {
    if (ayuda) document.getElementById("atajos-cerrar")?.focus();
  }, [ayuda]);

  if (!ayuda) return null;
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby="atajos-titulo"
      style={{
        position: "fixed",
        inset: 0,
        background: "rgba(0,0,0,.45)",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        zIndex: 50,
        padding: 16,
      }}
      onClick={(e) => e.target === e.currentTarget && setAyuda(false)}
    >
      <Card style={{ maxWidth: 440, width: "100%" }}>
        <h2 id="atajos-titulo" style={{ fontSize: 16, margin: "0 0 10px" }}>
          Atajos de teclado
        </h2>
        <dl style={{ margin: 0, display: "grid", gridTemplateColumns: "auto 1fr", gap: "6px 14px", fontSize: 13 }}>
          {LISTA_ATAJOS.map(([k, d]) => (
            <React.Fragment key={k}>
              <dt style={{ fontWeight: 700, whiteSpace: "nowrap" }}>{k}</dt>
              <dd style={{ margin: 0, color: "var(--text2)" }}>{d}</dd>
            </React.Fragment>
          ))}
        </dl>
        <Boton id="atajos-cerrar" variante="contorno" onClick={() => setAyuda(false)} style={{ marginTop: 14 }}>
          Cerrar
        </Boton>
      </Card>
    </div>
  );
}
