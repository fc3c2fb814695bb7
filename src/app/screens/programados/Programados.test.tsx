import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import { FECHA_ILEGIBLE } from "../../core/dias";
import type { Programado } from "../../core/programados";
import { CADA_INVALIDO, DIA_INVALIDO, SIN_DESC, SIN_ENTRA, SIN_MONTO, VECES_INVALIDAS } from "./campos";
import { Programados } from "./Programados";

function pantalla(programados: Programado[] = []) {
  const f = {
    addProg: vi.fn(),
    editProg: vi.fn(),
    editProgDesde: vi.fn(),
    delProg: vi.fn(),
    pausarProg: vi.fn(),
  };
  render(<Programados programados={programados} {...f} />);
  return f;
}

const escribir = (label: string, v: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: v } });
const boton = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

type Paso = [label: string, valor: string] | [boton: string] | ["check", string];
const hacer = (pasos: Paso[]) => {
  for (const p of pasos) {
    if (p[0] === "check") fireEvent.click(screen.getByLabelText(p[1]!));
    else if (p.length === 1) boton(p[0]);
    else escribir(p[0], p[1]);
  }
};

describe("creating a schedule", () => {
  const casos: [string, Paso[], Partial<Programado>][] = [
    [
      "the condominio priced at 45 dollars paid in Bs from Pago Móvil, monthly on the 5th",
      [
        ["Descripción", "Condominio"],
        ["Cuenta", "pm"],
        ["check", "Precio en $ (se paga en Bs a la tasa del día)"],
        ["Precio en $", "45"],
        ["Día del mes (el último si el mes es más corto)", "5"],
        ["Primera vez (día/mes/año)", "05/02/2027"],
      ],
      {
        desc: "Condominio",
        cuenta: "pm",
        cur: "BS",
        precioUSD: 45,
        monto: null,
        repite: "mensual",
        dia: 5,
        inicio: "2027-02-05",
      },
    ],
    [
      "the quincena in Bs on the 15th and the last day",
      [
        ["＋ Ingreso"],
        ["Descripción", "Quincena"],
        ["Cuenta", "bsBanco"],
        ["Monto en Bs", "9.000"],
        ["Se repite", "quincenal"],
        ["Primera vez (día/mes/año)", "15/02/2027"],
      ],
      {
        tipo: "ingreso",
        cat: "sueldo",
        cur: "BS",
        monto: 9000,
        repite: "quincenal",
        quincena: "15yUltimo",
        precioUSD: null,
      },
    ],
    [
      "4 cuotas cada 14 días, approximate",
      [
        ["Descripción", "Nevera"],
        ["Aproximado"],
        ["Monto aproximado en $", "60,5"],
        ["Se repite", "cada14"],
        ["Termina", "veces"],
        ["Cuántas veces en total", "4"],
        ["Primera vez (día/mes/año)", "01/02/2027"],
      ],
      { montoTipo: "aproximado", monto: 60.5, repite: "cada14", veces: 4, fin: null },
    ],
    [
      "a transfer between currencies asked every time",
      [
        ["⇄ Transferencia"],
        ["Descripción", "Cambio de dólares"],
        ["Sale de", "zelle"],
        ["Entra a", "pm"],
        ["Preguntar cada vez"],
        ["Se repite", "semanal"],
      ],
      { tipo: "transferencia", montoTipo: "preguntar", monto: null, cuenta: "zelle", destino: "pm", repite: "semanal" },
    ],
  ];
  it.each(casos)("%s", (_, pasos, esperado) => {
    const f = pantalla();
    boton("＋ Nuevo programado");
    hacer(pasos);
    boton("Guardar");
    expect(f.addProg).toHaveBeenCalledTimes(1);
    expect(f.addProg.mock.calls[0][0]).toMatchObject(esperado);
  });

  it.each<[string, Paso[], string]>([
    ["no description", [], SIN_DESC],
    ["no amount", [["Descripción", "Luz"]], SIN_MONTO],
    [
      "a day of month 32",
      [
        ["Descripción", "Luz"],
        ["Monto en $", "5"],
        ["Día del mes (el último si el mes es más corto)", "32"],
      ],
      DIA_INVALIDO,
    ],
    [
      "every 0 days",
      [
        ["Descripción", "Luz"],
        ["Monto en $", "5"],
        ["Se repite", "dias"],
        ["Cada cuántos días", "0"],
      ],
      CADA_INVALIDO,
    ],
    [
      "instalments not a number",
      [
        ["Descripción", "Luz"],
        ["Monto en $", "5"],
        ["Termina", "veces"],
        ["Cuántas veces en total", "dos"],
      ],
      VECES_INVALIDAS,
    ],
    [
      "a start that is no day",
      [
        ["Descripción", "Luz"],
        ["Monto en $", "5"],
        ["Primera vez (día/mes/año)", "31/02/2027"],
      ],
      FECHA_ILEGIBLE,
    ],
    [
      "a transfer between currencies without what enters",
      [["⇄ Transferencia"], ["Descripción", "Cambio"], ["Sale de", "zelle"], ["Entra a", "pm"], ["Sale en $", "20"]],
      SIN_ENTRA,
    ],
  ])("refuses %s with a Spanish reason, saving nothing", (_, pasos, aviso) => {
    const f = pantalla();
    boton("＋ Nuevo programado");
    hacer(pasos);
    boton("Guardar");
    expect(f.addProg).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe(aviso);
  });
});

describe("a stored schedule", () => {
  const condominio: Programado = {
    id: 7,
    tipo: "gasto",
    montoTipo: "fijo",
    monto: null,
    precioUSD: 45,
    cur: "BS",
    cuenta: "pm",
    cat: "servicios",
    desc: "Condominio",
    repite: "mensual",
    dia: 5,
    inicio: "2020-01-05",
  };

  it("is listed with its amount and repetition, and pauses and deletes by its own buttons", () => {
    vi.spyOn(window, "confirm").mockReturnValue(true);
    const f = pantalla([condominio]);
    expect(screen.getByRole("list", { name: "Tus programados" }).textContent).toContain(
      "$45,00 en Bs · cada mes el 5 · Pago Móvil",
    );
    boton("Pausar Condominio");
    expect(f.pausarProg).toHaveBeenCalledWith(7, true);
    boton("Eliminar Condominio");
    expect(f.delProg).toHaveBeenCalledWith(7);
  });

  it.each<[string, string, "editProg" | "editProgDesde", unknown[]]>([
    [
      "from a later day: split there",
      "05/03/2030",
      "editProgDesde",
      [7, "2030-03-05", expect.objectContaining({ precioUSD: 50 })],
    ],
    [
      "from its first day: the schedule itself",
      "05/01/2020",
      "editProg",
      [7, expect.objectContaining({ id: 7, precioUSD: 50, inicio: "2020-01-05" })],
    ],
  ])("a correction %s", (_, desde, accion, args) => {
    const f = pantalla([condominio]);
    boton("Editar Condominio");
    escribir("Precio en $", "50");
    escribir("El cambio vale desde (día/mes/año)", desde);
    boton("Guardar cambios");
    expect(f[accion]).toHaveBeenCalledWith(...args);
  });
});
