import React from "react";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { FECHA_FUTURA, FECHA_ILEGIBLE } from "../../core/dias";
import { TASA_INVALIDA, type TasaDia } from "../../core/tasas";
import { FILAS_VISIBLES, HistorialTasas } from "./HistorialTasas";

const AHORA = new Date(2026, 11, 16, 9, 30);
const TASAS: TasaDia[] = [
  { fecha: "2026-12-01", tasa: 40 },
  { fecha: "2026-12-15", tasa: 42 },
];

afterEach(cleanup);

function montar(tasas = TASAS) {
  const f = { tasaDia: vi.fn(), quitarTasaDia: vi.fn(), importarTasas: vi.fn() };
  render(<HistorialTasas tasas={tasas} {...f} now={AHORA} />);
  return f;
}
const escribir = (nombre: string, v: string) =>
  fireEvent.change(screen.getByLabelText(nombre), { target: { value: v } });

describe("the rate history in Settings", () => {
  it("lists newest first with the change from the entry before", () => {
    montar();
    const filas = screen.getAllByRole("listitem").map((li) => li.textContent);
    expect(filas[0]).toMatch(/^15\/12\/2026 Bs 42,00 \+5,00 %Corregir/);
    expect(filas[1]).toMatch(/^01\/12\/2026 Bs 40,00 Corregir/);
  });

  it.each([
    ["17/12/2026", "40", FECHA_FUTURA],
    ["ayer", "40", FECHA_ILEGIBLE],
    ["10/12/2026", "0", TASA_INVALIDA],
    ["10/12/2026", "abc", TASA_INVALIDA],
  ])("%s at %s is refused with a message and changes nothing", (dia, tasa, mensaje) => {
    const f = montar();
    escribir("Día", dia);
    escribir("Tasa (Bs por $)", tasa);
    fireEvent.click(screen.getByText("Guardar tasa del día"));
    expect(screen.getByRole("alert").textContent).toBe(mensaje);
    expect(f.tasaDia).not.toHaveBeenCalled();
  });

  it("saves an earlier day typed the es-VE way, and Corregir fills the form with a day", () => {
    const f = montar();
    escribir("Día", "10/12/2026");
    escribir("Tasa (Bs por $)", "1.041,5");
    fireEvent.click(screen.getByText("Guardar tasa del día"));
    expect(f.tasaDia).toHaveBeenCalledWith("2026-12-10", 1041.5);
    fireEvent.click(screen.getByLabelText("Corregir la tasa del 01/12/2026"));
    expect((screen.getByLabelText("Día") as HTMLInputElement).value).toBe("01/12/2026");
    expect((screen.getByLabelText("Tasa (Bs por $)") as HTMLInputElement).value).toBe("40,00");
    fireEvent.click(screen.getByLabelText("Eliminar la tasa del 15/12/2026"));
    expect(f.quitarTasaDia).toHaveBeenCalledWith("2026-12-15");
  });

  it("previews an import and applies only what it said", () => {
    const f = montar();
    fireEvent.click(screen.getByText("Pegar o importar"));
    escribir("Días y tasas para importar", "02/12/2026\t40,5\n15/12/2026\t43\n02/12/2026\t41\nabc");
    expect(screen.getByText(/^Se agrega 1 día/).textContent).toBe(
      "Se agrega 1 día · se reemplaza 1 día · se rechazan 2 líneas",
    );
    expect(screen.getByText(/Bs 42,00 → Bs 43,00/)).toBeTruthy();
    fireEvent.click(screen.getByText("Importar 2 tasas"));
    expect(f.importarTasas).toHaveBeenCalledWith(
      [{ fecha: "2026-12-02", tasa: 40.5 }],
      [{ fecha: "2026-12-15", tasa: 43, antes: 42 }],
    );
  });

  it("asks first for a day's rate far from a near entry, and saves it only on yes", () => {
    const f = montar();
    escribir("Día", "16/12/2026");
    escribir("Tasa (Bs por $)", "420");
    fireEvent.click(screen.getByText("Guardar tasa del día"));
    expect(f.tasaDia).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog").textContent).toContain(
      "¿Seguro? Es un 900 % más que el día anterior: Bs 420,00 el 16/12/2026.",
    );
    // Changing the figure takes the question back; a rate in line with its neighbours asks nothing.
    escribir("Tasa (Bs por $)", "43");
    expect(screen.queryByRole("alertdialog")).toBeNull();
    escribir("Tasa (Bs por $)", "4,2");
    fireEvent.click(screen.getByText("Guardar tasa del día"));
    expect(screen.getByRole("alertdialog").textContent).toContain("Es un 90 % menos que el día anterior");
    fireEvent.click(screen.getByText("Sí, guardar"));
    expect(f.tasaDia).toHaveBeenCalledWith("2026-12-16", 4.2);
    // Far from every entry (more than two days): never questioned.
    escribir("Día", "08/12/2026");
    escribir("Tasa (Bs por $)", "420");
    fireEvent.click(screen.getByText("Guardar tasa del día"));
    expect(f.tasaDia).toHaveBeenLastCalledWith("2026-12-08", 420);
  });

  it("marks an import's doubtful rows, unticked, and imports them only when ticked", () => {
    const f = montar();
    fireEvent.click(screen.getByText("Pegar o importar"));
    escribir("Días y tasas para importar", "14/12/2026;420\n02/12/2026;40,5");
    const dudosa = screen.getByRole("checkbox", { name: /14\/12\/2026: Bs 420,00/ }) as HTMLInputElement;
    expect(dudosa.checked).toBe(false);
    expect(dudosa.closest("li")!.textContent).toContain("¿Seguro? Es un 900 % más que el día siguiente");
    expect(screen.getByText("Importar 1 tasa")).toBeTruthy();
    fireEvent.click(dudosa);
    fireEvent.click(screen.getByText("Importar 2 tasas"));
    expect(f.importarTasas).toHaveBeenCalledWith(
      [
        { fecha: "2026-12-14", tasa: 420 },
        { fecha: "2026-12-02", tasa: 40.5 },
      ],
      [],
    );
  });

  it("shows a long history a page at a time", () => {
    const largo = Array.from({ length: 1000 }, (_, i) => ({
      fecha: new Date(2024, 0, 1 + i).toISOString().slice(0, 10),
      tasa: 30 + i,
    }));
    montar(largo);
    expect(screen.getAllByRole("listitem")).toHaveLength(FILAS_VISIBLES);
    fireEvent.click(screen.getByText(`Ver ${FILAS_VISIBLES} días más antiguos`));
    expect(screen.getAllByRole("listitem")).toHaveLength(2 * FILAS_VISIBLES);
  });
});
