// The form of one IOU: a new one, or the changes to one (who, direction, amount, currency, note,
// date), its payments (each may move the money into or out of an account), and its deletion.
import React, { useState } from "react";
import type { Vale } from "../../core/catalog";
import { cuentaDe } from "../../core/catalogo";
import { momentoDe, textoFecha } from "../../core/fechas";
import { centimos, num } from "../../core/dinero";
import { leerNumero } from "../../core/montos";
import { abonoExcesivo, faltaDe, montoVale, pagadoDe, pagosDe, type CamposVale } from "../../core/vales";
import { useCatalogo } from "../../ui/catalogo";
import { CuentaOpcional } from "../../ui/CuentaOpcional";
import { Aviso, BotonForm, CampoEtiquetado, Opciones } from "../../ui/formulario";
import { useCambios } from "../../ui/useCambios";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { ENTRADA_MS } from "../../ui/estilos";

export const SIN_PERSONA = "Escribe el nombre de la persona.";
export const MONTO_ILEGIBLE = "Escribe el monto, por ejemplo 25 o 1.500,00.";
export const ABONO_ILEGIBLE = "Escribe cuánto te pagaron o pagaste, por ejemplo 10.";
export { abonoExcesivo };
/** "El monto no puede ser menor que lo ya abonado ($25,00).": the amount lent never drops below what was paid. */
/** Its payments were made in its currency (and may have moved an account's money in it). */
export const MONEDA_CON_ABONOS = "Este vale ya tiene abonos: su moneda no cambia.";
export const montoBajoAbonado = (pagado: string) => `El monto no puede ser menor que lo ya abonado (${pagado}).`;

const positivo = (t: string): number | null => {
  const n = leerNumero(t);
  return n !== null && n > 0 ? n : null;
};

export interface FormValeProps {
  original?: Vale;
  guardar: (c: CamposVale) => void;
  cancelar: () => void;
  /** A payment of `v`, into or out of the account `cuenta` (null moves no money). */
  abonar?: (v: number, cuenta: string | null) => void;
  eliminar?: () => void;
}

/** The fields of the form for an IOU as it is stored now (for a new one, a blank IOU of today). */
function camposDe(o: Vale | undefined) {
  return {
    tipo: (o?.tipo === "debo" ? "debo" : "me_deben") as CamposVale["tipo"],
    persona: typeof o?.persona === "string" ? o.persona : "",
    monto: o && typeof o.monto === "number" ? String(o.monto).replace(".", ",") : "",
    cur: (o?.cur === "BS" ? "BS" : "USD") as CamposVale["cur"],
    nota: typeof o?.nota === "string" ? o.nota : "",
    // An IOU stored without a date shows none; left empty it keeps its stored age.
    fecha: o ? (typeof o.ts === "number" ? textoFecha(new Date(o.ts)) : "") : textoFecha(new Date()),
  };
}

export function FormVale({ original, guardar, cancelar, abonar, eliminar }: FormValeProps) {
  const o = original;
  // The IOU may change while the form is open (a payment, an undo): untouched fields follow it.
  const { valores, poner: cambiar, tocado } = useCambios(camposDe(o));
  const { tipo, persona, monto, cur, nota, fecha } = valores;
  const [abono, setAbono] = useState("");
  const [cuentaAbono, setCuentaAbono] = useState("");
  // Said beside the payment's own field, not above the form's buttons.
  const [avisoAbono, setAvisoAbono] = useState<string | null>(null);
  const cat = useCatalogo();
  const [aviso, setAviso] = useState<string | null>(null);
  useCerrarConEsc(cancelar);

  const poner =
    (k: "persona" | "monto" | "nota" | "fecha") =>
    (v: string): void => {
      setAviso(null);
      cambiar({ [k]: v });
    };

  const alGuardar = () => {
    const p = persona.trim();
    if (p === "") return setAviso(SIN_PERSONA);
    // An untouched amount is the stored one as it is now, never read back from its text.
    const m = o && !tocado("monto") && positivo(monto) !== null ? num(o.monto) : positivo(monto);
    if (m === null) return setAviso(MONTO_ILEGIBLE);
    if (o && pagosDe(o).length > 0 && cur !== (o.cur === "BS" ? "BS" : "USD")) return setAviso(MONEDA_CON_ABONOS);
    const pagado = o ? pagadoDe(o) : 0;
    if (o && centimos(m) < centimos(pagado)) return setAviso(montoBajoAbonado(montoVale({ cur }, pagado)));
    let ts: number | null = null;
    if (o && !tocado("fecha")) ts = typeof o.ts === "number" ? o.ts : null;
    else {
      const mo = momentoDe(fecha);
      if ("error" in mo) return setAviso(mo.error);
      ts = mo.ts;
    }
    guardar({ tipo, persona: p, monto: m, cur, nota: nota.trim(), ts });
  };

  const alAbonar = () => {
    const v = positivo(abono);
    if (v === null) return setAvisoAbono(ABONO_ILEGIBLE);
    // In céntimos: an IOU of 45.35000000000001 is settled by typing the 45,35 shown.
    if (o && centimos(v) > centimos(faltaDe(o))) return setAvisoAbono(abonoExcesivo(montoVale(o, faltaDe(o))));
    abonar?.(v, cuentaAbono === "" ? null : cuentaAbono);
    setAbono("");
    setAvisoAbono(null);
  };

  return (
    <div style={{ marginTop: 12, animation: `fadeUp ${ENTRADA_MS}ms ease both` }}>
      <Opciones
        valor={tipo}
        opciones={[
          ["me_deben", "🤝 Me deben"],
          ["debo", "🙏 Yo debo"],
        ]}
        elegir={(v) => (setAviso(null), cambiar({ tipo: v }))}
        colores={{ me_deben: "var(--green)", debo: "var(--orange)" }}
      />
      <CampoEtiquetado texto="Persona" placeholder="Ej: Luis del trabajo" valor={persona} cambiar={poner("persona")} />
      <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <CampoEtiquetado
            texto="Monto"
            teclado="decimal"
            placeholder={cur === "USD" ? "Monto en $" : "Monto en Bs"}
            valor={monto}
            cambiar={poner("monto")}
          />
        </div>
        <div role="group" aria-label="Moneda" style={{ width: 130, flexShrink: 0, marginBottom: -2 }}>
          <Opciones
            valor={cur}
            opciones={[
              ["USD", "$"],
              ["BS", "Bs"],
            ]}
            elegir={(v) => (setAviso(null), cambiar({ cur: v }))}
          />
        </div>
      </div>
      <CampoEtiquetado texto="Nota" placeholder="Ej: le presté para el repuesto" valor={nota} cambiar={poner("nota")} />
      <CampoEtiquetado
        texto="Fecha (día/mes/año)"
        teclado="numeric"
        placeholder={o ? "Sin fecha" : "dd/mm/aaaa"}
        valor={fecha}
        cambiar={poner("fecha")}
      />
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8, marginBottom: abonar || eliminar ? 12 : 0 }}>
        <BotonForm onClick={alGuardar} style={{ flex: 2, fontSize: 14 }}>
          {o ? "Guardar cambios" : "Anotar vale"}
        </BotonForm>
        <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1, fontSize: 14 }}>
          Cancelar
        </BotonForm>
      </div>
      {o && pagosDe(o).length > 0 && (
        <div style={{ marginBottom: 12 }}>
          <h3 style={{ fontSize: 12, fontWeight: 700, margin: "0 0 6px", color: "var(--text3)" }}>
            Abonos (prestado {montoVale(o, num(o.monto))})
          </h3>
          <ul aria-label="Abonos" style={{ listStyle: "none", margin: 0, padding: 0, fontSize: 13 }}>
            {pagosDe(o).map((p, i) => {
              const cuenta = cuentaDe(cat, p.cuenta);
              const donde = p.cuenta ? (o.tipo === "me_deben" ? "a " : "de ") + (cuenta?.name ?? String(p.cuenta)) : "";
              return (
                <li
                  key={i}
                  style={{ display: "flex", gap: 8, padding: "3px 0", borderBottom: "1px solid var(--border)" }}
                >
                  <span style={{ flex: 1, minWidth: 0, color: "var(--text3)" }}>
                    {typeof p.ts === "number" ? textoFecha(new Date(p.ts)) : String(p.fecha ?? "")}
                    {donde && ` · ${donde}`}
                  </span>
                  <span style={{ fontWeight: 700 }}>{montoVale(o, p.monto)}</span>
                </li>
              );
            })}
          </ul>
        </div>
      )}
      {abonar && o && (
        <>
          <CuentaOpcional
            etiqueta={o.tipo === "me_deben" ? "Cuenta donde entra el abono" : "Cuenta de donde sale el abono"}
            cur={o.cur === "BS" ? "BS" : "USD"}
            valor={cuentaAbono}
            elegir={(k) => (setAvisoAbono(null), setCuentaAbono(k))}
            ninguna="Sin mover dinero de mis cuentas"
          />
          <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
            <div style={{ flex: 1, minWidth: 0 }}>
              <CampoEtiquetado
                texto={`Abono (falta ${montoVale(o, faltaDe(o))})`}
                teclado="decimal"
                placeholder="Lo que se pagó"
                valor={abono}
                cambiar={(v) => (setAvisoAbono(null), setAbono(v))}
              />
            </div>
            <BotonForm variante="suave" onClick={alAbonar} style={{ marginBottom: 10, fontSize: 14 }}>
              Registrar abono
            </BotonForm>
          </div>
          {avisoAbono && <Aviso>{avisoAbono}</Aviso>}
        </>
      )}
      {eliminar && (
        <BotonForm variante="peligro" onClick={eliminar} style={{ width: "100%", fontSize: 14 }}>
          Eliminar vale
        </BotonForm>
      )}
    </div>
  );
}
