// The movement form's fields as typed, shared by the screen (which holds them) and the form.
import { CUENTAS, tiene, type CuentaKey, type Movimiento } from "../../core/catalog";
import { textoFecha } from "../../core/fechas";
import { numeroEditable } from "../../core/montos";
import { AJUSTE, META, TRANSFERENCIA, esTransferencia, type TipoMov } from "../../core/movimientos";

export type Tipo = TipoMov;

export interface Form {
  tipo: Tipo;
  cat: string;
  desc: string;
  monto: string;
  cuenta: CuentaKey;
  fecha: string;
  destino: CuentaKey;
  montoDestino: string;
  tasaOp: string;
  /** "Tasa de esta operación" of a bolívar expense or income: empty follows the day's rate. */
  tasaMov: string;
}

export const DEFECTO: Record<"gasto" | "ingreso", string> = { gasto: "comida", ingreso: "sueldo" };

export const formInicial = (now: Date = new Date()): Form => ({
  tipo: "gasto",
  cat: "comida",
  desc: "",
  monto: "",
  cuenta: "efectivo",
  fecha: textoFecha(now),
  destino: "pm",
  montoDestino: "",
  tasaOp: "",
  tasaMov: "",
});

const cuentaKey = (k: unknown, otra: CuentaKey): CuentaKey => (tiene(CUENTAS, k) ? (k as CuentaKey) : otra);

/** The form filled in with a movement of the list. An undated one (the example data) shows no date. */
export function formDe(m: Movimiento): Form {
  const tipo: Tipo =
    m.tipo === "ingreso" || m.tipo === TRANSFERENCIA || m.tipo === AJUSTE || m.tipo === META ? m.tipo : "gasto";
  const t = esTransferencia(m) ? m : null;
  return {
    tipo,
    cat: String(m.cat ?? ""),
    desc: String(m.desc ?? ""),
    monto: numeroEditable(m.monto),
    cuenta: cuentaKey(m.cuenta, "efectivo"),
    fecha: typeof m.ts === "number" ? textoFecha(new Date(m.ts)) : "",
    destino: cuentaKey(t?.destino, "pm"),
    montoDestino: numeroEditable(t?.montoDestino),
    tasaOp: "",
    // Only a rate the person set shows: a copy of the day's rate is no rate of the movement's own.
    tasaMov: !t && m.tasaPropia === true ? numeroEditable(m.tasa) : "",
  };
}
