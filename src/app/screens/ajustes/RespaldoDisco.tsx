import React, { useCallback, useEffect, useState } from "react";
import { fmt } from "../../core/montos";
import { backupStamp, fechaDeBackup } from "../../core/backupFormat";
import {
  hayHost,
  listBackups,
  oirBackups,
  respaldar,
  restaurarBackup,
  restaurarElegida,
  SIN_BACKUP_PREVIO,
  type Restauracion,
} from "../../platform/backup";
import { elegirCopia, exportarCopia, resumenDeBackup, type ResumenBackup } from "../../platform/backupCopies";
import { notaCard, tituloCard } from "../../ui/estilos";
import { Boton, Card } from "../../ui/primitives";

export const CONFIRMA_RESTAURAR =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";
export { SIN_BACKUP_PREVIO };
export const NO_SE_GUARDO = "No se pudo guardar la copia";
/** Rows shown before "Ver todas". */
export const FILAS = 8;

/** "kivo-finanzas-20250105-093007.json" → "05/01/2025 09:30"; a name without a stamp shows as it is. */
export function legible(name: string): string {
  return fechaDeBackup(name);
}

/**
 * The date of each row of a list (newest first): to the minute, or to the second where a
 * neighbouring row shares that minute, so no two rows read the same.
 */
export function fechasDeLista(lista: readonly string[]): string[] {
  const minutos = lista.map((n) => fechaDeBackup(n));
  return lista.map((n, i) =>
    minutos[i - 1] === minutos[i] || minutos[i + 1] === minutos[i] ? fechaDeBackup(n, true) : minutos[i],
  );
}

/** "12 movimientos · $1.234,56" */
export function contenido(r: ResumenBackup): string {
  return `${r.movimientos} ${r.movimientos === 1 ? "movimiento" : "movimientos"} · $${fmt(r.totalUSD)}`;
}

/** The message once a restore is done: where the data of before went ("" when none was read). */
export function avisoRestaurada(antes: string): string {
  if (antes === "") return "Copia restaurada.";
  return `Copia restaurada. Tus datos de antes quedaron guardados en la copia del ${legible(antes)}: puedes volver a ellos desde Copias de seguridad.`;
}

function Fila({ name, fecha, restaurar }: { name: string; fecha: string; restaurar: (name: string) => void }) {
  const [resumen, setResumen] = useState<ResumenBackup | null>(null);
  useEffect(() => {
    let vivo = true;
    resumenDeBackup(name).then(
      (r) => vivo && setResumen(r),
      () => {},
    );
    return () => {
      vivo = false;
    };
  }, [name]);
  return (
    <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 10, padding: "6px 0" }}>
      <span style={{ fontSize: 13, color: "var(--text2)", minWidth: 0, overflowWrap: "anywhere" }}>
        {fecha}
        {resumen ? <span style={{ color: "var(--text4)", fontSize: 12 }}>{" · " + contenido(resumen)}</span> : null}
      </span>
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
}

export interface RespaldoDiscoProps {
  /** What a successful restore does; the page reload brings the app back on the restored store. */
  recargar?: () => void;
}

export function RespaldoDisco({ recargar = () => window.location.reload() }: RespaldoDiscoProps) {
  const host = hayHost();
  const [lista, setLista] = useState<string[]>([]);
  const [todas, setTodas] = useState(false);
  const [ocupado, setOcupado] = useState(false);
  const [msg, setMsg] = useState("");

  const refrescar = useCallback(() => {
    if (!host) return;
    // A failed listing keeps what the list showed.
    listBackups().then(
      (nombres) => setLista(Array.isArray(nombres) ? nombres : []),
      () => {},
    );
  }, [host]);

  // Listed at once, and again whenever a backup is written, deleted or restored: no row names a
  // file that is gone.
  useEffect(() => {
    refrescar();
    return oirBackups(refrescar);
  }, [refrescar]);

  async function respaldarYa() {
    setOcupado(true);
    setMsg("");
    const r = await respaldar().catch((e: unknown) => ({ error: String(e) }));
    setOcupado(false);
    setMsg("error" in r ? `${NO_SE_GUARDO}: ${r.error}` : "Copia guardada en disco ✓");
    refrescar();
  }

  /** A restore's end: the app starts again on the restored data, or the panel says why not. */
  function terminar(r: Restauracion) {
    if ("antes" in r) {
      window.alert(avisoRestaurada(r.antes));
      recargar();
    } else {
      setMsg(r.error);
      refrescar();
    }
  }

  async function restaurar(name: string) {
    if (!host) return;
    if (!window.confirm(CONFIRMA_RESTAURAR)) return;
    terminar(await restaurarBackup(name).catch(() => ({ error: "No se pudo leer la copia" })));
  }

  async function guardarEn() {
    setMsg("");
    try {
      if (await exportarCopia()) setMsg("Copia guardada ✓");
    } catch (e) {
      setMsg(`No se pudo guardar la copia: ${String(e)}`);
    }
  }

  async function abrir() {
    setMsg("");
    let elegida;
    try {
      elegida = await elegirCopia();
    } catch (e) {
      setMsg(`No se pudo abrir la copia: ${String(e)}`);
      return;
    }
    if (!elegida) return;
    const fecha = elegida.ts !== null ? ` del ${legible(backupStampDe(elegida.ts))}` : "";
    const pregunta = `¿Restaurar la copia${fecha}? Tiene ${contenido(elegida.resumen)}. Se reemplazan los datos actuales por los de la copia y la app se reinicia.`;
    if (!window.confirm(pregunta)) return;
    const copia = elegida.copia;
    terminar(await restaurarElegida(copia).catch(() => ({ error: "No se pudo restaurar la copia" })));
  }

  const visibles = todas ? lista : lista.slice(0, FILAS);
  const fechas = fechasDeLista(lista);
  return (
    <Card style={{ marginBottom: 10 }}>
      <h2 style={tituloCard}>🛟 Copias de seguridad</h2>
      <p style={notaCard}>
        {host
          ? "Se guardan solas en tu equipo cada vez que registras algo. Aquí puedes forzar una copia o volver a una anterior."
          : "Abre la app de escritorio KIVO para tener copias de seguridad en tu equipo."}
      </p>
      {host ? (
        <div style={{ display: "flex", flexWrap: "wrap", gap: 8 }}>
          <Boton variante="contorno" color="var(--green)" onClick={respaldarYa} disabled={ocupado}>
            {ocupado ? "Guardando…" : "Respaldar ahora"}
          </Boton>
          <Boton variante="contorno" color="var(--text2)" onClick={guardarEn}>
            Guardar una copia en…
          </Boton>
          <Boton variante="contorno" color="var(--text2)" onClick={abrir}>
            Abrir una copia…
          </Boton>
        </div>
      ) : null}
      {msg ? (
        <div role="status" style={{ fontSize: 12, color: "var(--text3)", marginTop: 8 }}>
          {msg}
        </div>
      ) : null}
      {host && lista.length > 0 ? (
        <div style={{ marginTop: 12, borderTop: "1px solid var(--border)", paddingTop: 10 }}>
          <h3 style={{ fontSize: 11, color: "var(--text4)", fontWeight: 700, margin: "0 0 6px" }}>COPIAS GUARDADAS</h3>
          {visibles.map((name, i) => (
            <Fila key={name} name={name} fecha={fechas[i]} restaurar={restaurar} />
          ))}
          {!todas && lista.length > FILAS ? (
            <Boton variante="suave" onClick={() => setTodas(true)} style={{ marginTop: 6 }}>
              Ver todas ({lista.length})
            </Boton>
          ) : null}
        </div>
      ) : null}
    </Card>
  );
}

/** A moment as a backup name, so it reads like the list's dates. */
function backupStampDe(ts: number): string {
  return backupStamp(new Date(ts));
}
