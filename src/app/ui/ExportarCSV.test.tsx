import React from "react";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { ExportarCSV, PREPARANDO_CSV } from "./ExportarCSV";

afterEach(cleanup);

describe("Exportar CSV", () => {
  it("shows its progress while the file is made, then the outcome; a second click meanwhile starts nothing", async () => {
    let avance: (h: number) => void = () => {};
    let terminar: (t: string) => void = () => {};
    let llamadas = 0;
    render(
      <ExportarCSV
        exportar={(_movs, _nombre, a) => {
          llamadas++;
          avance = a!;
          return new Promise((ok) => (terminar = ok));
        }}
        que={() => ({ filas: [], nombre: "movimientos.csv" })}
      />,
    );
    const boton = screen.getByRole("button", { name: "Exportar CSV" });
    fireEvent.click(boton);
    expect(screen.getByRole("status").textContent).toBe(PREPARANDO_CSV);
    act(() => avance(0.42));
    const barra = screen.getByRole("progressbar", { name: "Progreso de la exportación" });
    expect(barra.getAttribute("value")).toBe("42");
    fireEvent.click(boton);
    expect(llamadas).toBe(1);
    await act(async () => terminar("Archivo CSV guardado \u2713"));
    expect(screen.queryByRole("progressbar")).toBeNull();
    expect(screen.getByRole("status").textContent).toBe("Archivo CSV guardado \u2713");
  });
});
