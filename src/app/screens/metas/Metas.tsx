// Goals: each with its progress and quick top-ups, any amount put in or taken out (from or to an
// account, or none) with the goal's history, the person's own goals added, changed, emptied or
// deleted through the goal form.
import React, { useState } from "react";
import type { Meta } from "../../core/catalog";
import type { CamposMeta } from "../../core/metas";
import { BotonForm } from "../../ui/formulario";
import { FormMeta } from "./FormMeta";
import { MovidaMeta } from "./MovidaMeta";
import { fondoObjetivo } from "../../core/advisor";
import { fmt } from "../../core/montos";
import { num } from "../../core/dinero";
import { txt } from "../../core/catalog";
import { cifra, detalleFila, pantalla } from "../../ui/estilos";
import { Bar, Boton, Card, H } from "../../ui/primitives";

export interface MetasProps {
  metas: Meta[];
  /** Money put into the goal, taken from the account `cuenta` (none moves no balance). */
  abonar: (id: number, v: number, cuenta?: string | null) => void;
  /** A month's spending the emergency fund is measured against (the last full months' average, or this month's). */
  gastoMesUSD: number;
  /** Money taken out of the goal, put back into the account `cuenta` (none moves no balance). */
  retirar?: (id: number, v: number, cuenta?: string | null) => void;
  addMeta?: (c: CamposMeta) => void;
  editMeta?: (id: number, c: CamposMeta) => void;
  delMeta?: (id: number) => void;
}

const ABONOS = [5, 10, 20];

// Goals come from the store, and a restored file may carry anything: `num` and `txt` read a
// non-number as 0 and a name that is not text as nothing, rather than "NaN" or a crashed screen.

/**
 * Share of the target reached, in percent: always a finite number, 0 or more.
 * A target of 0 or below (only from data restored from outside the screens) is passed as soon as
 * anything is saved, so it reads like any goal saved beyond its target (full red bar, 100 %); with
 * nothing saved the bar stays empty at 0 %. Huge quotients are clamped, which draws the same bar.
 */
export function avance(saved: number, target: number): number {
  const s = num(saved);
  const t = num(target);
  if (s <= 0) return 0;
  if (t <= 0) return 1000;
  return Math.min((s / t) * 100, 1000);
}

export function Metas({ metas, abonar, gastoMesUSD, retirar, addMeta, editMeta, delMeta }: MetasProps) {
  // A month figure that is not a number (a stored rate of 0) leaves the fund at its floor.
  const objetivoFondo = fondoObjetivo(num(gastoMesUSD));
  // The card whose form is open ("nueva" for a new goal); one at a time.
  const [abierta, setAbierta] = useState<string | null>(null);
  return (
    <div style={pantalla}>
      <H sub="Págate a ti primero: apenas cobres, abónale a una meta antes de gastar.">🎯 Metas de ahorro</H>
      {metas.map((m, i) => {
        if (!m || typeof m !== "object") return null;
        const fija = m.fija === true;
        const target = fija ? objetivoFondo : num(m.target);
        const pct = avance(m.saved, target);
        const name = txt(m.name);
        const clave = `${m.id}-${i}`;
        return (
          <Card key={`${m.id}-${i}`} style={{ marginBottom: 10 }}>
            <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
              <span style={{ fontSize: 22 }} aria-hidden="true">
                {txt(m.emoji)}
              </span>
              <div style={{ flex: 1, minWidth: 0 }}>
                <div style={{ fontWeight: 700, fontSize: 14 }}>
                  {name}
                  {fija ? (
                    <span
                      style={{
                        fontSize: 10,
                        color: "var(--gold)",
                        marginLeft: 6,
                        fontWeight: 700,
                        display: "inline-block",
                        whiteSpace: "nowrap",
                      }}
                    >
                      ★ KIVO la calcula por ti
                    </span>
                  ) : null}
                </div>
                <div style={detalleFila}>
                  {fija ? `3 meses de tus gastos = $${fmt(target)}` : `Meta: $${fmt(target)}`}
                </div>
              </div>
              <div style={cifra(18, "var(--green)")}>${fmt(num(m.saved))}</div>
            </div>
            <div style={{ margin: "12px 0" }}>
              <Bar pct={pct} color={fija ? "var(--gold)" : "var(--green)"} />
            </div>
            <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
              {ABONOS.map((v) => (
                <Boton
                  key={v}
                  variante="suave"
                  onClick={() => abonar(m.id, v)}
                  aria-label={`+$${v} a ${name}`}
                  style={{
                    flex: 1,
                    padding: "8px 0",
                    color: "var(--green)",
                    fontWeight: 700,
                    fontSize: 13,
                    borderRadius: 9,
                  }}
                >
                  +${v}
                </Boton>
              ))}
              <span style={{ fontSize: 12, color: "var(--text4)", minWidth: 44, textAlign: "right" }}>
                {Math.round(Math.min(pct, 100))}%
              </span>
            </div>
            {abierta !== clave && abierta !== `otro-${clave}` && (
              <div style={{ textAlign: "right", marginTop: 8 }}>
                <BotonForm
                  variante="enlace"
                  aria-label={`otro monto o historial: ${name}`}
                  onClick={() => setAbierta(`otro-${clave}`)}
                >
                  otro monto
                </BotonForm>
                {editMeta && (
                  <>
                    {" · "}
                    <BotonForm
                      variante="enlace"
                      aria-label={`editar o sacar dinero: ${name}`}
                      onClick={() => setAbierta(clave)}
                    >
                      editar o sacar dinero
                    </BotonForm>
                  </>
                )}
              </div>
            )}
            {abierta === `otro-${clave}` && (
              <MovidaMeta
                meta={m}
                abonar={(v, cuenta) => abonar(m.id, v, cuenta)}
                retirar={retirar && ((v, cuenta) => retirar(m.id, v, cuenta))}
                cerrar={() => setAbierta(null)}
              />
            )}
            {editMeta && abierta === clave && (
              <FormMeta
                inicial={{ name, emoji: txt(m.emoji), target: num(m.target), saved: num(m.saved) }}
                fondo={fija}
                guardar={(c) => {
                  editMeta(m.id, c);
                  setAbierta(null);
                }}
                cancelar={() => setAbierta(null)}
                retirar={retirar && ((v) => retirar(m.id, v))}
                eliminar={fija || !delMeta ? undefined : () => (delMeta(m.id), setAbierta(null))}
              />
            )}
          </Card>
        );
      })}
      {addMeta && abierta !== "nueva" && (
        <BotonForm variante="menta" onClick={() => setAbierta("nueva")} style={{ width: "100%", marginTop: 4 }}>
          {"\uFF0B Nueva meta"}
        </BotonForm>
      )}
      {addMeta && abierta === "nueva" && (
        <Card style={{ marginTop: 4 }}>
          <div style={{ fontWeight: 700, fontSize: 14 }}>Nueva meta</div>
          <FormMeta
            guardar={(c) => {
              addMeta(c);
              setAbierta(null);
            }}
            cancelar={() => setAbierta(null)}
          />
        </Card>
      )}
    </div>
  );
}
