// The schedule form's fields as typed, and the schedule they make (or the reason they make none).
import { FECHA_ILEGIBLE } from "../../core/dias";
import { cuentaDe, type Catalogo } from "../../core/catalogo";
import { leerFecha, textoFecha } from "../../core/fechas";
import { montoValido } from "../../core/movimientos";
import { dinero, numeroEditable } from "../../core/montos";
import type { Programado, Quincena, Repite, TipoMonto, TipoProgramado } from "../../core/programados";
import { claveDia } from "../../core/tasas";

export interface FormProg {
  tipo: TipoProgramado;
  desc: string;
  cuenta: string;
  destino: string;
  cat: string;
  montoTipo: TipoMonto;
  monto: string;
  /** "Precio en $" of a Bs account: the amount typed is the price in dollars. */
  enDolares: boolean;
  montoDestino: string;
  repite: Repite;
  cada: string;
  quincena: Quincena;
  dia: string;
  inicio: string;
  termina: "nunca" | "fecha" | "veces";
  fin: string;
  veces: string;
}

export const SIN_DESC = "Escribe qué es (ej: condominio, quincena).";
export const SIN_MONTO = "Escribe el monto, o elige «Preguntar cada vez».";
export const SIN_DESTINO = "Elige dos cuentas distintas.";
export const SIN_ENTRA = "Escribe lo que entra en la otra cuenta.";
export const CADA_INVALIDO = "Cada cuántos días: un número entero desde 1.";
export const DIA_INVALIDO = "El día del mes va del 1 al 31.";
export const VECES_INVALIDAS = "Cuántas veces: un número entero desde 1.";
export const FIN_ANTES = "El último día no puede ser antes del primero.";

export const formProgInicial = (now: Date = new Date()): FormProg => ({
  tipo: "gasto",
  desc: "",
  cuenta: "efectivo",
  destino: "pm",
  cat: "servicios",
  montoTipo: "fijo",
  monto: "",
  enDolares: false,
  montoDestino: "",
  repite: "mensual",
  cada: "30",
  quincena: "15yUltimo",
  dia: String(now.getDate()),
  inicio: textoFecha(now),
  termina: "nunca",
  fin: "",
  veces: "",
});

const aTexto = (k: string) => {
  const [y, m, d] = k.split("-").map(Number);
  return textoFecha(new Date(y, m - 1, d));
};

/** The form filled in with a stored schedule. */
export function formDeProg(p: Programado): FormProg {
  const enDolares = p.cur === "BS" && typeof p.precioUSD === "number";
  return {
    ...formProgInicial(),
    tipo: p.tipo,
    desc: p.desc,
    cuenta: p.cuenta,
    destino: p.destino ?? "pm",
    cat: p.cat,
    montoTipo: p.montoTipo,
    monto: numeroEditable(enDolares ? p.precioUSD : p.monto),
    enDolares,
    montoDestino: numeroEditable(p.montoDestino),
    repite: p.repite,
    cada: String(p.cada ?? 30),
    quincena: p.quincena ?? "15yUltimo",
    dia: String(p.dia ?? Number(p.inicio.slice(8))),
    inicio: aTexto(p.inicio),
    termina: p.veces != null ? "veces" : p.fin ? "fecha" : "nunca",
    fin: p.fin ? aTexto(p.fin) : "",
    veces: p.veces != null ? String(p.veces) : "",
  };
}

/** A typed day as a day key, or null. */
export function claveDe(texto: string): string | null {
  const f = leerFecha(texto);
  return f ? claveDia(new Date(f.y, f.m, f.d)) : null;
}

const entero = (t: string, min: number, max = Infinity): number | null => {
  const n = Number(t.trim());
  return t.trim() !== "" && Number.isInteger(n) && n >= min && n <= max ? n : null;
};

/** The schedule the fields describe (without its id), or the Spanish reason it is not one yet. */
export function leerFormProg(f: FormProg, cat: Catalogo): { ok: Omit<Programado, "id"> } | { error: string } {
  const desc = f.desc.trim();
  if (desc === "") return { error: SIN_DESC };
  const cuenta = cuentaDe(cat, f.cuenta);
  if (!cuenta) return { error: SIN_DESTINO };
  const transferencia = f.tipo === "transferencia";
  const destino = transferencia ? cuentaDe(cat, f.destino) : undefined;
  if (transferencia && (!destino || destino.key === cuenta.key)) return { error: SIN_DESTINO };
  const montoTipo: TipoMonto = f.montoTipo;
  const monto = montoTipo === "preguntar" ? null : montoValido(f.monto);
  if (montoTipo !== "preguntar" && monto === null) return { error: SIN_MONTO };
  const enDolares = !transferencia && cuenta.cur === "BS" && f.enDolares;
  const entreMonedas = transferencia && destino !== undefined && destino.cur !== cuenta.cur;
  const montoDestino = entreMonedas && montoTipo !== "preguntar" ? montoValido(f.montoDestino) : null;
  if (entreMonedas && montoTipo !== "preguntar" && montoDestino === null) return { error: SIN_ENTRA };
  const inicio = claveDe(f.inicio);
  if (inicio === null) return { error: FECHA_ILEGIBLE };
  const p: Omit<Programado, "id"> = {
    tipo: f.tipo,
    montoTipo,
    monto: enDolares ? null : monto,
    cur: cuenta.cur,
    cuenta: cuenta.key,
    cat: transferencia ? "transferencia" : f.cat,
    desc,
    repite: f.repite,
    inicio,
    // Every optional field said, so a correction over a stored schedule leaves none of the old ones.
    precioUSD: null,
    destino: null,
    montoDestino: null,
    cada: null,
    quincena: null,
    dia: null,
    fin: null,
    veces: null,
  };
  if (enDolares) p.precioUSD = monto;
  if (transferencia && destino) {
    p.destino = destino.key;
    p.montoDestino = entreMonedas ? montoDestino : monto;
  }
  if (f.repite === "dias") {
    const cada = entero(f.cada, 1, 3660);
    if (cada === null) return { error: CADA_INVALIDO };
    p.cada = cada;
  }
  if (f.repite === "quincenal") p.quincena = f.quincena;
  if (f.repite === "mensual") {
    const dia = entero(f.dia, 1, 31);
    if (dia === null) return { error: DIA_INVALIDO };
    p.dia = dia;
  }
  if (f.termina === "fecha") {
    const fin = claveDe(f.fin);
    if (fin === null) return { error: FECHA_ILEGIBLE };
    if (fin < inicio) return { error: FIN_ANTES };
    p.fin = fin;
  }
  if (f.termina === "veces") {
    const veces = entero(f.veces, 1, 10000);
    if (veces === null) return { error: VECES_INVALIDAS };
    p.veces = veces;
  }
  return { ok: p };
}

/** The amount as the lists say it: "$45,00", "≈ $45,00", "$45,00 en Bs", "Monto a preguntar". */
export function textoMonto(p: Programado): string {
  if (p.montoTipo === "preguntar") return "Monto a preguntar";
  const aprox = p.montoTipo === "aproximado" ? "\u2248 " : "";
  if (p.cur === "BS" && typeof p.precioUSD === "number") return `${aprox}$${dinero(p.precioUSD)} en Bs`;
  return `${aprox}${p.cur === "BS" ? "Bs " : "$"}${dinero(Number(p.monto) || 0)}`;
}
