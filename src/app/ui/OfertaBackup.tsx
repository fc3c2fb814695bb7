// What a start that shows the example data says when the backups folder holds copies of the person's
// data (a new profile, a database set aside as damaged): the newest copy, and the offer to restore it.
import React, { useState } from "react";
import { fechaDeBackup } from "../core/backupFormat";
import { fmt } from "../core/montos";
import { Boton } from "./primitives";

export interface Oferta {
  /** The newest backup ("" when there is none to offer). */
  name: string;
  /** How many movements it holds; null when its summary could not be read. */
  movimientos: number | null;
  /** The damaged database file set aside at this start ("" when none). */
  apartado: string;
}

/** "Encontramos copias de tus datos: la más reciente es del 02/01/2027 09:30, con 1.204 movimientos. ¿Restaurarla?" */
export function textoOferta(o: Oferta): string {
  const danado = o.apartado ? `Tus datos guardados estaban dañados: se apartaron sin tocarlos (${o.apartado}). ` : "";
  if (o.name === "") return danado + "No hay copias de seguridad para restaurar: lo que ves son datos de ejemplo.";
  const n = o.movimientos;
  // A count with the thousands marked, as every amount: "1.204".
  const con =
    n === null ? "" : `, con ${fmt(Math.round(n)).replace(/,00$/, "")} ${n === 1 ? "movimiento" : "movimientos"}`;
  return `${danado}Encontramos copias de tus datos: la más reciente es del ${fechaDeBackup(o.name)}${con}. ¿Restaurarla?`;
}

export interface OfertaBackupProps {
  oferta: Oferta;
  /** Restores the offered backup; resolves with the reason when it could not ("" when done). */
  restaurar: () => Promise<string>;
  descartar: () => void;
}

export function OfertaBackup({ oferta, restaurar, descartar }: OfertaBackupProps) {
  const [ocupado, setOcupado] = useState(false);
  const [error, setError] = useState("");
  const alRestaurar = async () => {
    if (ocupado) return;
    setOcupado(true);
    setError("");
    const e = await restaurar().catch(() => "No se pudo restaurar la copia");
    setOcupado(false);
    setError(e);
  };
  return (
    <section
      role="region"
      aria-label="Copias de tus datos"
      style={{
        margin: "0 0 14px",
        padding: "14px 16px",
        borderRadius: 14,
        border: "1px solid var(--gold)",
        background: "var(--surface)",
        boxShadow: "var(--sh2)",
      }}
    >
      <p style={{ margin: "0 0 10px", fontSize: 14, fontWeight: 600, lineHeight: 1.45, color: "var(--text)" }}>
        🛟 {textoOferta(oferta)}
      </p>
      {error ? (
        <p role="alert" style={{ margin: "0 0 10px", fontSize: 13, color: "var(--red)", fontWeight: 600 }}>
          {error}
        </p>
      ) : null}
      <div style={{ display: "flex", gap: 8, flexWrap: "wrap" }}>
        {oferta.name !== "" ? (
          <Boton variante="contorno" color="var(--green)" onClick={alRestaurar} disabled={ocupado}>
            {ocupado ? "Restaurando…" : "Restaurarla"}
          </Boton>
        ) : null}
        <Boton variante="contorno" color="var(--text2)" onClick={descartar}>
          {oferta.name !== "" ? "Ahora no" : "Entendido"}
        </Boton>
      </div>
    </section>
  );
}
