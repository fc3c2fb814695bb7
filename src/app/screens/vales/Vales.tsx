// IOUs: what others owe the user and what the user owes, with what is still owed of each and the
// totals in dollars; each settled, paid in part, changed or deleted through the IOU form; new ones
// added with their date.
import React, { useState } from "react";
import type { Vale } from "../../core/catalog";
import { fmt } from "../../core/montos";
import { num } from "../../core/dinero";
import { txt } from "../../core/catalog";
import { edadVale, faltaDe, montoVale, pagosDe, totalesVales, type CamposVale } from "../../core/vales";
import { cifra, consejo, detalleFila, pantalla, tituloCard } from "../../ui/estilos";
import { Boton, Card, H } from "../../ui/primitives";
import { FormVale } from "./FormVale";

export interface ValesProps {
  vales: Vale[];
  /** Bs per $, at which a bolívar IOU counts in the totals. */
  tasa: number;
  saldar: (id: number) => void;
  addVale?: (c: CamposVale) => void;
  editVale?: (id: number, c: CamposVale) => void;
  abonarVale?: (id: number, v: number, cuenta: string | null) => void;
  delVale?: (id: number) => void;
  /** The clock the ages are counted by; the present moment unless a test sets it. */
  ahora?: Date;
}

type Acciones = Omit<ValesProps, "vales" | "ahora" | "tasa">;

// IOUs come from the store (or a restored file): `num` and `txt` show a non-number as 0 and
// non-text as nothing.

const etiqueta: React.CSSProperties = { fontSize: 12, fontWeight: 700, margin: 0 };
const vacio: React.CSSProperties = { fontSize: 13, color: "var(--text4)" };

function Fila({
  v,
  a,
  ahora,
  abierta,
  abrir,
}: {
  v: Vale;
  a: Acciones;
  ahora: Date;
  abierta: boolean;
  abrir: (si: boolean) => void;
}) {
  const meDeben = v.tipo === "me_deben";
  const persona = txt(v.persona);
  const editar = a.editVale;
  return (
    // One line of items; an open form wraps onto a line of its own below them.
    <Card style={{ marginBottom: 8, display: "flex", flexWrap: "wrap", alignItems: "center", columnGap: 12 }}>
      <span style={{ fontSize: 20 }} aria-hidden="true">
        {meDeben ? "🤝" : "🙏"}
      </span>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontWeight: 700, fontSize: 14 }}>{persona}</div>
        <div style={detalleFila}>
          {txt(v.nota)} · <span style={{ whiteSpace: "nowrap" }}>hace {edadVale(v, ahora)} días</span>
        </div>
      </div>
      <div style={{ textAlign: "right", flexShrink: 0 }}>
        <div style={cifra(16, meDeben ? "var(--green)" : "var(--orange)")}>{montoVale(v, faltaDe(v))}</div>
        {pagosDe(v).length > 0 && (
          <div style={{ ...detalleFila, whiteSpace: "nowrap" }}>de {montoVale(v, num(v.monto))}</div>
        )}
        <Boton
          variante="enlace"
          onClick={() => a.saldar(v.id)}
          aria-label={`marcar saldado: ${persona}`}
          style={{ marginTop: 2 }}
        >
          marcar saldado
        </Boton>
        {editar && !abierta && (
          <>
            {" · "}
            <Boton variante="enlace" aria-label={`editar o abonar: ${persona}`} onClick={() => abrir(true)}>
              editar
            </Boton>
          </>
        )}
      </div>
      {editar && abierta && (
        <div style={{ flexBasis: "100%" }}>
          <FormVale
            original={v}
            guardar={(c) => {
              editar(v.id, c);
              abrir(false);
            }}
            cancelar={() => abrir(false)}
            abonar={a.abonarVale && ((x, cuenta) => a.abonarVale?.(v.id, x, cuenta))}
            eliminar={a.delVale && (() => (a.delVale?.(v.id), abrir(false)))}
          />
        </div>
      )}
    </Card>
  );
}

export function Vales({ vales, tasa, ahora = new Date(), ...a }: ValesProps) {
  const [abierta, setAbierta] = useState<string | null>(null);
  const lista = vales.filter((v) => v && typeof v === "object");
  const fila = (v: Vale, i: number) => {
    const clave = `${v.tipo}-${v.id}-${i}`;
    return (
      <Fila
        key={clave}
        v={v}
        a={a}
        ahora={ahora}
        abierta={abierta === clave}
        abrir={(si) => setAbierta(si ? clave : null)}
      />
    );
  };
  const meDeben = lista.filter((v) => v.tipo === "me_deben");
  const debo = lista.filter((v) => v.tipo === "debo");
  const totales = totalesVales(lista, tasa);
  const hayBs = lista.some((v) => v.cur === "BS");
  return (
    <div style={pantalla}>
      <H sub="Los préstamos entre kivos se olvidan… KIVO no. Anótalos y cóbralos sin pena.">🧾 Vales</H>
      <Card style={{ marginBottom: 14, display: "flex", gap: 12 }}>
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={detalleFila}>Te deben</div>
          <div style={cifra(18, "var(--green)")}>${fmt(totales.meDeben)}</div>
        </div>
        <div style={{ flex: 1, minWidth: 0, textAlign: "right" }}>
          <div style={detalleFila}>Debes</div>
          <div style={cifra(18, "var(--orange)")}>${fmt(totales.debo)}</div>
        </div>
      </Card>
      {hayBs && (
        <div style={{ ...detalleFila, margin: "-8px 0 12px" }}>Los vales en Bs, a la tasa de hoy (Bs {fmt(tasa)}).</div>
      )}
      <h2 style={{ ...etiqueta, color: "var(--green)", margin: "4px 0 8px" }}>ME DEBEN ({meDeben.length})</h2>
      {meDeben.length ? meDeben.map(fila) : <div style={vacio}>Nadie te debe. 🎉</div>}
      <h2 style={{ ...etiqueta, color: "var(--orange)", margin: "14px 0 8px" }}>YO DEBO ({debo.length})</h2>
      {debo.length ? debo.map(fila) : <div style={vacio}>No debes nada. Respira tranquilo. 😌</div>}
      {a.addVale && abierta !== "nuevo" && (
        <Boton variante="primario" onClick={() => setAbierta("nuevo")} style={{ marginTop: 14 }}>
          {"\uFF0B Anotar vale"}
        </Boton>
      )}
      {a.addVale && abierta === "nuevo" && (
        <Card style={{ marginTop: 14 }}>
          <div style={tituloCard}>Nuevo vale</div>
          <FormVale
            guardar={(c) => {
              a.addVale?.(c);
              setAbierta(null);
            }}
            cancelar={() => setAbierta(null)}
          />
        </Card>
      )}
      <div style={{ ...consejo("255,107,157", 0.06, 0.12), marginTop: 14, padding: "12px 14px" }}>
        💡 Regla KIVO: si un vale pasa de 30 días, mándale un mensajito amable. Cobrar lo tuyo no es ser mala gente.
      </div>
    </div>
  );
}
