// Envelopes: the month's spending per category against what its envelope holds (the month's budget
// plus what the month before carried), the month's budget edited in place.
import React from "react";
import { tiene, type Categoria, type SobreCalc } from "../../core/catalog";
import { CATALOGO_BASE, categoriaEn, type Catalogo } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { num } from "../../core/dinero";
import { mesDe } from "../../core/figuras";
import { origenDelSobre, type SobreDelMes } from "../../core/sobresMes";
import { campo, cifra, consejo, pantalla } from "../../ui/estilos";
import { CampoNumero } from "../../ui/CampoNumero";
import { Bar, Boton, Card, Chip, H } from "../../ui/primitives";
import { dinero } from "../../core/montos";
import { textoSinSobre } from "../../ui/cifras";
import { SelectorMes } from "../../ui/SelectorMes";
import type { Mes, SinSobre } from "../../core/figuras";

export interface SobresProps {
  /** The month's envelopes; one without `plan` plans its `budget` and carries nothing. */
  sobresCalc: (SobreCalc & Partial<SobreDelMes>)[];
  /**
   * Plans `b` for the month `mes` on. `edicion` names the edit of the field the budget was typed in
   * (one undo step for all of it).
   */
  setSobre: (id: string, b: number, edicion?: number, mes?: Mes) => void;
  /** Marks the envelope to carry what it overspends into the next month, or to start clean. */
  arrastrarDeuda?: (id: string, si: boolean, mes: Mes) => void;
  /** The month's spending in categories that have no envelope (they count in the month's spending too). */
  sinSobre?: SinSobre[];
  /** Makes an envelope for a category that has none. */
  crearSobre?: (id: string) => void;
  /** The month whose spending is shown (the current one when missing), and how to switch it. */
  mes?: Mes;
  setMes?: (m: Mes) => void;
  /** What scheduled movements will still take from each envelope this month, in $ (by category); none when missing. */
  programado?: Readonly<Record<string, number>>;
}

/** Category look of an envelope; an id that is no expense category gets the "Otros" look and its own id as name. */
export function categoriaSobre(id: unknown, cat: Catalogo = CATALOGO_BASE): Categoria {
  if (tiene(cat.gasto, id)) return cat.gasto[id];
  const label = typeof id === "string" && id.trim() !== "" ? id : String(id ?? "?");
  return { ...categoriaEn(cat, "gasto", "otros"), label };
}

/**
 * Spent as a share of the budget, in percent. Without a positive budget any spending is beyond it
 * (Infinity: a full red bar, "Excedido"), and nothing spent is 0.
 */
export function porcentaje(spent: number, budget: number): number {
  if (!(budget > 0)) return spent > 0 ? Infinity : 0;
  const p = (spent / budget) * 100;
  return Number.isNaN(p) ? 0 : p;
}

/** The budget field: a budget is any number from 0 up, typed as people here type it; emptied, it is 0. */
function CampoPresupuesto({
  id,
  budget,
  nombre,
  setSobre,
}: {
  id: string;
  budget: number;
  nombre: string;
  setSobre: (id: string, b: number, edicion?: number) => void;
}) {
  return (
    <CampoNumero
      aria-label={`Presupuesto de ${nombre}`}
      valor={budget}
      acepta={(n) => n >= 0}
      vacio={0}
      alCambiar={(n, edicion) => setSobre(id, n, edicion)}
      style={{
        ...campo,
        width: 84,
        borderRadius: 7,
        color: "var(--gold)",
        fontWeight: 700,
        fontSize: 13,
        padding: "3px 6px",
      }}
    />
  );
}

/** The spending no envelope holds, each category with a way to give it one. */
function SinSobres({ sin, crearSobre }: { sin: SinSobre[]; crearSobre?: (id: string) => void }) {
  const catalogo = useCatalogo();
  return (
    <Card style={{ marginBottom: 10 }}>
      <section aria-label="Gastos sin sobre">
        <div style={{ fontWeight: 700, fontSize: 14, marginBottom: 4 }}>
          {textoSinSobre(sin, (c) => categoriaSobre(c, catalogo).label)}
        </div>
        <div style={{ fontSize: 12, color: "var(--text3)", marginBottom: 6 }}>
          Cuentan en tus gastos del mes, pero ningún sobre los limita.
        </div>
        {sin.map((x) => {
          const cat = categoriaSobre(x.cat, catalogo);
          return (
            <div
              key={x.cat}
              style={{
                display: "flex",
                alignItems: "center",
                gap: 10,
                padding: "6px 0",
                borderTop: "1px solid var(--border)",
              }}
            >
              <span aria-hidden="true" style={{ fontSize: 18 }}>
                {cat.icon}
              </span>
              <span style={{ flex: 1, minWidth: 0, fontSize: 13.5, fontWeight: 600 }}>{cat.label}</span>
              <span style={cifra(14, "var(--text)")}>${dinero(x.spent)}</span>
              {crearSobre && tiene(catalogo.gasto, x.cat) && (
                <Boton
                  variante="contorno"
                  aria-label={`Crear sobre para ${cat.label}`}
                  onClick={() => crearSobre(x.cat)}
                  style={{ padding: "6px 10px", fontSize: 12.5 }}
                >
                  Crear sobre
                </Boton>
              )}
            </div>
          );
        })}
      </section>
    </Card>
  );
}

/** Whether what the envelope overspends is carried: a switch under the card. */
function Arrastre({
  id,
  nombre,
  si,
  alCambiar,
}: {
  id: string;
  nombre: string;
  si: boolean;
  alCambiar: (si: boolean) => void;
}) {
  return (
    <label style={{ display: "flex", alignItems: "center", gap: 8, marginTop: 8, fontSize: 12, color: "var(--text3)" }}>
      <input
        type="checkbox"
        checked={si}
        aria-label={`Lo que falte pasa al mes siguiente: ${nombre}`}
        data-sobre={id}
        onChange={(e) => alCambiar(e.currentTarget.checked)}
        style={{ width: 18, height: 18, accentColor: "var(--gold)" }}
      />
      Lo que falte pasa al mes siguiente
    </label>
  );
}

export function Sobres({
  sobresCalc,
  setSobre,
  arrastrarDeuda,
  mes,
  setMes,
  sinSobre,
  crearSobre,
  programado,
}: SobresProps) {
  const catalogo = useCatalogo();
  const delMes = mes ?? mesDe(new Date());
  const planear = (id: string, b: number, edicion?: number) => setSobre(id, b, edicion, delMes);
  return (
    <div style={pantalla}>
      <H sub="Reparte la quincena en sobres. Cuando un sobre se vacía, se acabó — así de simple.">✉️ Sobres del mes</H>
      {mes && setMes && (
        <div style={{ marginBottom: 12 }}>
          <SelectorMes mes={mes} setMes={setMes} />
        </div>
      )}

      {(sobresCalc ?? []).map((s, i) => {
        const e = (s ?? {}) as SobreCalc & Partial<SobreDelMes>;
        const cat = categoriaSobre(e.id, catalogo);
        const budget = num(e.budget);
        const plan = e.plan === undefined ? budget : num(e.plan);
        const origen = origenDelSobre(plan, num(e.arrastre), delMes);
        const spent = num(e.spent);
        const pct = porcentaje(spent, budget);
        const resta = budget - spent;
        const viene = num(programado?.[e.id]);
        return (
          <Card key={`${String(e.id)}#${i}`} style={{ marginBottom: 10 }}>
            <div style={{ display: "flex", alignItems: "center", gap: 10, marginBottom: 10 }}>
              <span aria-hidden="true" style={{ fontSize: 20 }}>
                {cat.icon}
              </span>
              <span style={{ flex: 1, minWidth: 0, fontWeight: 700, fontSize: 14 }}>{cat.label}</span>
              {pct > 100 ? (
                <Chip color="var(--red)">Excedido</Chip>
              ) : pct > 80 ? (
                <Chip color="var(--orange)">Casi lleno</Chip>
              ) : (
                <Chip color="var(--green)">Al día</Chip>
              )}
            </div>
            <Bar pct={pct} color={cat.color} />
            <div
              style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 8, marginTop: 10 }}
            >
              <span style={{ fontSize: 12, color: "var(--text3)" }}>
                Gastado ${dinero(spent)} de{"\u00A0"}
                <CampoPresupuesto id={e.id} budget={plan} nombre={cat.label} setSobre={planear} /> $
              </span>
              <span style={cifra(15, resta >= 0 ? "var(--green)" : "var(--red)")}>
                {resta >= 0 ? `quedan $${dinero(resta)}` : `\u2212$${dinero(-resta)} de más`}
              </span>
            </div>
            {origen !== null && (
              <div style={{ marginTop: 6, fontSize: 12.5, color: "var(--text2)" }}>
                Este mes tienes ${dinero(budget)}: {origen}
              </div>
            )}
            {viene > 0 && (
              <div style={{ fontSize: 12, color: "var(--blue)", marginTop: 6 }}>
                Programado este mes: ${dinero(viene)}
                {resta - viene >= 0
                  ? ` · quedarían $${dinero(resta - viene)}`
                  : ` · te pasarías por $${dinero(viene - resta)}`}
              </div>
            )}
            {arrastrarDeuda && typeof e.id === "string" && (
              <Arrastre
                id={e.id}
                nombre={cat.label}
                si={e.arrastraDeuda === true}
                alCambiar={(si) => arrastrarDeuda(e.id, si, delMes)}
              />
            )}
          </Card>
        );
      })}

      {sinSobre && sinSobre.length > 0 && <SinSobres sin={sinSobre} crearSobre={crearSobre} />}

      <div style={{ ...consejo("245,198,79", 0.07, 0.15), marginTop: 6, padding: 14 }}>
        💡 Consejo KIVO: define los sobres el día que cobras, en dólares, para que la tasa no te dañe el plan a mitad de
        quincena.
      </div>
    </div>
  );
}
