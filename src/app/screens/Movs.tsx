// Movements: a fold-out form to record an expense or an income, and the full list, newest first.
import React, { useLayoutEffect, useRef, useState } from "react";
import { CATS_GASTO, CATS_INGRESO, CUENTAS, CUENTA_KEYS, categoriaDe, tiene, type CuentaKey, type Movimiento } from "../core/catalog";
import { hoy } from "../core/format";
import { escribirNumero, leerNumero } from "../core/numero";
import { campo as campoBase, cifra, detalleFila, pantalla } from "../ui/estilos";
import { Boton, Card, H } from "../ui/primitives";
import { dinero } from "../ui/cifras";

export interface MovsProps {
  movs: Movimiento[];
  addMov: (m: Movimiento) => void;
  tasa: number;
}

type Tipo = "gasto" | "ingreso";

interface Form {
  tipo: Tipo;
  cat: string;
  desc: string;
  monto: string;
  cuenta: CuentaKey;
}

const INICIAL: Form = { tipo: "gasto", cat: "comida", desc: "", monto: "", cuenta: "efectivo" };
const DEFECTO: Record<Tipo, string> = { gasto: "comida", ingreso: "sueldo" };

const campo: React.CSSProperties = { ...campoBase, marginBottom: 10 };

/** The amount as a usable positive number, or null (nothing, unreadable, zero, negative, or too large to hold). */
export function montoValido(texto: string): number | null {
  const n = leerNumero(texto);
  return n !== null && n > 0 ? n : null;
}

/** Name of the account of a row; data restored from elsewhere may carry a key we do not know. */
function nombreCuenta(key: unknown): string {
  if (tiene(CUENTAS, key)) return CUENTAS[key as CuentaKey].name;
  return typeof key === "string" && key.trim() !== "" ? key : "Cuenta desconocida";
}

export function Movs({ movs, addMov, tasa }: MovsProps) {
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<Form>(INICIAL);

  const cats = form.tipo === "gasto" ? CATS_GASTO : CATS_INGRESO;
  const cuenta = CUENTAS[form.cuenta];
  const leido = montoValido(form.monto);
  const rechazado = form.monto.trim() !== "" && leido === null;
  const conversion = cuenta.cur === "BS" && leido !== null ? leido / tasa : null;

  const guardar = () => {
    const monto = montoValido(form.monto);
    const desc = form.desc.trim();
    if (monto === null || desc === "") return;
    const ahora = Date.now();
    addMov({
      id: ahora,
      tipo: form.tipo,
      cat: form.cat,
      desc,
      monto,
      cur: cuenta.cur,
      cuenta: form.cuenta,
      fecha: hoy(new Date(ahora)),
      ts: ahora,
    });
    setForm({ ...form, desc: "", monto: "" });
    setOpen(false);
  };

  const tipoBtn = (t: Tipo, texto: string) => {
    const elegido = form.tipo === t;
    return (
      <Boton
        variante="segmento"
        elegido={elegido}
        color={t === "gasto" ? "var(--red)" : "var(--green)"}
        onClick={() => setForm({ ...form, tipo: t, cat: DEFECTO[t] })}
      >
        {texto}
      </Boton>
    );
  };

  // Restored lists may repeat an id; keep row keys unique without giving up stable keys.

  return (
    <div style={pantalla}>
      <H sub="Cada bolívar y cada dólar, anotado. Eso ya te pone por delante del 90%.">💸 Movimientos</H>

      <Boton
        variante="primario"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        style={{ marginBottom: 14, ...(open ? { background: "var(--surface2)", color: "var(--text2)" } : null) }}
      >
        {open ? "\u2715 Cancelar" : "\uFF0B Anotar movimiento"}
      </Boton>

      {open && (
        <Card style={{ marginBottom: 16, animation: "fadeUp .3s ease both" }}>
          <div style={{ display: "flex", gap: 8, marginBottom: 12 }}>
            {tipoBtn("gasto", "\u2212 Gasto")}
            {tipoBtn("ingreso", "\uFF0B Ingreso")}
          </div>

          <div style={{ display: "flex", flexWrap: "wrap", gap: 6, marginBottom: 12 }}>
            {Object.keys(cats).map((k) => {
              const c = cats[k];
              const elegida = form.cat === k;
              return (
                <Boton key={k} variante="chip" elegido={elegida} color={c.color} onClick={() => setForm({ ...form, cat: k })}>
                  {c.icon} {c.label}
                </Boton>
              );
            })}
          </div>

          <input
            type="text"
            aria-label="Descripción"
            placeholder="¿Qué fue? (ej: mercado, pasaje…)"
            value={form.desc}
            onChange={(e) => setForm({ ...form, desc: e.target.value })}
            style={campo}
          />
          {/* The native look is dropped: WebKitGTK would paint the closed list with the light system
              theme, leaving the theme's light text unreadable. The arrow is drawn instead. */}
          <div style={{ position: "relative" }}>
            <select
              aria-label="Cuenta"
              value={form.cuenta}
              onChange={(e) => setForm({ ...form, cuenta: e.target.value as CuentaKey })}
              style={{ ...campo, appearance: "none", WebkitAppearance: "none", paddingRight: 36 }}
            >
              {CUENTA_KEYS.map((k) => (
                <option key={k} value={k} style={{ background: "var(--surface2)", color: "var(--text)" }}>
                  {`${CUENTAS[k].icon} ${CUENTAS[k].name} (${CUENTAS[k].cur === "USD" ? "$" : "Bs"})`}
                </option>
              ))}
            </select>
            <span
              aria-hidden="true"
              style={{
                position: "absolute",
                right: 14,
                top: 0,
                bottom: 10,
                display: "flex",
                alignItems: "center",
                fontSize: 12,
                color: "var(--text3)",
                pointerEvents: "none",
              }}
            >
              ▼
            </span>
          </div>
          {/* A text field, not type="number": the typed text reaches the reading as is, so "12,5" is 12.5.
              It keeps what is typed; leaving it shows the amount that will be saved, in the app's format. */}
          <input
            type="text"
            inputMode="decimal"
            autoComplete="off"
            aria-label="Monto"
            aria-invalid={rechazado || undefined}
            placeholder={`Monto en ${cuenta.cur === "USD" ? "$" : "Bs"}`}
            value={form.monto}
            onChange={(e) => setForm({ ...form, monto: e.target.value })}
            onBlur={() => leido !== null && setForm((f) => ({ ...f, monto: escribirNumero(leido) }))}
            style={{ ...campo, ...(rechazado ? { borderColor: "var(--red)" } : null) }}
          />
          {conversion !== null && Number.isFinite(conversion) && (
            <div style={{ fontSize: 12, color: "var(--text3)", margin: "-2px 0 10px" }}>≈ ${dinero(conversion)} a tasa BCV</div>
          )}
          <Boton variante="guardar" onClick={guardar}>
            Guardar
          </Boton>
        </Card>
      )}

      <ListaMovs movs={movs ?? []} />
    </div>
  );
}

/** Height of one row: padding 11 + tile 38 + padding 11 + border 1. Fixed, so long lists can be windowed. */
export const ALTO_FILA = 61;
/** From this many movements on, only the rows near the viewport are in the document. */
export const VENTANA_DESDE = 300;
const MARGEN_FILAS = 20;

function Fila({ m, pos, total }: { m: Movimiento; pos?: number; total?: number }) {
  const cat = categoriaDe(m);
  const gasto = m.tipo === "gasto";
  return (
    <li
      aria-posinset={pos}
      aria-setsize={total}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 12,
        height: ALTO_FILA,
        padding: "11px 0",
        borderBottom: "1px solid var(--border)",
      }}
    >
      <div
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
      </div>
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ fontSize: 14, fontWeight: 600, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
          {String(m.desc ?? "")}
        </div>
        <div style={{ ...detalleFila, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
          {cat.label} · {nombreCuenta(m.cuenta)} · {String(m.fecha ?? "")}
        </div>
      </div>
      <div style={cifra(15, gasto ? "var(--red)" : "var(--green)")}>
        {gasto ? "\u2212" : "\uFF0B"}
        {m.cur === "USD" ? "$" : "Bs "}
        {typeof m.monto === "number" ? dinero(m.monto) : "\u2014"}
      </div>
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
const ListaMovs = React.memo(function ListaMovs({ movs }: { movs: Movimiento[] }) {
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
          <Fila key={keys[i]} m={(m ?? {}) as Movimiento} />
        ))}
      </ul>
    );
  }
  const desde = Math.min(rango[0], movs.length);
  const hasta = Math.min(rango[1], movs.length);
  const keys = claves(movs, desde, hasta);
  const filas: React.ReactElement[] = [];
  for (let i = desde; i < hasta; i++) {
    filas.push(<Fila key={keys[i - desde]} m={(movs[i] ?? {}) as Movimiento} pos={i + 1} total={movs.length} />);
  }
  return (
    <ul
      ref={ul}
      style={{ listStyle: "none", margin: 0, padding: 0, paddingTop: desde * ALTO_FILA, height: movs.length * ALTO_FILA }}
    >
      {filas}
    </ul>
  );
});
