// The movement form's fields as typed, shared by the screen (which holds them) and the form.
import { tiene, type Movimiento } from "../../core/catalog";
import { CATALOGO_BASE, categoriasVisibles, cuentasVisibles, type Catalogo } from "../../core/catalogo";
import { textoFecha } from "../../core/fechas";
import { numeroEditable } from "../../core/montos";
import { precioDe } from "../../core/precio";
import { AJUSTE, META, TRANSFERENCIA, esTransferencia, type TipoMov } from "../../core/movimientos";

export type Tipo = TipoMov;

export interface Form {
  tipo: Tipo;
  cat: string;
  desc: string;
  monto: string;
  cuenta: string;
  fecha: string;
  destino: string;
  montoDestino: string;
  tasaOp: string;
  /** "Tasa de esta operación" of a bolívar expense or income: empty follows the day's rate. */
  tasaMov: string;
  /** "Precio en $" of a bolívar expense or income: the amount is typed in $ and paid in Bs. */
  enPrecio: boolean;
  precioUSD: string;
}

export const DEFECTO: Record<"gasto" | "ingreso", string> = { gasto: "comida", ingreso: "sueldo" };

/** The category a new movement of a type starts on: the usual one, or the first in view when it is hidden. */
export function categoriaInicial(cat: Catalogo, tipo: "gasto" | "ingreso"): string {
  const visibles = categoriasVisibles(cat, tipo);
  return visibles.some((c) => c.key === DEFECTO[tipo]) ? DEFECTO[tipo] : (visibles[0]?.key ?? DEFECTO[tipo]);
}

/** An account in view: `k` when it is, else the first in view other than `no`. */
function enVista(cat: Catalogo, k: string, no?: string): string {
  const visibles = cuentasVisibles(cat);
  if (visibles.some((c) => c.key === k)) return k;
  return (visibles.find((c) => c.key !== no) ?? visibles[0])?.key ?? k;
}

export const formInicial = (now: Date = new Date(), cat: Catalogo = CATALOGO_BASE): Form => {
  const cuenta = enVista(cat, "efectivo");
  return {
    tipo: "gasto",
    cat: categoriaInicial(cat, "gasto"),
    desc: "",
    monto: "",
    cuenta,
    fecha: textoFecha(now),
    destino: enVista(cat, "pm", cuenta),
    montoDestino: "",
    tasaOp: "",
    tasaMov: "",
    enPrecio: false,
    precioUSD: "",
  };
};

/** The form filled in with a movement of the list. An undated one (the example data) shows no date. */
export function formDe(m: Movimiento, cat: Catalogo = CATALOGO_BASE): Form {
  const cuentaKey = (k: unknown, otra: string): string => (tiene(cat.cuentas, k) ? k : otra);
  const tipo: Tipo =
    m.tipo === "ingreso" || m.tipo === TRANSFERENCIA || m.tipo === AJUSTE || m.tipo === META ? m.tipo : "gasto";
  const t = esTransferencia(m) ? m : null;
  const precio = precioDe(m);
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
    enPrecio: precio !== null,
    precioUSD: numeroEditable(precio),
  };
}
