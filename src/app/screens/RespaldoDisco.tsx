import React, { useEffect, useState } from "react";
import { doBackup, hayHost, listarCopias, restaurarCopia } from "../platform/backup";
import { notaCard, tituloCard } from "../ui/estilos";
import { Boton, Card } from "../ui/primitives";

export const CONFIRMA_RESTAURAR =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";

const FECHA_EN_NOMBRE = /(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})/;

/** "kivo-finanzas-20250105-093007.json" → "05/01/2025 09:30"; a name without a stamp shows as it is. */
export function legible(name: string): string {
  const m = FECHA_EN_NOMBRE.exec(name);
  if (!m) return name;
  const [, y, mo, d, h, mi] = m;
  return `${d}/${mo}/${y} ${h}:${mi}`;
}

export interface RespaldoDiscoProps {
  /** What a successful restore does; the page reload brings the app back on the restored store. */
  recargar?: () => void;
}

export function RespaldoDisco({ recargar = () => window.location.reload() }: RespaldoDiscoProps) {
  const host = hayHost();
  const [lista, setLista] = useState<string[]>([]);
  const [ocupado, setOcupado] = useState(false);
  const [msg, setMsg] = useState("");

  function refrescar() {
    if (!host) return;
    // A failed listing keeps what the list showed.
    listarCopias().then(
      (nombres) => setLista(Array.isArray(nombres) ? nombres : []),
      () => {},
    );
  }

  useEffect(refrescar, []);

  async function respaldarYa() {
    setOcupado(true);
    setMsg("");
    const ok = await doBackup().catch(() => false);
    setOcupado(false);
    setMsg(ok ? "Copia guardada en disco ✓" : "No se pudo guardar la copia");
    refrescar();
  }

  async function restaurar(name: string) {
    if (!host) return;
    if (!window.confirm(CONFIRMA_RESTAURAR)) return;
    const ok = await restaurarCopia(name).catch(() => false);
    if (ok) recargar();
    else setMsg("No se pudo leer la copia");
  }

  return (
    <Card style={{ marginBottom: 10 }}>
      <h2 style={tituloCard}>🛟 Copias de seguridad</h2>
      <p style={notaCard}>
        {host
          ? "Se guardan solas en tu equipo cada vez que registras algo. Aquí puedes forzar una copia o volver a una anterior."
          : "Abre la app de escritorio KIVO para tener copias de seguridad en tu equipo."}
      </p>
      {host ? (
        <Boton variante="contorno" color="var(--green)" onClick={respaldarYa} disabled={ocupado}>
          {ocupado ? "Guardando…" : "Respaldar ahora"}
        </Boton>
      ) : null}
      {msg ? (
        <div role="status" style={{ fontSize: 12, color: "var(--text3)", marginTop: 8 }}>
          {msg}
        </div>
      ) : null}
      {host && lista.length > 0 ? (
        <div style={{ marginTop: 12, borderTop: "1px solid var(--border)", paddingTop: 10 }}>
          <h3 style={{ fontSize: 11, color: "var(--text4)", fontWeight: 700, margin: "0 0 6px" }}>COPIAS GUARDADAS</h3>
          {lista.slice(0, 8).map((name) => {
            const fecha = legible(name);
            return (
              <div key={name} style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 10, padding: "6px 0" }}>
                <span style={{ fontSize: 13, color: "var(--text2)", minWidth: 0, overflowWrap: "anywhere" }}>{fecha}</span>
                <Boton
                  variante="suave"
                  onClick={() => restaurar(name)}
                  aria-label={`Restaurar copia del ${fecha}`}
                  style={{ flexShrink: 0 }}
                >
                  Restaurar
                </Boton>
              </div>
            );
          })}
        </div>
      ) : null}
    </Card>
  );
}
