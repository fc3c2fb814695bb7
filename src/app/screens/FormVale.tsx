// The form of one IOU: a new one, or the changes to one (who, direction, amount, currency, note,
// date), a partial payment, and its deletion.
import React, { useState } from "react";
import type { Vale } from "../core/catalog";
import { momentoDe, textoFecha } from "../core/fechas";
import { fmt, num } from "../core/format";
import { leerNumero } from "../core/numero";
import type { CamposVale } from "../core/vales";
import { Aviso, BotonForm, CampoEtiquetado, Opciones } from "../ui/formulario";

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

export function FormVale({ original, guardar, cancelar, abonar, eliminar }: FormValeProps) {
  const o = original;
  const [tipo, setTipo] = useState<CamposVale["tipo"]>(o?.tipo === "debo" ? "debo" : "me_deben");
  const [persona, setPersona] = useState(typeof o?.persona === "string" ? o.persona : "");
  const [monto, setMonto] = useState(o && typeof o.monto === "number" ? String(o.monto).replace(".", ",") : "");
  const [cur, setCur] = useState<CamposVale["cur"]>(o?.cur === "BS" ? "BS" : "USD");
  const [nota, setNota] = useState(typeof o?.nota === "string" ? o.nota : "");
  // An IOU stored without a date shows none; left empty it keeps its stored age.
  const fechaInicial = o ? (typeof o.ts === "number" ? textoFecha(new Date(o.ts)) : "") : textoFecha(new Date());
  const [fecha, setFecha] = useState(fechaInicial);
  const [abono, setAbono] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  const simbolo = o?.cur === "USD" ? "$" : "Bs ";

  const poner = (f: (v: string) => void) => (v: string) => {
    setAviso(null);
    f(v);
  };

  const alGuardar = () => {
    const p = persona.trim();
    if (p === "") return setAviso(SIN_PERSONA);
    const m = positivo(monto);
    if (m === null) return setAviso(MONTO_ILEGIBLE);
    let ts: number | null = null;
    if (fecha === fechaInicial && o) ts = typeof o.ts === "number" ? o.ts : null;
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
    if (o && v > num(o.monto)) return setAviso(abonoExcesivo(simbolo + fmt(num(o.monto))));
    abonar?.(v);
    setAbono("");
    setAviso(null);
  };

  return (
    <div style={{ marginTop: 12, animation: "fadeUp .3s ease both" }}>
      <Opciones
        valor={tipo}
        opciones={[
          ["me_deben", "🤝 Me deben"],
          ["debo", "🙏 Yo debo"],
        ]}
        elegir={(v) => (setAviso(null), setTipo(v))}
        colores={{ me_deben: "var(--green)", debo: "var(--orange)" }}
      />
      <CampoEtiquetado texto="Persona" placeholder="Ej: Luis del trabajo" valor={persona} cambiar={poner(setPersona)} />
      <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <CampoEtiquetado
            texto="Monto"
            teclado="decimal"
            placeholder={cur === "USD" ? "Monto en $" : "Monto en Bs"}
            valor={monto}
            cambiar={poner(setMonto)}
          />
        </div>
        <div role="group" aria-label="Moneda" style={{ width: 130, flexShrink: 0, marginBottom: -2 }}>
          <Opciones
            valor={cur}
            opciones={[
              ["USD", "$"],
              ["BS", "Bs"],
            ]}
            elegir={(v) => (setAviso(null), setCur(v))}
          />
        </div>
      </div>
      <CampoEtiquetado
        texto="Nota"
        placeholder="Ej: le presté para el repuesto"
        valor={nota}
        cambiar={poner(setNota)}
      />
      <CampoEtiquetado
        texto="Fecha (día/mes/año)"
        teclado="numeric"
        placeholder={o ? "Sin fecha" : "dd/mm/aaaa"}
        valor={fecha}
        cambiar={poner(setFecha)}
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
              cambiar={poner(setAbono)}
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
