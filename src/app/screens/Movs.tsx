// Movements: a fold-out form to record an expense, an income or a transfer, and the full list,
// newest first. A row opens its movement in the form, to correct or delete it.
import React, { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { CUENTAS, categoriaDe, tiene, type Categoria, type CuentaKey, type Movimiento } from "../core/catalog";
import { AJUSTE, esTransferencia, indiceDe } from "../core/movimientos";
import { cifra as estiloCifra, detalleFila, pantalla } from "../ui/estilos";
import { Boton, H } from "../ui/primitives";
import { dinero } from "../ui/cifras";
import { FormMov, formDe, formInicial, montoValido, type Form } from "./FormMov";

export interface MovsProps {
  movs: Movimiento[];
  addMov: (m: Movimiento) => void;
  tasa: number;
  /** Replaces the movement shown at `pos` (with `id`) by `m`, keeping its id. */
  editMov?: (id: number, m: Movimiento, pos?: number) => void;
  delMov?: (id: number, pos?: number) => void;
}

export { montoValido };

/** Name of the account of a row; data restored from elsewhere may carry a key we do not know. */
function nombreCuenta(key: unknown): string {
  if (tiene(CUENTAS, key)) return CUENTAS[key as CuentaKey].name;
  return typeof key === "string" && key.trim() !== "" ? key : "Cuenta desconocida";
}

/** A movement open in the form: where it was, and only the fields the person changed. */
interface Edicion {
  id: Movimiento["id"];
  pos: number;
  cambios: Partial<Form>;
}

export function Movs({ movs, addMov, tasa, editMov, delMov }: MovsProps) {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<Form>(() => formInicial());
  const [edicion, setEdicion] = useState<Edicion | null>(null);
  const arriba = useRef<HTMLDivElement>(null);

  const abrirMov = useCallback((m: Movimiento, pos: number) => {
    setEdicion({ id: m.id, pos, cambios: {} });
    setOpen(true);
    // The form is above the list: bring it into view for a row clicked far down.
    arriba.current?.scrollIntoView?.({ block: "start" });
  }, []);

  const cerrar = () => {
    setEdicion(null);
    setOpen(false);
  };

  // The movement as it is stored now: it may change while the form is open (an undo), or be gone.
  const i = edicion ? indiceDe(movs ?? [], edicion.id, edicion.pos) : -1;
  const actual = i >= 0 ? movs[i] : null;
  const perdida = edicion !== null && actual === null;
  useEffect(() => {
    if (perdida) cerrar();
  }, [perdida]);

  const guardarNuevo = (m: Movimiento) => {
    addMov(m);
    setForm({ ...form, desc: "", monto: "", montoDestino: "", tasaOp: "", fecha: formInicial().fecha });
    setOpen(false);
  };

  return (
    <div ref={arriba} style={{ ...pantalla, scrollMarginTop: 12 }}>
      <H sub="Cada bolívar y cada dólar, anotado. Eso ya te pone por delante del 90%.">💸 Movimientos</H>

      <Boton
        variante="primario"
        aria-expanded={open}
        onClick={() => (open ? cerrar() : setOpen(true))}
        style={{ marginBottom: 14, ...(open ? { background: "var(--surface2)", color: "var(--text2)" } : null) }}
      >
        {open ? "\u2715 Cancelar" : "\uFF0B Anotar movimiento"}
      </Boton>

      {open && edicion && actual && (
        <FormMov
          key={`e${edicion.pos}:${String(edicion.id)}`}
          form={{ ...formDe(actual), ...edicion.cambios }}
          setForm={(p) => setEdicion({ ...edicion, cambios: { ...edicion.cambios, ...p } })}
          tasa={tasa}
          original={actual}
          guardar={(m) => {
            editMov?.(edicion.id, m, i);
            cerrar();
          }}
          eliminar={() => {
            delMov?.(edicion.id, i);
            cerrar();
          }}
        />
      )}
      {open && !edicion && (
        <FormMov
          key="nuevo"
          form={form}
          setForm={(p) => setForm((f) => ({ ...f, ...p }))}
          tasa={tasa}
          original={null}
          guardar={guardarNuevo}
        />
      )}

      <ListaMovs movs={movs ?? []} abrir={abrirMov} />
    </div>
  );
}

/** Height of one row: padding 11 + tile 38 + padding 11 + border 1. Fixed, so long lists can be windowed. */
export const ALTO_FILA = 61;
/** From this many movements on, only the rows near the viewport are in the document. */
export const VENTANA_DESDE = 300;
const MARGEN_FILAS = 20;

const TRANSFERENCIA_CAT: Categoria = { label: "Transferencia", icon: "\u21C4", color: "#0984E3" };
const AJUSTE_CAT: Categoria = { label: "Ajuste de saldo", icon: "\u2696\uFE0F", color: "#7A8699" };

const simbolo = (cur: unknown) => (cur === "USD" ? "$" : "Bs ");
const cifra = (n: unknown) => (typeof n === "number" ? dinero(n) : "\u2014");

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
  if (m.tipo === AJUSTE) {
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
  return (
    <span style={{ ...base, color: gasto ? "var(--red)" : "var(--green)" }}>
      {gasto ? "\u2212" : "\uFF0B"}
      {simbolo(m.cur)}
      {cifra(m.monto)}
    </span>
  );
}

const bloque: React.CSSProperties = {
  display: "block",
  whiteSpace: "nowrap",
  overflow: "hidden",
  textOverflow: "ellipsis",
};

function Fila({
  m,
  i,
  abrir,
  total,
}: {
  m: Movimiento;
  i: number;
  abrir: (m: Movimiento, pos: number) => void;
  total?: number;
}) {
  const t = esTransferencia(m);
  const cat = t ? TRANSFERENCIA_CAT : m.tipo === AJUSTE ? AJUSTE_CAT : categoriaDe(m);
  const cuentas = t ? `${nombreCuenta(m.cuenta)} → ${nombreCuenta(m.destino)}` : nombreCuenta(m.cuenta);
  return (
    <li
      aria-posinset={total === undefined ? undefined : i + 1}
      aria-setsize={total}
      style={{ height: ALTO_FILA, borderBottom: "1px solid var(--border)" }}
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
}

/** Keys from the ids, made unique where restored data repeats an id. */
function claves(movs: Movimiento[], desde: number, hasta: number): string[] {
  const vistos = new Set<string>();
  const out: string[] = [];
  for (let i = desde; i < hasta; i++) {
    let key = String((movs[i] ?? ({} as Movimiento)).id);
    if (vistos.has(key)) key = `${key}#${i}`;
    vistos.add(key);
    out.push(key);
  }
  return out;
}

/**
 * Every movement, newest first. A long history (years of a busy household) would put hundreds of
 * thousands of elements in the page and freeze it for seconds on opening and on every save, so from
 * VENTANA_DESDE movements on the list keeps its full height but holds only the rows near the viewport;
 * scrolling brings any movement in.
 */
// Memoised: typing in the form re-renders the screen, never the list.
const ListaMovs = React.memo(function ListaMovs({
  movs,
  abrir,
}: {
  movs: Movimiento[];
  abrir: (m: Movimiento, pos: number) => void;
}) {
  const ul = useRef<HTMLUListElement>(null);
  const largo = movs.length >= VENTANA_DESDE;
  const [rango, setRango] = useState<[number, number]>(() => [0, Math.min(movs.length, MARGEN_FILAS * 3)]);

  useLayoutEffect(() => {
    if (!largo) return;
    let pedido = 0;
    const medir = () => {
      pedido = 0;
      const el = ul.current;
      if (!el) return;
      const arriba = -el.getBoundingClientRect().top;
      const desde = Math.max(0, Math.floor(arriba / ALTO_FILA) - MARGEN_FILAS);
      const hasta = Math.min(movs.length, Math.ceil((arriba + window.innerHeight) / ALTO_FILA) + MARGEN_FILAS);
      setRango((r) => (r[0] === desde && r[1] === hasta ? r : [desde, hasta]));
    };
    const pedir = () => {
      if (!pedido) pedido = requestAnimationFrame(medir);
    };
    medir();
    window.addEventListener("scroll", pedir, { passive: true });
    window.addEventListener("resize", pedir);
    return () => {
      window.removeEventListener("scroll", pedir);
      window.removeEventListener("resize", pedir);
      if (pedido) cancelAnimationFrame(pedido);
    };
  }, [largo, movs.length]);

  if (movs.length === 0) return null;
  if (!largo) {
    const keys = claves(movs, 0, movs.length);
    return (
      <ul style={{ listStyle: "none", margin: 0, padding: 0 }}>
        {movs.map((m, i) => (
          <Fila key={keys[i]} m={(m ?? {}) as Movimiento} i={i} abrir={abrir} />
        ))}
      </ul>
    );
  }
  const desde = Math.min(rango[0], movs.length);
  const hasta = Math.min(rango[1], movs.length);
  const keys = claves(movs, desde, hasta);
  const filas: React.ReactElement[] = [];
  for (let i = desde; i < hasta; i++) {
    filas.push(
      <Fila key={keys[i - desde]} m={(movs[i] ?? {}) as Movimiento} i={i} abrir={abrir} total={movs.length} />,
    );
  }
  return (
    <ul
      ref={ul}
      style={{
        listStyle: "none",
        margin: 0,
        padding: 0,
        paddingTop: desde * ALTO_FILA,
        height: movs.length * ALTO_FILA,
      }}
    >
      {filas}
    </ul>
  );
});
