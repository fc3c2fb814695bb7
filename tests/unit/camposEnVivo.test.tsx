// The fields that change the data as they are typed (a budget, the rate), with the real screens and
// store: one edit of a field is one change of the store and one undo step back to what it was.
import React from "react";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { _cancelarProgramado } from "../../src/app/platform/backup";
import { App } from "../../src/app/state/App";
import { PAUSA_MS } from "../../src/app/ui/useUnaEdicion";
import { sinHost } from "../fake/enJsdom";
import { mesDe } from "../../src/app/core/figuras";
import { presupuestoEn } from "../../src/app/core/sobresMes";

let escritos: string[];
const realSet = Storage.prototype.setItem;
const guardado = (k: string) => JSON.parse(localStorage.getItem("kivoFin_" + k)!);
// The budget the stored comida envelope plans for the current month.
const presupuesto = () => presupuestoEn(guardado("sobres")[0], mesDe(new Date()));

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
  localStorage.clear();
  escritos = [];
  vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
    escritos.push(k.replace("kivoFin_", ""));
    realSet.call(this, k, v);
  });
  sinHost();
  Object.defineProperty(window, "innerWidth", { value: 1024, configurable: true, writable: true });
  render(<App />);
  escritos = [];
});
afterEach(() => {
  cleanup();
  _cancelarProgramado();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

interface Campo {
  pantalla: string;
  campo: () => HTMLInputElement;
  /** The slices one edit writes: the rate also records today's entry of its history. */
  slices: string[];
  valor: () => number;
  antes: string;
  texto: string;
  nuevo: number;
  mensaje: string;
}

const CAMPOS: [string, Campo][] = [
  [
    "a budget",
    {
      pantalla: "Sobres",
      campo: () => screen.getByLabelText("Presupuesto de Comida y mercado"),
      slices: ["sobres"],
      valor: presupuesto,
      antes: "120,00",
      texto: "50",
      nuevo: 50,
      mensaje: "Presupuesto cambiado",
    },
  ],
  [
    "the rate",
    {
      pantalla: "Ajustes",
      campo: () => screen.getByRole("textbox", { name: "💱 Tasa BCV (Bs por $)" }),
      slices: ["tasa", "tasas"],
      valor: () => guardado("tasa"),
      antes: "92,47",
      texto: "36,5",
      nuevo: 36.5,
      // The example movements are undated: a new rate today revalues its two bolívar ones.
      mensaje: "Tasa cambiada · Cambia el valor en $ de 2 movimientos",
    },
  ],
];

const ir = (nombre: string) => fireEvent.click(screen.getByRole("button", { name: new RegExp(nombre) }));
const deshacer = () => screen.getByRole("button", { name: "Deshacer" });
const mensaje = () => screen.getByRole("status").textContent;

/** Types `texto` key by key over the selected text, as a person does. */
function teclear(f: HTMLInputElement, texto: string, pausa = 0) {
  let v = "";
  for (const k of texto) {
    v += k;
    fireEvent.change(f, { target: { value: v } });
    if (pausa) act(() => void vi.advanceTimersByTime(pausa));
  }
}

describe.each(CAMPOS)("typing into %s", (_c, c) => {
  it.each([
    ["leaving the field", (f: HTMLInputElement) => fireEvent.blur(f)],
    ["Enter", (f: HTMLInputElement) => fireEvent.keyDown(f, { key: "Enter" })],
    ["a pause", () => act(() => void vi.advanceTimersByTime(PAUSA_MS))],
  ])("ends in one write and one undo step back to the value before, at %s", (_fin, terminar) => {
    ir(c.pantalla);
    const f = c.campo();
    fireEvent.focus(f);
    teclear(f, c.texto);
    expect(escritos).toEqual([]); // nothing is written keystroke by keystroke
    terminar(f);
    expect(escritos).toEqual(c.slices);
    expect(c.valor()).toBe(c.nuevo);
    expect(mensaje()).toBe(c.mensaje + "Deshacer");
    fireEvent.blur(f);
    act(() => deshacer().click());
    expect(c.valor()).not.toBe(c.nuevo);
    expect(f.value).toBe(c.antes);
  });

  it("undoes an edit with pauses in it back to the value before the edit, not to the last pause", () => {
    ir(c.pantalla);
    const f = c.campo();
    fireEvent.focus(f);
    teclear(f, c.texto, PAUSA_MS + 10);
    expect(c.valor()).toBe(c.nuevo);
    fireEvent.blur(f);
    act(() => deshacer().click());
    expect(f.value).toBe(c.antes);
  });

  it('a press on "Deshacer" that takes the focus from the field undoes the whole edit', () => {
    ir(c.pantalla);
    const f = c.campo();
    fireEvent.focus(f);
    teclear(f, "9");
    act(() => void vi.advanceTimersByTime(PAUSA_MS));
    teclear(f, c.texto); // still pending when the button is pressed
    const boton = deshacer();
    fireEvent.blur(f); // the press takes the focus first: the last typing is handed on
    act(() => boton.click());
    expect(f.value).toBe(c.antes);
  });

  it("makes a new edit after leaving the field its own undo step", () => {
    ir(c.pantalla);
    const f = c.campo();
    fireEvent.focus(f);
    teclear(f, "7");
    fireEvent.blur(f);
    fireEvent.focus(f);
    teclear(f, c.texto);
    fireEvent.blur(f);
    act(() => deshacer().click());
    expect(f.value).toBe("7,00");
  });
});

describe("the budget field", () => {
  it.each([
    // typed, budget stored, the field after leaving it
    ["", 0, "0,00"],
    ["   ", 0, "0,00"],
    ["abc", 120, "120,00"],
    ["-3", 120, "120,00"],
  ])("emptied or refused: %j stores %s and shows %j", (texto, budget, despues) => {
    ir("Sobres");
    const f = screen.getByLabelText("Presupuesto de Comida y mercado") as HTMLInputElement;
    fireEvent.focus(f);
    fireEvent.change(f, { target: { value: texto } });
    fireEvent.blur(f);
    expect(presupuesto()).toBe(budget);
    expect(f.value).toBe(despues);
    expect(document.body.textContent).toContain(budget === 0 ? "\u2212$42,00 de más" : "quedan $78,00");
  });
});
