// One account's register: its movements newest first (transfers in and out and adjustments among
// them) with the balance after each, "Ajustar saldo" on any day, and the reconciliation with the bank.
import React, { useMemo, useRef, useState } from "react";
import { useTramoVisible } from "../../ui/tramoVisible";
import type { Movimiento } from "../../core/catalog";
import { categoriaEn, cuentaDe, type Catalogo, type CuentaDef } from "../../core/catalogo";
import { dinero, entero, importe } from "../../core/montos";
import { AJUSTE, esTransferencia } from "../../core/movimientos";
import { despuesDe, registroDe, type Registro as DatosRegistro } from "../../core/registro";
import { cifra, detalleFila, pantalla } from "../../ui/estilos";
import { useCatalogo } from "../../ui/catalogo";
import { BotonForm } from "../../ui/formulario";
import { Boton, Card, H } from "../../ui/primitives";
import { Conciliar, type Comparado } from "./Conciliar";
import { FormAjuste } from "./FormAjuste";

/** Height of one row, fixed so that any number of them is windowed. */
export const ALTO_FILA = 61;
const MARGEN = 12 * ALTO_FILA;
const INICIAL: [number, number] = [0, Math.ceil((MARGEN + 1200) / ALTO_FILA) * ALTO_FILA];

export interface RegistroProps {
  cuenta: string;
  movs: Movimiento[];
  /** Today's balance of the account. */
  saldo: number;
  ajustar: (k: string, real: number, ts?: number) => void;
  conciliar: (k: string, real: number, ts: number) => void;
  volver: () => void;
}

const bloque: React.CSSProperties = {
  display: "block",
  whiteSpace: "nowrap",
  overflow: "hidden",
  textOverflow: "ellipsis",
};

const nombre = (cat: Catalogo, k: unknown) => cuentaDe(cat, k)?.name ?? String(k ?? "");

/** What a row says of its movement: a transfer names the other account, in or out. */
function detalle(cat: Catalogo, m: Movimiento, cuenta: string): { icono: string; titulo: string; tipo: string } {
  if (esTransferencia(m)) {
    const sale = m.cuenta === cuenta;
    return {
      icono: "\u21C4",
      titulo: String(m.desc ?? ""),
      tipo: sale ? `Transferencia a ${nombre(cat, m.destino)}` : `Transferencia de ${nombre(cat, m.cuenta)}`,
    };
  }
  if (m.tipo === AJUSTE) return { icono: "\u2696\uFE0F", titulo: String(m.desc ?? ""), tipo: "Ajuste de saldo" };
  const c = categoriaEn(cat, m.tipo, m.cat);
  return { icono: c.icon, titulo: String(m.desc ?? ""), tipo: c.label };
}

const Fila = React.memo(function Fila({
  m,
  delta,
  saldo,
  cuenta,
  moneda,
  pos,
  total,
}: {
  m: Movimiento;
  delta: number;
  saldo: number;
  cuenta: string;
  moneda: "$" | "Bs ";
  pos: number;
  total: number;
}) {
  const cat = useCatalogo();
  const d = detalle(cat, m, cuenta);
  const n = delta / 100;
  return (
    <li
      aria-posinset={pos + 1}
      aria-setsize={total}
      style={{
        height: ALTO_FILA,
        boxSizing: "border-box",
        borderBottom: "1px solid var(--border)",
        contain: "strict",
        display: "flex",
        alignItems: "center",
        gap: 12,
      }}
    >
      <span aria-hidden="true" style={{ width: 28, flexShrink: 0, fontSize: 18, textAlign: "center" }}>
        {d.icono}
      </span>
      <span style={{ display: "block", flex: 1, minWidth: 0 }}>
        <span style={{ ...bloque, fontSize: 14, fontWeight: 600 }}>{d.titulo}</span>
        <span style={{ ...bloque, ...detalleFila }}>
          {d.tipo} · {String(m.fecha ?? "")}
        </span>
      </span>
      <span style={{ textAlign: "right", flexShrink: 0 }}>
        <span style={{ ...cifra(14, n < 0 ? "var(--red)" : "var(--green)"), display: "block" }}>
          {(n < 0 ? "\u2212" : "\uFF0B") + moneda + dinero(Math.abs(n))}
        </span>
        <span style={{ display: "block", fontSize: 11, color: "var(--text3)", fontWeight: 600 }}>
          saldo {importe(saldo / 100, moneda)}
        </span>
      </span>
    </li>
  );
});

/** The rows from `desde` on (the newest `hasta` of them), only those near the viewport in the page. */
function Lista({
  r,
  movs,
  cuenta,
  hasta,
  titulo,
}: {
  r: DatosRegistro;
  movs: Movimiento[];
  cuenta: CuentaDef;
  hasta: number;
  titulo: string;
}) {
  const caja = useRef<HTMLDivElement>(null);
  // The first drawing holds what a tall window shows, before the list is measured.
  const [arriba, abajo] = useTramoVisible(caja, ALTO_FILA, MARGEN, INICIAL, true, hasta);
  const rango = [arriba / ALTO_FILA, abajo / ALTO_FILA];
  const moneda = cuenta.cur === "USD" ? "$" : "Bs ";

  const primera = Math.min(rango[0], hasta);
  const ultima = Math.min(rango[1], hasta);
  const filas: React.ReactElement[] = [];
  for (let j = primera; j < ultima; j++) {
    filas.push(
      // Keyed by place in the window: a scroll rewrites the rows already in the page.
      <Fila
        key={j - primera}
        m={(movs[r.indices[j]] ?? {}) as Movimiento}
        delta={r.delta[j]}
        saldo={r.saldo[j]}
        cuenta={cuenta.key}
        moneda={moneda}
        pos={j}
        total={hasta}
      />,
    );
  }
  return (
    <div ref={caja} data-registro="" style={{ position: "relative", height: hasta * ALTO_FILA }}>
      <ul
        aria-label={titulo}
        style={{
          listStyle: "none",
          margin: 0,
          padding: 0,
          position: "absolute",
          left: 0,
          right: 0,
          top: primera * ALTO_FILA,
        }}
      >
        {filas}
      </ul>
    </div>
  );
}

export function Registro({ cuenta: key, movs, saldo, ajustar, conciliar, volver }: RegistroProps) {
  const cat = useCatalogo();
  const cuenta = cuentaDe(cat, key);
  // Undated movements (the example data) stand at the moment the register is drawn.
  const r = useMemo(() => registroDe(movs, key, saldo, Date.now()), [movs, key, saldo]);
  const [forma, setForma] = useState<"ajustar" | "conciliar" | null>(null);
  const [comparado, setComparado] = useState<Comparado | null>(null);
  if (!cuenta) return null;
  const moneda = cuenta.cur === "USD" ? "$" : "Bs ";
  const n = r.indices.length;
  const hasta = comparado ? despuesDe(r, comparado.ts) : n;
  const titulo = comparado
    ? `${hasta === 1 ? "1 movimiento" : `${entero(hasta)} movimientos`} después del ${comparado.dia}`
    : "Movimientos, el más reciente primero";
  const cerrar = () => {
    setForma(null);
    setComparado(null);
  };

  return (
    <div style={pantalla}>
      <Boton
        onClick={volver}
        style={{ color: "var(--text3)", fontSize: 13, fontWeight: 600, padding: 0, marginBottom: 10 }}
      >
        ‹ Mi dinero
      </Boton>
      <H sub={`${n === 1 ? "1 movimiento" : `${entero(n)} movimientos`} \u2022 saldo de hoy ${importe(saldo, moneda)}`}>
        {cuenta.icon} {cuenta.name}
      </H>
      {forma === null && (
        <div style={{ display: "flex", gap: 8, flexWrap: "wrap", marginBottom: 12 }}>
          <BotonForm
            variante="suave"
            onClick={() => setForma("ajustar")}
            style={{ flex: 1, padding: 10, fontSize: 14 }}
          >
            Ajustar saldo
          </BotonForm>
          <BotonForm
            variante="suave"
            onClick={() => setForma("conciliar")}
            style={{ flex: 1, padding: 10, fontSize: 14 }}
          >
            Conciliar con el banco
          </BotonForm>
        </div>
      )}
      {forma === "ajustar" && (
        <Card style={{ marginBottom: 12, paddingBottom: 6 }}>
          <FormAjuste cuenta={cuenta} saldo={saldo} ajustar={ajustar} cerrar={cerrar} />
        </Card>
      )}
      {forma === "conciliar" && (
        <Conciliar
          cuenta={cuenta}
          registro={r}
          comparado={comparado}
          comparar={setComparado}
          conciliar={conciliar}
          cerrar={cerrar}
        />
      )}
      <h2 style={{ fontSize: 14, fontWeight: 700, margin: "6px 0 4px" }}>{titulo}</h2>
      {hasta === 0 ? (
        <p style={{ fontSize: 13, color: "var(--text3)" }}>
          {comparado ? "Nada anotado después de ese día." : "Todavía no hay movimientos en esta cuenta."}
        </p>
      ) : (
        <Lista r={r} movs={movs} cuenta={cuenta} hasta={hasta} titulo={titulo} />
      )}
      {!comparado && n > 0 && (
        <p style={{ fontSize: 12, color: "var(--text3)", marginTop: 8 }}>
          Antes de todo lo anotado: {importe(r.saldo[n] / 100, moneda)}
        </p>
      )}
    </div>
  );
}
