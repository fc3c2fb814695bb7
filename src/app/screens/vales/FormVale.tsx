// The form of one IOU: a new one, or the changes to one (who, direction, amount, currency, note,
// date), a partial payment, and its deletion.
import React, { useState } from "react";
import type { Vale } from "../../core/catalog";
import { momentoDe, textoFecha } from "../../core/fechas";
import { centimos, num } from "../../core/dinero";
import { fmt, leerNumero } from "../../core/montos";
import type { CamposVale } from "../../core/vales";
import { Aviso, BotonForm, CampoEtiquetado, Opciones } from "../../ui/formulario";
import { useCambios } from "../../ui/useCambios";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { ENTRADA_MS } from "../../ui/estilos";

export const SIN_PERSONA = "Escribe el nombre de la persona.";
export const MONTO_ILEGIBLE = "Escribe el monto, por ejemplo 25 o 1.500,00.";
export const ABONO_ILEGIBLE = "Escribe cuánto te pagaron o pagaste, por ejemplo 10.";
export const abonoExcesivo = (falta: string) => `El abono pasa de lo que falta (${falta}).`;

const positivo = (t: string): number | null => {
  const n = leerNumero(t);
  return n !== null && n > 0 ? n : null;
};

export interface FormValeProps {
  original?: Vale;
  guardar: (c: CamposVale) => void;
  cancelar: () => void;
  abonar?: (v: number) => void;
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
  const [aviso, setAviso] = useState<string | null>(null);
  const simbolo = o?.cur === "USD" ? "$" : "Bs ";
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
    if (v === null) return setAviso(ABONO_ILEGIBLE);
    // In céntimos: an IOU of 45.35000000000001 is settled by typing the 45,35 shown.
    if (o && centimos(v) > centimos(num(o.monto))) return setAviso(abonoExcesivo(simbolo + fmt(num(o.monto))));
    abonar?.(v);
    setAbono("");
    setAviso(null);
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
      {abonar && o && (
        <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
          <div style={{ flex: 1, minWidth: 0 }}>
            <CampoEtiquetado
              texto={`Abono (falta ${simbolo}${fmt(num(o.monto))})`}
              teclado="decimal"
              placeholder="Lo que se pagó"
              valor={abono}
              cambiar={(v) => (setAviso(null), setAbono(v))}
            />
          </div>
          <BotonForm variante="suave" onClick={alAbonar} style={{ marginBottom: 10, fontSize: 14 }}>
            Registrar abono
          </BotonForm>
        </div>
      )}
      {eliminar && (
        <BotonForm variante="peligro" onClick={eliminar} style={{ width: "100%", fontSize: 14 }}>
          Eliminar vale
        </BotonForm>
      )}
    </div>
  );
}
