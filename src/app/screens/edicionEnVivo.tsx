// For the edit forms' tests: every edit form over a record that changes while the form is open (a
// payment, an undo) shows the record as it is now, and its save writes back only what the person
// changed. Each feature's test gives its cases; the steps are the same for all.
import React from "react";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

export const HOY = new Date(2026, 11, 16, 10).getTime();
export const escribir = (label: string, v: string) =>
  fireEvent.change(screen.getByLabelText(label), { target: { value: v } });
const valor = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;
export const pulsar = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
export const abrirFila = () => fireEvent.click(within(screen.getAllByRole("listitem")[0]).getByRole("button"));

export interface Caso {
  /** The screen showing `registro`, its save callback a mock. */
  pantalla: (registro: any, guardar: ReturnType<typeof vi.fn>) => React.ReactElement;
  antes: unknown;
  abrir: () => void;
  /** What the person changes in the form. */
  tocar: () => void;
  /** The record as it is after the change made while the form was open. */
  despues: unknown;
  /** A field the person did not touch, and what it must show after the change. */
  muestra: [string, string];
  guardar: string;
  /** What the save must hand on: the record as it is now, with the person's change. */
  esperado: unknown;
}

export function probarEdicionEnVivo(casos: [string, Caso][]): void {
  describe.each(casos)("the form of %s", (_c, c) => {
    it("shows the record as it is now and saves only the person's change onto it", () => {
      const guardar = vi.fn();
      const r = render(c.pantalla(c.antes, guardar));
      c.abrir();
      c.tocar();
      r.rerender(c.pantalla(c.despues, guardar));
      expect(valor(c.muestra[0])).toBe(c.muestra[1]);
      pulsar(c.guardar);
      expect(guardar.mock.calls).toEqual([c.esperado]);
    });
  });
}
