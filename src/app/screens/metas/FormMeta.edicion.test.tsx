// The goal form over a goal that changes while it is open (edicionEnVivo.tsx).
import React from "react";
import type { Meta } from "../../core/catalog";
import { escribir, probarEdicionEnVivo, pulsar } from "../edicionEnVivo";
import { Metas } from "./Metas";

const meta = (extra: Partial<Meta> = {}): Meta => ({
  id: 2,
  name: "Moto",
  emoji: "🏍️",
  target: 500,
  saved: 80,
  ...extra,
});

probarEdicionEnVivo([
  [
    "a goal after an undo of its last edit",
    {
      pantalla: (m, editMeta) => (
        <Metas metas={[m]} abonar={() => {}} gastoMesUSD={0} retirar={() => {}} editMeta={editMeta} />
      ),
      antes: meta({ name: "Moto nueva", target: 650 }),
      abrir: () => pulsar("editar o sacar dinero: Moto nueva"),
      tocar: () => escribir("Emoji", "🛵"),
      despues: meta(),
      muestra: ["Meta en dólares", "500"],
      guardar: "Guardar cambios",
      esperado: [2, { name: "Moto", emoji: "🛵", target: 500 }],
    },
  ],
]);
