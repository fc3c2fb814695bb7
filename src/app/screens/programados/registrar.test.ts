import type { Pendiente, Programado } from "../../core/programados";
import { registroDe } from "./registrar";

const prog = (p: Partial<Programado>): Programado => ({
  id: 3,
  tipo: "gasto",
  montoTipo: "fijo",
  monto: 45,
  cur: "USD",
  cuenta: "efectivo",
  cat: "servicios",
  desc: "Condominio",
  repite: "mensual",
  inicio: "2027-01-05",
  ...p,
});

describe("Registrar fills the movement form from the schedule", () => {
  it.each<[string, Partial<Programado>, string, object, object, string]>([
    [
      "a fixed $ amount, overdue: its own day",
      {},
      "2027-02-05",
      { monto: "45", fecha: "05/02/2027", cuenta: "efectivo", cat: "servicios" },
      { programado: 3, ocurrencia: "2027-02-05" },
      "Registrando «Condominio» del 05/02.",
    ],
    [
      "priced at $45 paid in Bs: the form opens on its price, the Bs worked out there",
      { cur: "BS", cuenta: "pm", precioUSD: 45, monto: null },
      "2027-02-10",
      { enPrecio: true, precioUSD: "45", monto: "", fecha: "10/02/2027", cuenta: "pm" },
      { programado: 3, ocurrencia: "2027-02-10" },
      "Registrando «Condominio» del 10/02.",
    ],
    [
      "approximate: the real amount asked, a later day recorded today",
      { montoTipo: "aproximado" },
      "2027-02-12",
      { monto: "", fecha: "10/02/2027" },
      { programado: 3, ocurrencia: "2027-02-12" },
      "Escribe el monto real de «Condominio» del 12/02 (≈ $45,00).",
    ],
    [
      "asked every time",
      { montoTipo: "preguntar", monto: null },
      "2027-02-10",
      { monto: "" },
      { programado: 3 },
      "Escribe el monto de «Condominio» del 10/02.",
    ],
    [
      "a transfer: both accounts and what enters",
      { tipo: "transferencia", cuenta: "zelle", destino: "pm", monto: 20, montoDestino: 1735, cat: "transferencia" },
      "2027-02-10",
      { tipo: "transferencia", cuenta: "zelle", destino: "pm", monto: "20", montoDestino: "1735" },
      { programado: 3 },
      "Registrando «Condominio» del 10/02.",
    ],
  ])("%s", (_, p, fecha, plantilla, enlace, nota) => {
    const x: Pendiente = { programado: prog(p), fecha, ocurrencia: fecha, vencido: fecha < "2027-02-10" };
    const r = registroDe(x, 86.75, "2027-02-10");
    expect(r.plantilla).toMatchObject(plantilla);
    expect(r.enlace).toMatchObject(enlace);
    expect(r.nota).toBe(nota);
  });
});
