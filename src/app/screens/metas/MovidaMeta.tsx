// Any amount put into a goal or taken out of it, from or to one of the dollar accounts or none, and
// the goal's history of deposits and withdrawals.
import React, { useState } from "react";
import type { Meta } from "../../core/catalog";
import { cuentaDe } from "../../core/catalogo";
import { centimos, num } from "../../core/dinero";
import { textoFecha } from "../../core/fechas";
import { historialDe, retiroExcesivo } from "../../core/metas";
import { fmt, leerNumero } from "../../core/montos";
import { useCatalogo } from "../../ui/catalogo";
import { CuentaOpcional } from "../../ui/CuentaOpcional";
import { Aviso, BotonForm, CampoEtiquetado } from "../../ui/formulario";
import { ENTRADA_MS } from "../../ui/estilos";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";

export const MONTO_META_ILEGIBLE = "Escribe el monto en dólares, por ejemplo 15 o 7,50.";

export interface MovidaMetaProps {
  meta: Meta;
  abonar: (v: number, cuenta: string | null) => void;
  retirar?: (v: number, cuenta: string | null) => void;
  cerrar: () => void;
}

export function MovidaMeta({ meta, abonar, retirar, cerrar }: MovidaMetaProps) {
  const [monto, setMonto] = useState("");
  const [cuenta, setCuenta] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  const cat = useCatalogo();
  const name = typeof meta.name === "string" ? meta.name : "la meta";
  const saved = num(meta.saved);
  useCerrarConEsc(cerrar);

  const hacer = (sentido: "entra" | "sale") => {
    const v = leerNumero(monto);
    if (v === null || !Number.isFinite(v) || v <= 0 || centimos(v) === 0) return setAviso(MONTO_META_ILEGIBLE);
    const k = cuenta === "" ? null : cuenta;
    if (sentido === "sale") {
      // In céntimos: $80,00 saved as 79.99999999 still lets the $80,00 shown come out.
      if (centimos(v) > centimos(saved)) return setAviso(retiroExcesivo(`$${fmt(saved)}`));
      retirar?.(v, k);
    } else abonar(v, k);
    setMonto("");
    setAviso(null);
  };

  const historial = historialDe(meta);
  return (
    <div style={{ marginTop: 12, animation: `fadeUp ${ENTRADA_MS}ms ease both` }}>
      <CampoEtiquetado
        texto={`Monto en $ (hay $${fmt(saved)})`}
        teclado="decimal"
        placeholder="Ej: 15"
        valor={monto}
        cambiar={(v) => (setAviso(null), setMonto(v))}
      />
      <CuentaOpcional
        etiqueta="Cuenta de donde sale o a donde vuelve"
        cur="USD"
        valor={cuenta}
        elegir={(k) => (setAviso(null), setCuenta(k))}
        ninguna="Sin mover dinero de mis cuentas"
      />
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={() => hacer("entra")} aria-label={`Depositar en ${name}`} style={{ flex: 1, fontSize: 14 }}>
          Depositar
        </BotonForm>
        {retirar && (
          <BotonForm
            variante="suave"
            onClick={() => hacer("sale")}
            aria-label={`Retirar de ${name}`}
            style={{ flex: 1, fontSize: 14 }}
          >
            Retirar
          </BotonForm>
        )}
        <BotonForm variante="suave" onClick={cerrar} style={{ flex: 1, fontSize: 14 }}>
          Cerrar
        </BotonForm>
      </div>
      {historial.length > 0 && (
        <>
          <h2 style={{ fontSize: 12, fontWeight: 700, margin: "12px 0 6px", color: "var(--text3)" }}>Historial</h2>
          <ul aria-label={`Historial de ${name}`} style={{ listStyle: "none", margin: 0, padding: 0, fontSize: 13 }}>
            {historial
              .map((h, i) => {
                const c = h.cuenta ? (cuentaDe(cat, h.cuenta)?.name ?? String(h.cuenta)) : "";
                return (
                  <li
                    key={i}
                    style={{ display: "flex", gap: 8, padding: "3px 0", borderBottom: "1px solid var(--border)" }}
                  >
                    <span style={{ flex: 1, minWidth: 0, color: "var(--text3)" }}>
                      {typeof h.ts === "number" ? textoFecha(new Date(h.ts)) : String(h.fecha ?? "")}
                      {c && ` · ${h.monto > 0 ? "de" : "a"} ${c}`}
                    </span>
                    <span style={{ fontWeight: 700, color: h.monto > 0 ? "var(--green)" : "var(--text2)" }}>
                      {h.monto > 0 ? "\uFF0B" : "\u2212"}${fmt(Math.abs(h.monto))}
                    </span>
                  </li>
                );
              })
              .reverse()}
          </ul>
        </>
      )}
    </div>
  );
}
