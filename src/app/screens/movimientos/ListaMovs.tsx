// The movements list: month by month, newest first, each month under a header with its income,
// spending and balance. A row opens its movement in the form, to correct or delete it.
import React, { useRef } from "react";
import { useTramoVisible } from "../../ui/tramoVisible";
import type { Categoria, Movimiento } from "../../core/catalog";
import { categoriaEn } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { nombreCuenta } from "../../core/busqueda";
import { balanceBs, balanceUSD, nombreMes, type Agrupado, type Grupo, type Totales } from "../../core/meses";
import { AJUSTE, META, esTransferencia } from "../../core/movimientos";
import { dinero } from "../../core/montos";
import { textoPrecio } from "../../core/precio";
import { cifra as estiloCifra, detalleFila } from "../../ui/estilos";
import { Boton } from "../../ui/primitives";

/** Height of one row: padding 11 + tile 38 + padding 11 + border 1. Fixed, so long lists can be windowed. */
export const ALTO_FILA = 61;
/** Height of a month's header (three lines of text and a gap above). Fixed for the same reason. */
export const ALTO_MES = 84;
/** From this many rows on, only the rows and headers near the viewport are in the document. */
export const VENTANA_DESDE = 300;
const MARGEN = 12 * ALTO_FILA;

const TRANSFERENCIA_CAT: Categoria = { label: "Transferencia", icon: "\u21C4", color: "#0984E3" };
const AJUSTE_CAT: Categoria = { label: "Ajuste de saldo", icon: "\u2696\uFE0F", color: "#7A8699" };
const META_CAT: Categoria = { label: "Meta de ahorro", icon: "\u{1F3AF}", color: "#F5C64F" };

const simbolo = (cur: unknown) => (cur === "USD" ? "$" : "Bs ");
const cifra = (n: unknown) => (typeof n === "number" ? dinero(n) : "\u2014");

/** A signed figure: "＋$12,00", "−Bs 3,50". */
export function conSigno(n: number, moneda: "$" | "Bs "): string {
  return (n < 0 ? "\u2212" : "\uFF0B") + moneda + dinero(Math.abs(n));
}

function Importe({ m }: { m: Movimiento }) {
  const base: React.CSSProperties = { ...estiloCifra(15, "var(--text2)"), textAlign: "right" };
  if (esTransferencia(m)) {
    return (
      <span style={base}>
        <span style={{ display: "block" }}>
          {simbolo(m.cur)}
          {cifra(m.monto)}
        </span>
        <span style={{ display: "block", fontSize: 11, fontWeight: 700, color: "var(--text3)" }}>
          → {simbolo(m.curDestino)}
          {cifra(m.montoDestino)}
        </span>
      </span>
    );
  }
  if (m.tipo === AJUSTE || m.tipo === META) {
    const n = typeof m.monto === "number" ? m.monto : 0;
    return (
      <span style={base}>
        {n < 0 ? "\u2212" : "\uFF0B"}
        {simbolo(m.cur)}
        {cifra(Math.abs(n))}
      </span>
    );
  }
  const gasto = m.tipo === "gasto";
  const precio = textoPrecio(m);
  const importe = (
    <>
      {gasto ? "\u2212" : "\uFF0B"}
      {simbolo(m.cur)}
      {cifra(m.monto)}
    </>
  );
  if (precio !== null) {
    // Priced in dollars: the Bs paid, then the price and the rate it was paid at.
    return (
      <span style={{ ...base, color: gasto ? "var(--red)" : "var(--green)" }}>
        <span style={{ display: "block" }}>{importe}</span>
        <span style={{ display: "block", fontSize: 11, fontWeight: 700, color: "var(--text3)" }}>· {precio}</span>
      </span>
    );
  }
  return <span style={{ ...base, color: gasto ? "var(--red)" : "var(--green)" }}>{importe}</span>;
}

const bloque: React.CSSProperties = {
  display: "block",
  whiteSpace: "nowrap",
  overflow: "hidden",
  textOverflow: "ellipsis",
};

const Fila = React.memo(function Fila({
  m,
  i,
  abrir,
  pos,
  total,
}: {
  m: Movimiento;
  i: number;
  abrir: (m: Movimiento, pos: number) => void;
  pos: number;
  total: number;
}) {
  const t = esTransferencia(m);
  const catalogo = useCatalogo();
  const cat = t
    ? TRANSFERENCIA_CAT
    : m.tipo === AJUSTE
      ? AJUSTE_CAT
      : m.tipo === META
        ? META_CAT
        : categoriaEn(catalogo, m.tipo, m.cat);
  const cuentas = t
    ? `${nombreCuenta(m.cuenta, catalogo)} → ${nombreCuenta(m.destino, catalogo)}`
    : nombreCuenta(m.cuenta, catalogo);
  return (
    <li
      aria-posinset={pos + 1}
      aria-setsize={total}
      // Its size never depends on what it holds: a row whose text changes is laid out on its own.
      style={{ height: ALTO_FILA, borderBottom: "1px solid var(--border)", contain: "strict" }}
    >
      <Boton
        onClick={() => abrir(m, i)}
        style={{
          display: "flex",
          alignItems: "center",
          gap: 12,
          width: "100%",
          height: "100%",
          padding: "11px 0",
          color: "inherit",
          font: "inherit",
          textAlign: "left",
        }}
      >
        <span
          aria-hidden="true"
          style={{
            width: 38,
            height: 38,
            borderRadius: 11,
            flexShrink: 0,
            display: "flex",
            alignItems: "center",
            justifyContent: "center",
            fontSize: 18,
            background: cat.color + "18",
          }}
        >
          {cat.icon}
        </span>
        <span style={{ display: "block", flex: 1, minWidth: 0 }}>
          <span style={{ ...bloque, fontSize: 14, fontWeight: 600 }}>{String(m.desc ?? "")}</span>
          <span style={{ ...bloque, ...detalleFila }}>
            {cat.label} · {cuentas} · {String(m.fecha ?? "")}
          </span>
        </span>
        <Importe m={m} />
      </Boton>
    </li>
  );
});

/** Income and spending in dollars, and the bolívar movements' own, as a header or a summary shows them. */
export function LineasTotales({ t, fija = false }: { t: Totales; fija?: boolean }) {
  const bs = t.ingresoBs !== 0 || t.gastoBs !== 0;
  const linea: React.CSSProperties = { ...bloque, fontSize: 12, color: "var(--text3)" };
  return (
    <>
      <span style={linea}>
        entró ${dinero(t.ingresoUSD)} · salió ${dinero(t.gastoUSD)}
      </span>
      {/* Without bolívar movements a header keeps the line empty: its height is fixed. */}
      {(bs || fija) && (
        <span style={{ ...linea, minHeight: "1.2em" }}>
          {bs
            ? `en Bs: entró Bs ${dinero(t.ingresoBs)} · salió Bs ${dinero(t.gastoBs)} · ${conSigno(balanceBs(t), "Bs ")}`
            : null}
        </span>
      )}
    </>
  );
}

/** The balance of a month or of what was found: green when it grew, red when it shrank. */
export function Balance({ t, size = 16 }: { t: Totales; size?: number }) {
  const b = balanceUSD(t);
  return <span style={estiloCifra(size, b < 0 ? "var(--red)" : "var(--green)")}>{conSigno(b, "$")}</span>;
}

function CabeceraMes({ g }: { g: Grupo }) {
  return (
    <div
      style={{
        height: ALTO_MES,
        boxSizing: "border-box",
        contain: "strict",
        padding: "18px 0 8px",
        borderBottom: "1px solid var(--border)",
      }}
    >
      <div style={{ display: "flex", alignItems: "baseline", justifyContent: "space-between", gap: 8 }}>
        <h2 style={{ margin: 0, fontSize: 15, fontWeight: 800, ...bloque }}>{nombreMes(g.mes)}</h2>
        <Balance t={g.totales} />
      </div>
      <LineasTotales t={g.totales} fija />
    </div>
  );
}

/** Where each month starts in the list, and the whole height. */
function medidas(grupos: Grupo[]): { tops: number[]; alto: number } {
  const tops: number[] = [];
  let y = 0;
  for (const g of grupos) {
    tops.push(y);
    y += ALTO_MES + g.indices.length * ALTO_FILA;
  }
  return { tops, alto: y };
}

/**
 * The grouped list. A long history (years of a busy household) would put hundreds of thousands of
 * elements in the page and freeze it for seconds on opening and on every keystroke of a search, so
 * from VENTANA_DESDE rows on the list keeps its full height but holds only the headers and rows near
 * the viewport; scrolling brings any movement in.
 */
// Memoised: typing in the form re-renders the screen, never the list.
export const ListaMovs = React.memo(function ListaMovs({
  movs,
  vista,
  abrir,
}: {
  movs: Movimiento[];
  vista: Agrupado;
  abrir: (m: Movimiento, pos: number) => void;
}) {
  const caja = useRef<HTMLDivElement>(null);
  const { grupos } = vista;
  const largo = vista.totales.n >= VENTANA_DESDE;
  const { tops, alto } = React.useMemo(() => medidas(grupos), [grupos]);
  const rango = useTramoVisible(caja, ALTO_FILA, MARGEN, [0, 2 * MARGEN + 800], largo, grupos);

  if (grupos.length === 0) return null;
  const [y0, y1] = largo ? rango : [0, alto];
  const bloques: React.ReactElement[] = [];
  for (let k = 0; k < grupos.length; k++) {
    const g = grupos[k];
    const top = tops[k];
    const fin = top + ALTO_MES + g.indices.length * ALTO_FILA;
    if (fin <= y0 || top >= y1) continue;
    const primera = Math.max(0, Math.floor((y0 - top - ALTO_MES) / ALTO_FILA));
    const ultima = Math.min(g.indices.length, Math.ceil((y1 - top - ALTO_MES) / ALTO_FILA));
    const visibles = g.indices.slice(primera, ultima);
    // Keyed by place in the window, not by movement: a keystroke of a search or a scroll then
    // rewrites the text of the rows already in the page instead of replacing them, which in the web
    // view is most of what a keystroke costs.
    bloques.push(
      <div
        key={bloques.length}
        style={{
          position: "absolute",
          left: 0,
          right: 0,
          top: primera === 0 ? top : top + ALTO_MES + primera * ALTO_FILA,
        }}
      >
        {primera === 0 && <CabeceraMes g={g} />}
        {visibles.length > 0 && (
          <ul aria-label={nombreMes(g.mes)} style={{ listStyle: "none", margin: 0, padding: 0 }}>
            {visibles.map((i, j) => (
              <Fila
                key={j}
                m={(movs[i] ?? {}) as Movimiento}
                i={i}
                abrir={abrir}
                pos={primera + j}
                total={g.indices.length}
              />
            ))}
          </ul>
        )}
      </div>,
    );
  }
  return (
    <div ref={caja} data-lista-movs="" style={{ position: "relative", height: alto }}>
      {bloques}
    </div>
  );
});
