// The form of one goal: a new goal, or the changes to one (name, emoji, target, money taken out,
// deletion). The emergency fund takes a new name and emoji only: its target is always computed.
import React, { useState } from "react";
import { centimos } from "../../core/dinero";
import { retiroExcesivo, type CamposMeta } from "../../core/metas";
import { leerNumero, fmt } from "../../core/montos";
import { Aviso, BotonForm, CampoEtiquetado, campoDeForm, Etiquetado } from "../../ui/formulario";
import { useCambios } from "../../ui/useCambios";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { ENTRADA_MS } from "../../ui/estilos";

export const SIN_NOMBRE = "Ponle un nombre a la meta.";
export const META_ILEGIBLE = "Escribe la meta en dólares, por ejemplo 250.";
export const RETIRO_ILEGIBLE = "Escribe cuánto sacas en dólares, por ejemplo 20.";

const positivo = (t: string): number | null => {
  const n = leerNumero(t);
  return n !== null && n > 0 ? n : null;
};

export interface FormMetaProps {
  inicial?: CamposMeta & { saved: number };
  fondo?: boolean;
  guardar: (c: CamposMeta) => void;
  cancelar: () => void;
  retirar?: (v: number) => void;
  eliminar?: () => void;
}

export function FormMeta({ inicial, fondo = false, guardar, cancelar, retirar, eliminar }: FormMetaProps) {
  // `inicial` is the goal as it is now: it may change while the form is open (an undo), and the
  // fields the person did not touch follow it.
  const {
    valores,
    poner: cambiar,
    tocado,
  } = useCambios({
    name: inicial?.name ?? "",
    emoji: inicial?.emoji ?? "",
    target: inicial && !fondo ? String(inicial.target).replace(".", ",") : "",
  });
  const { name, emoji, target } = valores;
  const [retiro, setRetiro] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  const nombre = inicial?.name || "la meta";
  useCerrarConEsc(cancelar);

  const alGuardar = () => {
    const n = name.trim();
    if (n === "") return setAviso(SIN_NOMBRE);
    // An untouched target is the stored one as it is now, never read back from its text.
    const t = fondo || (inicial && !tocado("target") && positivo(target) !== null) ? inicial!.target : positivo(target);
    if (t === null) return setAviso(META_ILEGIBLE);
    guardar({ name: n, emoji: emoji.trim() || "\u{1F3AF}", target: t });
  };

  const alRetirar = () => {
    const v = positivo(retiro);
    if (v === null) return setAviso(RETIRO_ILEGIBLE);
    const hay = inicial?.saved ?? 0;
    if (centimos(v) > centimos(hay)) return setAviso(retiroExcesivo(`$${fmt(hay)}`));
    retirar?.(v);
    setRetiro("");
    setAviso(null);
  };

  const poner = (k: "name" | "emoji" | "target") => (v: string) => {
    setAviso(null);
    cambiar({ [k]: v });
  };

  return (
    <div style={{ marginTop: 12, animation: `fadeUp ${ENTRADA_MS}ms ease both` }}>
      <div style={{ display: "flex", gap: 8 }}>
        <div style={{ width: 84, flexShrink: 0 }}>
          <Etiquetado texto="Emoji">
            <input
              type="text"
              autoComplete="off"
              placeholder="🎯"
              value={emoji}
              onChange={(e) => poner("emoji")(e.target.value)}
              style={{ ...campoDeForm, textAlign: "center" }}
            />
          </Etiquetado>
        </div>
        <div style={{ flex: 1, minWidth: 0 }}>
          <CampoEtiquetado
            texto="Nombre de la meta"
            placeholder="Ej: Moto, estudios, viaje"
            valor={name}
            cambiar={poner("name")}
          />
        </div>
      </div>
      {fondo ? (
        <div style={{ fontSize: 12, color: "var(--text3)", margin: "0 0 10px" }}>
          ★ La meta del fondo la calcula KIVO: 3 meses de tus gastos.
        </div>
      ) : (
        <CampoEtiquetado
          texto="Meta en dólares"
          teclado="decimal"
          placeholder="Ej: 250"
          valor={target}
          cambiar={poner("target")}
        />
      )}
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8, marginBottom: retirar ? 12 : 0 }}>
        <BotonForm onClick={alGuardar} style={{ flex: 2, fontSize: 14 }}>
          {inicial ? "Guardar cambios" : "Crear meta"}
        </BotonForm>
        <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1, fontSize: 14 }}>
          Cancelar
        </BotonForm>
      </div>
      {retirar && (
        <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
          <div style={{ flex: 1, minWidth: 0 }}>
            <CampoEtiquetado
              texto={`Sacar dinero (hay $${fmt(inicial?.saved ?? 0)})`}
              teclado="decimal"
              placeholder="Monto en $"
              valor={retiro}
              cambiar={(v) => (setAviso(null), setRetiro(v))}
            />
          </div>
          <BotonForm
            variante="suave"
            onClick={alRetirar}
            aria-label={`Retirar de ${nombre}`}
            style={{ marginBottom: 10, fontSize: 14 }}
          >
            Retirar
          </BotonForm>
        </div>
      )}
      {eliminar && (
        <BotonForm
          variante="peligro"
          onClick={eliminar}
          aria-label={`Eliminar meta: ${nombre}`}
          style={{ width: "100%", fontSize: 14 }}
        >
          Eliminar meta
        </BotonForm>
      )}
    </div>
  );
}
