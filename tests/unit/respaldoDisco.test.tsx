// The backup panel against the one stand-in host: the list follows the folder (a backup written or
// rotated out while the panel is open, a file gone before its restore), and "Respaldar ahora" says why
// it failed.
import React from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { BACKUP_DELAY_MS, YA_NO_ESTA, _cancelarProgramado } from "../../src/app/platform/backup";
import { backupText } from "../../src/app/core/backupFormat";
import { _reiniciarStore, store } from "../../src/app/platform/store";
import { RespaldoDisco } from "../../src/app/screens/ajustes/RespaldoDisco";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const DATOS = { kivoFin_saldos: '{"efectivo":120}', kivoFin_movs: '[{"id":1,"monto":2}]' };
// Fifteen backups of the day before, the oldest first.
const AYER = Array.from({ length: 15 }, (_, i) => `kivo-finanzas-20250104-08${String(i).padStart(2, "0")}00.json`);
const archivos = () =>
  Object.fromEntries(AYER.map((n, i) => [n, backupText({ kivoFin_tasa: String(i + 1) }, new Date(0))]));
const fechas = () =>
  screen.getAllByRole("button", { name: /^Restaurar copia del / }).map((b) => b.getAttribute("aria-label"));

beforeEach(() => {
  localStorage.clear();
  _reiniciarStore();
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2025, 0, 5, 9, 30, 7));
});
afterEach(() => {
  cleanup();
  _cancelarProgramado();
  vi.useRealTimers();
  vi.restoreAllMocks();
  sinHost();
});

describe("the backup panel and the folder", () => {
  it("lists a backup made while it is open, and drops the file the rotation deleted", async () => {
    const h = conHost(new FakeHost({ slices: DATOS, archivos: archivos() }));
    render(<RespaldoDisco />);
    fireEvent.click(await screen.findByRole("button", { name: "Ver todas (15)" }));
    expect(fechas()).toHaveLength(15);
    const antes = h.names();
    await act(async () => {
      store.set("tasa", 40);
      await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
      await asentar();
    });
    const nueva = h.writes()[0];
    expect(nueva).toBe("kivo-finanzas-20250105-093011.json");
    await waitFor(() => expect(fechas()[0]).toBe("Restaurar copia del 05/01/2025 09:30"));
    // What the host's rotation deleted is no longer offered.
    const borradas = antes.filter((n) => !h.files.has(n));
    expect(borradas.length).toBeGreaterThan(0);
    await waitFor(() => expect(fechas()).toHaveLength(h.names().length));
    for (const b of borradas) expect(h.files.has(b)).toBe(false);
  });

  it("a restore of a file gone since it was listed says so, and the row goes", async () => {
    const h = conHost(new FakeHost({ slices: DATOS, archivos: archivos() }));
    vi.spyOn(window, "confirm").mockReturnValue(true);
    const recargar = vi.fn();
    render(<RespaldoDisco recargar={recargar} />);
    await screen.findByRole("button", { name: "Restaurar copia del 04/01/2025 08:14" });
    h.files.delete(AYER[14]);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Restaurar copia del 04/01/2025 08:14" }));
    });
    await screen.findByText(YA_NO_ESTA);
    await waitFor(() =>
      expect(screen.queryByRole("button", { name: "Restaurar copia del 04/01/2025 08:14" })).toBeNull(),
    );
    expect(recargar).not.toHaveBeenCalled();
    expect(h.texto("kivoFin_tasa")).toBeUndefined();
  });

  it("'Respaldar ahora' says why it failed", async () => {
    conHost(new FakeHost({ slices: DATOS, backupsFallan: "No space left on device (os error 28)" }));
    render(<RespaldoDisco />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Respaldar ahora" }));
    });
    await screen.findByText("No se pudo guardar la copia: No space left on device (os error 28)");
  });
});
