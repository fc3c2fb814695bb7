// A drop-down of the household's visible accounts in one currency, with a first choice that names
// no account: for money that may or may not move a balance (an IOU's payment, a goal's deposit).
import React from "react";
import { cuentasVisibles } from "../core/catalogo";
import type { Moneda } from "../core/catalog";
import { useCatalogo } from "./catalogo";
import { campoDeForm, ListaDesplegable } from "./formulario";

export function CuentaOpcional({
  etiqueta,
  cur,
  valor,
  elegir,
  ninguna,
}: {
  etiqueta: string;
  cur: Moneda;
  /** An account key, or "" for none. */
  valor: string;
  elegir: (key: string) => void;
  /** The text of the first choice, which moves no balance. */
  ninguna: string;
}) {
  const cat = useCatalogo();
  const opciones: [string, string][] = [
    ["", ninguna],
    ...cuentasVisibles(cat)
      .filter((c) => c.cur === cur)
      .map((c): [string, string] => [c.key, `${c.icon} ${c.name}`]),
  ];
  // An account hidden or gone since it was chosen is no choice any more.
  const v = opciones.some(([k]) => k === valor) ? valor : "";
  return (
    <div>
      {/* The list's own name is its aria-label; this line shows it to the eye. */}
      <span
        aria-hidden="true"
        style={{ display: "block", fontSize: 12, color: "var(--text3)", fontWeight: 600, marginBottom: 4 }}
      >
        {etiqueta}
      </span>
      <ListaDesplegable etiqueta={etiqueta} valor={v} elegir={elegir} opciones={opciones} estilo={campoDeForm} />
    </div>
  );
}
