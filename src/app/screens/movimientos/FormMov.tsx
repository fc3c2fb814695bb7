// The movement form: an expense, an income or a transfer between two accounts, with its date.
// The same form corrects a movement of the list ("Guardar cambios") or deletes it ("Eliminar").
import React, { useState } from "react";
import { tiene, type Movimiento, type Saldos } from "../../core/catalog";
import {
  CATALOGO_BASE,
  cuentaDe,
  cuentasVisibles,
  categoriasVisibles,
  tablaDe,
  type Catalogo,
} from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { momentoDe } from "../../core/fechas";
import { hoy } from "../../core/dias";
import {
  AJUSTE,
  META,
  TRANSFERENCIA,
  esVinculado,
  lados,
  montoValido,
  transferencia as transferenciaDe,
} from "../../core/movimientos";
import { escribirNumero, leerNumero, dinero } from "../../core/montos";
import { bsDePrecio } from "../../core/precio";
import { TASA_INVALIDA, tasaUsable, valuacionDe, type Fuente, type TasaDia } from "../../core/tasas";
import { Aviso, BotonForm, campoDeForm, Etiquetado, ListaDesplegable } from "../../ui/formulario";
import { Boton, Card } from "../../ui/primitives";
import { ENTRADA_MS } from "../../ui/estilos";
import { useCambios } from "../../ui/useCambios";
import { signoDe } from "../../ui/cifras";
import { categoriaInicial, formDe, type Form } from "./campos";
import { AvisoSaldo } from "./AvisoSaldo";

export const DOS_CUENTAS = "Elige dos cuentas distintas.";
export const FALTAN_MONTOS = "Escribe lo que sale y lo que entra, o uno de los dos y la tasa de la operación.";

/**
 * Each account as the lists name it: "💵 Efectivo $ ($)"; those in view, and `tambien` (the one a
 * movement being corrected names) even when it is hidden.
 */
function opcionesCuenta(cat: Catalogo, tambien: string[]): (readonly [string, string])[] {
  const lista = cuentasVisibles(cat);
  for (const k of tambien) {
    const c = cuentaDe(cat, k);
    if (c && c.oculta && !lista.includes(c)) lista.push(c);
  }
  return lista.map((c) => [c.key, `${c.icon} ${c.name} (${c.cur === "USD" ? "$" : "Bs"})`] as const);
}

export interface FormMovProps {
  form: Form;
  /** Records the fields the person changed (only those: a correction writes back nothing else). */
  setForm: (cambios: Partial<Form>) => void;
  tasa: number;
  /** The rate history, for the rate a bolívar movement will be valued at. */
  tasas?: TasaDia[];
  /** The movement being corrected as it is stored now, or null for a new one. */
  original: Movimiento | null;
  guardar: (m: Movimiento) => void;
  eliminar?: () => void;
  /** The balances, to say when the movement would take an account below zero (it is still saved). */
  saldos?: Saldos;
}

/** What a movement whose amount is fixed here is, as its line in the form names it. */
function queEs(m: Movimiento | null): string {
  if (m?.tipo === META) return "\u{1F3AF} Meta de ahorro";
  if (m && typeof m.vale === "number") return "\u{1F91D} Abono de vale";
  return "\u2696\uFE0F Ajuste de saldo";
}

/** Which rate the dollar hint used: "de hoy", "del 15/12", "de esta operación". */
export function deQueTasa(f: Fuente, now: Date = new Date()): string {
  switch (f.de) {
    case "propia":
      return "de esta operación";
    case "hoy":
      return "de hoy";
    case "guardada":
      return "con que se anotó";
    case "dia": {
      const [y, m, d] = f.fecha.split("-");
      return `del ${d}/${m}${Number(y) === now.getFullYear() ? "" : "/" + y}`;
    }
  }
}

/**
 * The form over a stored movement: the person's changes put over the movement as it is now (it may
 * change while the form is open, an undo), so a save writes back only the fields the person changed.
 */
export function EditarMov(props: Omit<FormMovProps, "form" | "setForm"> & { original: Movimiento }) {
  const { valores, poner } = useCambios(formDe(props.original, useCatalogo()));
  return <FormMov {...props} form={valores} setForm={poner} />;
}

export function FormMov({ form, setForm, tasa, tasas, original, guardar, eliminar, saldos }: FormMovProps) {
  const [aviso, setAviso] = useState<string | null>(null);
  const cambiar = (p: Partial<Form>) => {
    setAviso(null);
    setForm(p);
  };
  const transferencia = form.tipo === TRANSFERENCIA;
  // An adjustment, and a movement an IOU's payment or a goal holds, keep their amount and account:
  // only the note and the date are corrected here.
  const ajuste = form.tipo === AJUSTE || form.tipo === META || (original !== null && esVinculado(original));
  const catalogo = useCatalogo();
  // The categories in view, and a hidden one the movement being corrected has (it keeps showing on it).
  const cats = categoriasVisibles(catalogo, form.tipo);
  const tabla = tablaDe(catalogo, form.tipo);
  if (original && tiene(tabla, form.cat) && tabla[form.cat].oculta) cats.push(tabla[form.cat]);
  const opciones = opcionesCuenta(catalogo, original ? [String(original.cuenta), form.cuenta, form.destino] : []);
  const cuenta = cuentaDe(catalogo, form.cuenta) ?? CATALOGO_BASE.cuentas.efectivo;
  const destino = cuentaDe(catalogo, form.destino) ?? CATALOGO_BASE.cuentas.pm;
  const entreMonedas = transferencia && cuenta.cur !== destino.cur;
  const leido = leerNumero(form.monto);
  const enBs = !transferencia && !ajuste && cuenta.cur === "BS";
  // A rate typed for this operation: empty follows the day's rate; anything else must be a usable rate.
  const tasaTipeada = form.tasaMov.trim() === "" ? null : leerNumero(form.tasaMov);
  const tasaPropia = tasaTipeada !== null && tasaUsable(tasaTipeada) ? tasaTipeada : null;
  const tasaRechazada = enBs && form.tasaMov.trim() !== "" && tasaPropia === null;
  // The hint values the movement as it will be counted: its own rate, else the rate of the day typed
  // (today's when the date is today or not yet readable).
  const ahoraForm = new Date();
  const sinTocarFecha = original !== null && form.fecha === formDe(original).fecha;
  const momento = momentoDe(form.fecha, ahoraForm);
  const tsHint = sinTocarFecha ? original.ts : "ts" in momento ? momento.ts : ahoraForm.getTime();
  /** How a bolívar movement of this form will be valued if it falls at `ts`. */
  const valuarEn = (ts: number | null | undefined, ahora: Date, sinTocar: boolean) =>
    valuacionDe(
      {
        ...(original ?? {}),
        cur: "BS",
        tipo: form.tipo,
        ts,
        ...(tasaPropia !== null ? { tasa: tasaPropia, tasaPropia: true } : { tasaPropia: false }),
        // A copy an earlier version stored counts only while the movement keeps its day.
        ...(tasaPropia === null && (!sinTocar || original?.cur !== "BS") ? { tasa: null } : {}),
      } as Movimiento,
      tasas ?? [],
      tasa,
      ahora,
    );
  const valuacion = enBs ? valuarEn(tsHint, ahoraForm, sinTocarFecha) : null;
  // "Precio en $": the amount is the price, and the Bs paid are the price at the valuation's rate.
  const conPrecio = enBs && form.enPrecio;
  const precio = conPrecio ? montoValido(form.precioUSD) : null;
  const bsPagados = precio !== null && valuacion ? bsDePrecio(precio, valuacion.tasa) : null;
  const conversion = !conPrecio && valuacion && leido !== null && leido > 0 ? leido / valuacion.tasa : null;
  const l = transferencia ? lados(cuenta.cur, destino.cur, form) : null;
  const signo = (c: "USD" | "BS" | string) => (c === "USD" ? "$" : "Bs");

  const alGuardar = () => {
    // The date: kept as it was when untouched, so correcting an amount never moves a movement.
    // One reading of the clock: a new movement's id is its time stamp.
    const ahora = new Date();
    let ts: number | null | undefined = original?.ts;
    let fecha = original?.fecha ?? "";
    const sinTocar = original !== null && form.fecha === formDe(original).fecha;
    if (!sinTocar) {
      const mo = momentoDe(form.fecha, ahora);
      if ("error" in mo) return setAviso(mo.error);
      ts = mo.ts;
      fecha = hoy(new Date(mo.ts));
    }
    const id = original?.id ?? ahora.getTime();
    const cuandoCampos = ts === null || ts === undefined ? { fecha } : { fecha, ts };
    if (ajuste && original) {
      const desc = form.desc.trim() || String(original.desc ?? "");
      return guardar({ ...original, desc, ...cuandoCampos });
    }
    if (transferencia) {
      if (form.cuenta === form.destino) return setAviso(DOS_CUENTAS);
      if (l === null || l.sale === null || l.entra === null) return setAviso(FALTAN_MONTOS);
      const t = transferenciaDe(
        { id, desc: form.desc, cuenta: form.cuenta, destino: form.destino },
        cuandoCampos,
        { sale: l.sale, entra: l.entra, tasa: l.tasa },
        catalogo,
      );
      return guardar(t);
    }
    const precioUSD = conPrecio ? montoValido(form.precioUSD) : null;
    let monto = conPrecio ? null : montoValido(form.monto);
    const desc = form.desc.trim();
    // An unusable amount or an empty description saves nothing, as the form always did.
    if ((monto === null && precioUSD === null) || desc === "") return;
    if (tasaRechazada) return setAviso(TASA_INVALIDA);
    let propia: Partial<Movimiento> = enBs && tasaPropia !== null ? { tasa: tasaPropia, tasaPropia: true } : {};
    if (precioUSD !== null) {
      // The rate of the day it is saved on (read again: the day may have changed since it was shown),
      // kept as the movement's own with the price.
      const t = valuarEn(ts, ahora, sinTocar).tasa;
      monto = bsDePrecio(precioUSD, t);
      propia = { tasa: t, tasaPropia: true, precioUSD };
    }
    guardar({
      id,
      tipo: form.tipo,
      cat: form.cat,
      desc,
      monto: monto as number,
      cur: cuenta.cur,
      cuenta: form.cuenta,
      ...cuandoCampos,
      ...propia,
    });
  };

  const tipoBtn = (t: "gasto" | "ingreso" | typeof TRANSFERENCIA, texto: string, color: string) => {
    const elegido = form.tipo === t;
    return (
      <Boton
        variante="segmento"
        elegido={elegido}
        color={color}
        onClick={() => cambiar(t === TRANSFERENCIA ? { tipo: t } : { tipo: t, cat: categoriaInicial(catalogo, t) })}
        style={{ padding: "11px 4px", whiteSpace: "nowrap" }}
      >
        {texto}
      </Boton>
    );
  };

  const selectCuenta = (etiqueta: string, valor: string, elegir: (k: string) => void) => (
    <div>
      {transferencia && (
        <span
          aria-hidden="true"
          style={{ display: "block", fontSize: 12, color: "var(--text3)", fontWeight: 600, marginBottom: 4 }}
        >
          {etiqueta}
        </span>
      )}
      <ListaDesplegable
        etiqueta={etiqueta}
        valor={valor}
        elegir={(v) => elegir(v)}
        opciones={opciones}
        estilo={campoDeForm}
      />
    </div>
  );

  const numero = (etiqueta: string, placeholder: string, valor: string, poner: (v: string) => void) => {
    // A text field, not type="number": the typed text reaches the reading as is, so "12,5" is 12.5.
    // It keeps what is typed; leaving it shows the amount that will be saved, in the app's format.
    const leidoAqui = montoValido(valor);
    const rechazado = valor.trim() !== "" && leidoAqui === null;
    return (
      <input
        type="text"
        inputMode="decimal"
        autoComplete="off"
        aria-label={etiqueta}
        aria-invalid={rechazado || undefined}
        placeholder={placeholder}
        value={valor}
        onChange={(e) => poner(e.target.value)}
        onBlur={() => leidoAqui !== null && escribirNumero(leidoAqui) !== valor && poner(escribirNumero(leidoAqui))}
        style={{ ...campoDeForm, ...(rechazado ? { borderColor: "var(--red)" } : null) }}
      />
    );
  };

  return (
    <Card style={{ marginBottom: 16, animation: `fadeUp ${ENTRADA_MS}ms ease both` }}>
      {original && (
        <div style={{ fontSize: 12, fontWeight: 700, color: "var(--gold)", marginBottom: 10 }}>
          ✏️ Corrigiendo un movimiento
        </div>
      )}
      {ajuste ? (
        <div style={{ fontSize: 14, marginBottom: 12 }}>
          {queEs(original)} de {cuenta.name}: {original ? signoDe(original) : ""}
          {cuenta.cur === "USD" ? "$" : "Bs "}
          {dinero(Math.abs(Number(original?.monto) || 0))}
        </div>
      ) : (
        <div style={{ display: "flex", gap: 8, marginBottom: 12 }}>
          {tipoBtn("gasto", "\u2212 Gasto", "var(--red)")}
          {tipoBtn("ingreso", "\uFF0B Ingreso", "var(--green)")}
          {tipoBtn(TRANSFERENCIA, "\u21C4 Transferencia", "var(--blue)")}
        </div>
      )}

      {!transferencia && !ajuste && (
        <div style={{ display: "flex", flexWrap: "wrap", gap: 6, marginBottom: 12 }}>
          {cats.map((c) => {
            const k = c.key;
            const elegida = form.cat === k;
            return (
              <Boton key={k} variante="chip" elegido={elegida} color={c.color} onClick={() => cambiar({ cat: k })}>
                {c.icon} {c.label}
              </Boton>
            );
          })}
        </div>
      )}

      <input
        type="text"
        aria-label="Descripción"
        placeholder={transferencia ? "Nota (opcional, ej: compra de dólares)" : "¿Qué fue? (ej: mercado, pasaje…)"}
        value={form.desc}
        onChange={(e) => cambiar({ desc: e.target.value })}
        style={campoDeForm}
      />
      {!ajuste && selectCuenta(transferencia ? "Sale de" : "Cuenta", form.cuenta, (k) => cambiar({ cuenta: k }))}
      {transferencia && selectCuenta("Entra a", form.destino, (k) => cambiar({ destino: k }))}
      {enBs && (
        <div style={{ display: "flex", gap: 6, marginBottom: 10 }}>
          <Boton
            variante="chip"
            elegido={!form.enPrecio}
            color="var(--blue)"
            onClick={() => cambiar({ enPrecio: false })}
          >
            Monto en Bs
          </Boton>
          <Boton
            variante="chip"
            elegido={form.enPrecio}
            color="var(--blue)"
            onClick={() => cambiar({ enPrecio: true })}
          >
            Precio en $
          </Boton>
        </div>
      )}
      {conPrecio &&
        numero("Precio en $", "Precio en $ (se paga en Bs)", form.precioUSD, (v) => cambiar({ precioUSD: v }))}
      {conPrecio && bsPagados !== null && valuacion && (
        <div style={{ fontSize: 12, color: "var(--text3)", margin: "-2px 0 10px" }}>
          = Bs {dinero(bsPagados)} a la tasa {deQueTasa(valuacion.fuente, ahoraForm)} (Bs {dinero(valuacion.tasa)})
        </div>
      )}
      {!ajuste &&
        !conPrecio &&
        numero(
          entreMonedas ? "Sale" : "Monto",
          entreMonedas ? `Sale (monto en ${signo(cuenta.cur)})` : `Monto en ${signo(cuenta.cur)}`,
          form.monto,
          (v) => cambiar({ monto: v }),
        )}
      {entreMonedas &&
        numero("Entra", `Entra (monto en ${signo(destino.cur)})`, form.montoDestino, (v) =>
          cambiar({ montoDestino: v }),
        )}
      {entreMonedas &&
        numero("Tasa de la operación", "Tasa de la operación (Bs por $)", form.tasaOp, (v) => cambiar({ tasaOp: v }))}
      {entreMonedas && l && l.tasa !== null && l.entra !== null && (
        <div style={{ fontSize: 12, color: "var(--text3)", margin: "-2px 0 10px" }}>
          Tasa de la operación: Bs {dinero(l.tasa)} por $1 · entran {destino.cur === "USD" ? "$" : "Bs "}
          {dinero(l.entra)}
        </div>
      )}
      {enBs &&
        numero("Tasa de esta operación", "Tasa de esta operación (opcional)", form.tasaMov, (v) =>
          cambiar({ tasaMov: v }),
        )}
      {saldos && !ajuste && (
        <AvisoSaldo
          saldos={saldos}
          original={original}
          mov={{
            tipo: form.tipo,
            cuenta: form.cuenta,
            monto: transferencia ? l?.sale : conPrecio ? bsPagados : montoValido(form.monto),
            destino: form.destino,
            montoDestino: l?.entra,
          }}
        />
      )}
      {conversion !== null && valuacion && Number.isFinite(conversion) && (
        <div style={{ fontSize: 12, color: "var(--text3)", margin: "-2px 0 10px" }}>
          ≈ ${dinero(conversion)} a la tasa {deQueTasa(valuacion.fuente, ahoraForm)} (Bs {dinero(valuacion.tasa)})
        </div>
      )}
      <Etiquetado texto="Fecha (día/mes/año)">
        <input
          type="text"
          inputMode="numeric"
          autoComplete="off"
          placeholder={original ? "Sin fecha (cuenta en todos los meses)" : "dd/mm/aaaa"}
          value={form.fecha}
          onChange={(e) => cambiar({ fecha: e.target.value })}
          style={campoDeForm}
        />
      </Etiquetado>
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={alGuardar} style={{ flex: 2 }}>
          {original ? "Guardar cambios" : "Guardar"}
        </BotonForm>
        {original && eliminar && (
          <BotonForm variante="peligro" onClick={eliminar} style={{ flex: 1 }}>
            Eliminar
          </BotonForm>
        )}
      </div>
    </Card>
  );
}
