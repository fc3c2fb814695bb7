// The IOU form over an IOU that changes while it is open (edicionEnVivo.tsx).
import React from "react";
import type { Vale } from "../../core/catalog";
import { HOY, escribir, probarEdicionEnVivo, pulsar } from "../edicionEnVivo";
import { Vales } from "./Vales";

const vale = (extra: Partial<Vale> = {}): Vale => ({
  id: 1,
  tipo: "me_deben",
  persona: "Luis",
  monto: 25,
  cur: "USD",
  nota: "almuerzo",
  dias: 0,
  ts: HOY,
  ...extra,
});

probarEdicionEnVivo([
  [
    "an IOU after a part payment",
    {
      pantalla: (v, editVale) => (
        <Vales tasa={92.47} vales={[v]} saldar={() => {}} editVale={editVale} abonarVale={() => {}} />
      ),
      antes: vale(),
      abrir: () => pulsar("editar o abonar: Luis"),
      tocar: () => escribir("Nota", "repuesto"),
      despues: vale({ monto: 17.5 }),
      muestra: ["Monto", "17,5"],
      guardar: "Guardar cambios",
      esperado: [1, { tipo: "me_deben", persona: "Luis", monto: 17.5, cur: "USD", nota: "repuesto", ts: HOY }],
    },
  ],
]);
