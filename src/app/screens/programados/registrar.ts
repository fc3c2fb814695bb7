// What "Registrar" on a due item opens: the movement form filled in from the schedule, the link the
// movement will carry, and what the form says above it (the real amount asked for when it varies).
import { textoFecha } from "../../core/fechas";
import { numeroEditable } from "../../core/montos";
import { diaCorto, montoPropuesto, pideMonto, type Enlace, type Pendiente } from "../../core/programados";
import type { Form } from "../movimientos/campos";
import { textoMonto } from "./campos";

export interface Registro {
  plantilla: Partial<Form>;
  /** Written onto the movement saved: its schedule and occurrence. */
  enlace: Enlace;
  nota: string;
}

const aTexto = (k: string) => {
  const [y, m, d] = k.split("-").map(Number);
  return textoFecha(new Date(y, m - 1, d));
};

export function registroDe(x: Pendiente, tasa: number, hoy: string): Registro {
  const p = x.programado;
  const pide = pideMonto(p);
  const monto = pide ? null : montoPropuesto(p, tasa);
  // A movement is never dated ahead: one due later is recorded today.
  const fecha = aTexto(x.fecha < hoy ? x.fecha : hoy);
  const plantilla: Partial<Form> = {
    tipo: p.tipo,
    desc: p.desc,
    cuenta: p.cuenta,
    monto: monto === null ? "" : numeroEditable(monto),
    fecha,
    tasaMov: "",
    tasaOp: "",
    montoDestino: "",
  };
  if (p.tipo === "transferencia") {
    if (p.destino) plantilla.destino = p.destino;
    plantilla.montoDestino = pide || p.montoDestino == null ? "" : numeroEditable(p.montoDestino);
  } else {
    plantilla.cat = p.cat;
    // A price in $ paid in Bs opens as "Precio en $": the form works out the Bs at the rate of the day
    // it is recorded on, and stores both.
    if (p.cur === "BS" && typeof p.precioUSD === "number" && p.precioUSD > 0) {
      plantilla.enPrecio = true;
      plantilla.precioUSD = p.montoTipo === "fijo" ? numeroEditable(p.precioUSD) : "";
      plantilla.monto = "";
    }
  }
  const enlace: Enlace = { programado: p.id, ocurrencia: x.ocurrencia };
  const de = `«${p.desc}» del ${diaCorto(x.fecha, hoy)}`;
  const nota =
    p.montoTipo === "preguntar"
      ? `Escribe el monto de ${de}.`
      : pide
        ? `Escribe el monto real de ${de} (${textoMonto(p)}).`
        : `Registrando ${de}.`;
  return { plantilla, enlace, nota };
}
