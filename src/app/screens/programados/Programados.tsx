// Programados: what comes back on its own days (the condominio, the quincena, instalments), to
// create, correct, pause and delete. Nothing here records a movement: the dashboard's due list does,
// on the person's click.
import React, { useState } from "react";
import { categoriaEn, cuentaDe } from "../../core/catalogo";
import { diaCorto, proxima, textoRepite, type Programado } from "../../core/programados";
import { claveDia } from "../../core/tasas";
import { useCatalogo } from "../../ui/catalogo";
import { detalleFila, pantalla } from "../../ui/estilos";
import { Boton, Card, Chip, H } from "../../ui/primitives";
import { textoMonto } from "./campos";
import { FormProgramado } from "./FormProgramado";

export const CONFIRMA_BORRAR = "¿Eliminar este programado? Los movimientos ya anotados se quedan.";

export interface ProgramadosProps {
  programados: Programado[];
  addProg: (p: Omit<Programado, "id">) => void;
  editProg: (id: number, p: Programado) => void;
  editProgDesde: (id: number, desde: string, cambios: Partial<Programado>) => void;
  delProg: (id: number) => void;
  pausarProg: (id: number, pausado: boolean) => void;
  /** A schedule to start a new one from (Repetir… on a movement), shown in the form at once. */
  semilla?: Programado | null;
}

export function Programados({
  programados,
  addProg,
  editProg,
  editProgDesde,
  delProg,
  pausarProg,
  semilla,
}: ProgramadosProps) {
  const cat = useCatalogo();
  const [abierto, setAbierto] = useState<"nuevo" | number | null>(semilla ? "nuevo" : null);
  const hoy = claveDia(new Date());
  const editado = typeof abierto === "number" ? (programados.find((p) => p.id === abierto) ?? null) : null;
  const cerrar = () => setAbierto(null);

  return (
    <div style={pantalla}>
      <H sub="Lo que vuelve cada mes, cada quincena o en cuotas. Nada se anota sin tu clic.">🗓️ Programados</H>
      <Boton
        variante="primario"
        aria-expanded={abierto !== null}
        onClick={() => setAbierto(abierto === null ? "nuevo" : null)}
        style={{ marginBottom: 14 }}
      >
        {abierto !== null ? "\u2715 Cancelar" : "\uFF0B Nuevo programado"}
      </Boton>
      {abierto === "nuevo" && (
        <FormProgramado
          original={null}
          semilla={semilla}
          guardar={(p) => {
            addProg(p);
            cerrar();
          }}
          cancelar={cerrar}
        />
      )}
      {editado && (
        <FormProgramado
          key={editado.id}
          original={editado}
          guardar={(p) => {
            editProg(editado.id, { ...editado, ...p, id: editado.id });
            cerrar();
          }}
          guardarDesde={(desde, c) => {
            editProgDesde(editado.id, desde, c);
            cerrar();
          }}
          cancelar={cerrar}
        />
      )}
      {programados.length === 0 && (
        <Card>
          <p style={{ fontSize: 13, color: "var(--text3)", margin: 0 }}>
            Aún no tienes programados. Crea uno aquí o usa «Repetir…» en un movimiento.
          </p>
        </Card>
      )}
      <ul aria-label="Tus programados" style={{ listStyle: "none", padding: 0, margin: 0 }}>
        {programados.map((p) => {
          const sig = p.pausado ? null : proxima(p, hoy);
          const c = p.tipo === "transferencia" ? null : categoriaEn(cat, p.tipo, p.cat);
          const cuenta = cuentaDe(cat, p.cuenta);
          const destino = p.destino ? cuentaDe(cat, p.destino) : undefined;
          return (
            <li key={p.id} style={{ marginBottom: 10 }}>
              <Card style={{ opacity: p.pausado ? 0.75 : 1 }}>
                <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
                  <span aria-hidden="true" style={{ fontSize: 22 }}>
                    {c ? c.icon : "\u21C4"}
                  </span>
                  <div style={{ flex: 1, minWidth: 0 }}>
                    <div style={{ fontWeight: 700, fontSize: 14, overflowWrap: "anywhere" }}>{p.desc}</div>
                    <div style={detalleFila}>
                      {textoMonto(p)} · {textoRepite(p)} · {cuenta?.name ?? p.cuenta}
                      {destino ? ` \u2192 ${destino.name}` : ""}
                    </div>
                    <div style={detalleFila}>
                      {p.pausado ? "En pausa" : sig ? `Próxima vez: ${diaCorto(sig, hoy)}` : "Terminado"}
                    </div>
                  </div>
                  {p.pausado && <Chip color="var(--gold)">En pausa</Chip>}
                </div>
                <div style={{ display: "flex", gap: 8, marginTop: 10, flexWrap: "wrap" }}>
                  <Boton variante="contorno" onClick={() => setAbierto(p.id)} aria-label={`Editar ${p.desc}`}>
                    Editar
                  </Boton>
                  <Boton
                    variante="contorno"
                    onClick={() => pausarProg(p.id, !p.pausado)}
                    aria-label={`${p.pausado ? "Reanudar" : "Pausar"} ${p.desc}`}
                  >
                    {p.pausado ? "Reanudar" : "Pausar"}
                  </Boton>
                  <Boton
                    variante="contorno"
                    color="var(--red)"
                    onClick={() => window.confirm(CONFIRMA_BORRAR) && delProg(p.id)}
                    aria-label={`Eliminar ${p.desc}`}
                  >
                    Eliminar
                  </Boton>
                </div>
              </Card>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
