// "Por pagar y por cobrar": what the schedules bring today and in the next 7 days, and what is
// overdue. Each item is recorded only on the person's click ("Registrar" opens the filled form);
// "Posponer" moves this time to another day and "Saltar" leaves it out, the schedule itself unchanged.
import React, { useState } from "react";
import { textoFecha } from "../../core/fechas";
import { dinero } from "../../core/montos";
import { diaCorto, montoPropuesto, sumarDias, type Pendiente } from "../../core/programados";
import { Aviso, campoDeForm } from "../../ui/formulario";
import { detalleFila } from "../../ui/estilos";
import { Boton, Card } from "../../ui/primitives";
import { claveDe, textoMonto } from "../programados/campos";

export interface PorPagarProps {
  pendientes: Pendiente[];
  hoy: string;
  tasa: number;
  registrar: (p: Pendiente) => void;
  posponer: (id: number, ocurrencia: string, a: string) => void;
  saltar: (id: number, ocurrencia: string) => void;
  verProgramados: () => void;
}

export const POSPONER_ANTES = "Elige un día después de hoy.";
/** How many items the card shows before "Ver todos": the dashboard stays a glance, whatever is due. */
export const A_LA_VISTA = 6;

const chico: React.CSSProperties = { padding: "8px 14px", fontSize: 13 };

const clave = (p: Pendiente) => `${p.programado.id}|${p.ocurrencia}`;

/** When it falls due, in words: "Vencido el 05/02", "Hoy", "Mañana", "El 12/02". */
export function cuando(p: Pendiente, hoy: string): string {
  if (p.vencido) return `Vencido el ${diaCorto(p.fecha, hoy)}`;
  if (p.fecha === hoy) return "Hoy";
  if (p.fecha === sumarDias(hoy, 1)) return "Mañana";
  return `El ${diaCorto(p.fecha, hoy)}`;
}

const aTexto = (k: string) => {
  const [y, m, d] = k.split("-").map(Number);
  return textoFecha(new Date(y, m - 1, d));
};

export function PorPagar({ pendientes, hoy, tasa, registrar, posponer, saltar, verProgramados }: PorPagarProps) {
  // The item whose "Posponer" is open, with the day typed for it.
  const [pospuesto, setPospuesto] = useState<{ k: string; texto: string; aviso: string | null } | null>(null);
  const [todos, setTodos] = useState(false);
  const vistos = todos ? pendientes : pendientes.slice(0, A_LA_VISTA);
  return (
    <Card style={{ marginBottom: 12 }}>
      <section aria-labelledby="kivo-por-pagar">
        <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 8 }}>
          <h2 id="kivo-por-pagar" style={{ fontWeight: 700, fontSize: 14, margin: 0 }}>
            🗓️ Por pagar y por cobrar
          </h2>
          <Boton variante="enlace" onClick={verProgramados}>
            Programados
          </Boton>
        </div>
        {pendientes.length === 0 ? (
          <p style={{ fontSize: 12, color: "var(--text3)", margin: "8px 0 0" }}>Nada para los próximos 7 días.</p>
        ) : (
          <ul style={{ listStyle: "none", padding: 0, margin: "8px 0 0" }}>
            {vistos.map((x) => {
              const p = x.programado;
              const k = clave(x);
              const bs = p.cur === "BS" && typeof p.precioUSD === "number" ? montoPropuesto(p, tasa) : null;
              const ingreso = p.tipo === "ingreso";
              const abierto = pospuesto?.k === k ? pospuesto : null;
              // Each button named with its day: a schedule may have two times in the list.
              const nombre = `${p.desc} del ${diaCorto(x.fecha, hoy)}`;
              return (
                <li key={k} style={{ padding: "10px 0", borderTop: "1px solid var(--border)" }}>
                  <div style={{ display: "flex", alignItems: "baseline", gap: 8, flexWrap: "wrap" }}>
                    <span style={{ fontWeight: 700, fontSize: 14, flex: 1, minWidth: 120, overflowWrap: "anywhere" }}>
                      {p.desc}
                    </span>
                    <span
                      style={{
                        fontWeight: 700,
                        fontSize: 14,
                        color: ingreso ? "var(--green)" : p.tipo === "gasto" ? "var(--red)" : "var(--blue)",
                      }}
                    >
                      {ingreso ? "\uFF0B" : p.tipo === "gasto" ? "\u2212" : "\u21C4"} {textoMonto(p)}
                    </span>
                  </div>
                  <div style={{ ...detalleFila, color: x.vencido ? "var(--red)" : "var(--text3)" }}>
                    {cuando(x, hoy)}
                    {bs !== null ? ` · hoy Bs ${dinero(bs)}` : ""}
                  </div>
                  <div style={{ display: "flex", gap: 8, marginTop: 8, flexWrap: "wrap" }}>
                    <Boton
                      variante="contorno"
                      style={chico}
                      onClick={() => registrar(x)}
                      aria-label={`Registrar ${nombre}`}
                    >
                      Registrar
                    </Boton>
                    <Boton
                      variante="contorno"
                      color="var(--gold)"
                      style={chico}
                      aria-expanded={abierto !== null}
                      onClick={() =>
                        setPospuesto(
                          abierto
                            ? null
                            : { k, texto: aTexto(sumarDias(x.fecha > hoy ? x.fecha : hoy, 1)), aviso: null },
                        )
                      }
                      aria-label={`Posponer ${nombre}`}
                    >
                      Posponer
                    </Boton>
                    <Boton
                      variante="contorno"
                      color="var(--text2)"
                      style={chico}
                      onClick={() => saltar(p.id, x.ocurrencia)}
                      aria-label={`Saltar ${nombre} esta vez`}
                    >
                      Saltar
                    </Boton>
                  </div>
                  {abierto && (
                    <div style={{ display: "flex", gap: 8, marginTop: 8, alignItems: "flex-start", flexWrap: "wrap" }}>
                      <input
                        type="text"
                        inputMode="numeric"
                        aria-label={`Nuevo día para ${nombre} (día/mes/año)`}
                        value={abierto.texto}
                        onChange={(e) => setPospuesto({ ...abierto, texto: e.target.value, aviso: null })}
                        style={{ ...campoDeForm, flex: 1, minWidth: 140, marginBottom: 0 }}
                      />
                      <Boton
                        variante="suave"
                        style={{ padding: "10px 14px" }}
                        onClick={() => {
                          const a = claveDe(abierto.texto);
                          if (a === null || a <= hoy) return setPospuesto({ ...abierto, aviso: POSPONER_ANTES });
                          posponer(p.id, x.ocurrencia, a);
                          setPospuesto(null);
                        }}
                      >
                        Posponer al día
                      </Boton>
                      {abierto.aviso && (
                        <div style={{ flexBasis: "100%" }}>
                          <Aviso>{abierto.aviso}</Aviso>
                        </div>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        )}
        {pendientes.length > A_LA_VISTA && (
          <Boton variante="enlace" aria-expanded={todos} onClick={() => setTodos(!todos)} style={{ marginTop: 6 }}>
            {todos ? "Ver menos" : `Ver todos (${pendientes.length})`}
          </Boton>
        )}
      </section>
    </Card>
  );
}

/** The desktop notification's texts: what is due today or overdue, three by name at most. */
export function textoAviso(l: Pendiente[], hoy: string): { title: string; body: string } {
  const hoyOAntes = l.filter((x) => x.fecha <= hoy);
  const nombrados = hoyOAntes.slice(0, 3).map((x) => `${x.programado.desc}: ${cuando(x, hoy).toLowerCase()}`);
  const mas = hoyOAntes.length - nombrados.length;
  return {
    title: "Por pagar y por cobrar",
    body: nombrados.join("\n") + (mas > 0 ? `\ny ${mas} más` : ""),
  };
}
