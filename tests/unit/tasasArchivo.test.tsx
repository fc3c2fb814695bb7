// The rate history's "Elegir archivo CSV" through the host's text_import (its open dialog and its size
// bound), never a file read by the page itself: the text into the field, the host's refusal said,
// nothing on cancel, and a file too long for a list of rates refused before it reaches the field.
import React from "react";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { abrirTexto, DEMASIADO_GRANDE } from "../../src/app/platform/importar";
import { HistorialTasas, TASAS_DEMASIADO_GRANDE } from "../../src/app/screens/ajustes/HistorialTasas";
import { conHost, FakeHost, sinHost } from "../fake/enJsdom";

afterEach(() => {
  cleanup();
  sinHost();
});

async function elegir(h: FakeHost) {
  render(
    <HistorialTasas
      tasas={[]}
      tasaDia={() => {}}
      quitarTasaDia={() => {}}
      importarTasas={() => {}}
      abrirTexto={abrirTexto}
      now={new Date(2026, 11, 16)}
    />,
  );
  fireEvent.click(screen.getByRole("button", { name: "Pegar o importar" }));
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name: "Elegir archivo CSV" }));
  });
  expect(h.calls.map((c) => c[0])).toEqual(["text_import"]);
  return screen.getByLabelText("Días y tasas para importar") as HTMLTextAreaElement;
}

describe("a file of rates", () => {
  it.each([
    ["a list of days", "01/12/2026;36,50\n02/12/2026;36,72\n", undefined, "01/12/2026;36,50\n02/12/2026;36,72\n", null],
    ["cancelled", null, undefined, "", null],
    ["refused by the host as too large", "", DEMASIADO_GRANDE, "", DEMASIADO_GRANDE],
    ["longer than a list of rates", "01/12/2026;36,50\n".repeat(70000), undefined, "", TASAS_DEMASIADO_GRANDE],
  ])("%s", async (_c, elegido, falla, campo, aviso) => {
    const h = conHost(new FakeHost());
    h.elegidoTexto = elegido;
    if (falla) h.falla.text_import = falla;
    expect((await elegir(h)).value).toBe(campo);
    if (aviso) screen.getByText(aviso);
    if (campo) screen.getByText(/^Se agregan 2 días/);
  });
});
