import React, { useState } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The panel talks to the host only through platform/backup; here that module is a stand-in.
vi.mock("../platform/backup", () => ({
  hayHost: vi.fn(() => false),
  doBackup: vi.fn(async () => false),
  scheduleBackup: vi.fn(),
  listarCopias: vi.fn(async () => []),
  restaurarCopia: vi.fn(async () => false),
}));

import * as backup from "../platform/backup";
import { Ajustes } from "./Ajustes";
import { CONFIRMA_RESTAURAR, RespaldoDisco, legible } from "./RespaldoDisco";

const api = vi.mocked(backup);

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});
beforeEach(() => {
  api.hayHost.mockReturnValue(false);
  api.doBackup.mockResolvedValue(false);
  api.listarCopias.mockResolvedValue([]);
  api.restaurarCopia.mockResolvedValue(false);
  api.listarCopias.mockClear();
  api.doBackup.mockClear();
  api.restaurarCopia.mockClear();
});

/** Settings screen under a parent that owns the rate, as the app does. */
function ConTasa({ inicial, onTasa }: { inicial: number; onTasa: (x: number) => void }) {
  const [tasa, setTasa] = useState(inicial);
  return (
    <Ajustes
      tasa={tasa}
      setTasa={(x) => {
        onTasa(x);
        setTasa(x);
      }}
      reset={() => {}}
    />
  );
}

const campo = () => screen.getByRole("spinbutton", { name: "💱 Tasa BCV (Bs por $)" }) as HTMLInputElement;

describe("Ajustes", () => {
  it("shows the three cards", () => {
    const reset = vi.fn();
    render(<Ajustes tasa={92.47} setTasa={() => {}} reset={reset} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("⚙️ Ajustes");
    screen.getByText("Actualiza la tasa BCV del día para que todo cuadre.");
    expect(campo().value).toBe("92.47");
    screen.getByText("Todos tus Bs se convierten a $ con esta tasa.");
    screen.getByText("🛟 Copias de seguridad");
    screen.getByText("🗑️ Empezar de cero");
    screen.getByText("Borra los datos de ejemplo y arranca con tus números reales.");
    fireEvent.click(screen.getByRole("button", { name: "Borrar todo" }));
    expect(reset).toHaveBeenCalledTimes(1);
  });

  it.each([
    // typed, rate handed to setTasa, field afterwards
    ["", 92.47, "92.47"],
    ["0", 92.47, "92.47"],
    ["0.0", 92.47, "92.47"],
    ["36.5", 36.5, "36.5"],
    ["-4", -4, "-4"],
    ["1e400", 92.47, "92.47"],
  ])("typing %j sets the rate to %s and leaves %j in the field", (typed, rate, shown) => {
    const onTasa = vi.fn();
    render(<ConTasa inicial={92.47} onTasa={onTasa} />);
    fireEvent.change(campo(), { target: { value: typed } });
    expect(onTasa).toHaveBeenLastCalledWith(rate);
    expect(campo().value).toBe(shown);
  });

  it("follows a rate that changes from elsewhere", () => {
    const { rerender } = render(<Ajustes tasa={92.47} setTasa={() => {}} reset={() => {}} />);
    rerender(<Ajustes tasa={40} setTasa={() => {}} reset={() => {}} />);
    expect(campo().value).toBe("40");
  });
});

describe("legible", () => {
  it.each([
    ["kivo-finanzas-20250105-093007.json", "05/01/2025 09:30"],
    ["kivo-finanzas-20241231-235959.json", "31/12/2024 23:59"],
    ["kivo-finanzas-manual.json", "kivo-finanzas-manual.json"],
    ["kivo-finanzas-2025010-0930.json", "kivo-finanzas-2025010-0930.json"],
    // The first run of eight digits, "-" and four digits wins, wherever it starts.
    ["kivo-finanzas-120250105-0930-x.json", "05/01/2025 09:30"],
    ["kivo-finanzas-20250105-0930.json", "05/01/2025 09:30"],
  ])("%s → %s", (name, out) => {
    expect(legible(name)).toBe(out);
  });
});

const NOMBRES = Array.from({ length: 15 }, (_, i) => `kivo-finanzas-202501${String(i + 1).padStart(2, "0")}-0930${String(i).padStart(2, "0")}.json`).reverse();

function diferido<T>() {
  let resolver!: (v: T) => void;
  const promesa = new Promise<T>((ok) => (resolver = ok));
  return { promesa, resolver };
}

describe("RespaldoDisco", () => {
  it("without the host offers only the browser note", async () => {
    render(<RespaldoDisco />);
    screen.getByText("Abre la app de escritorio KIVO para tener copias de seguridad en tu equipo.");
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.queryByText("COPIAS GUARDADAS")).toBeNull();
    expect(api.listarCopias).not.toHaveBeenCalled();
  });

  it("with the host and no files shows the button but no list", async () => {
    api.hayHost.mockReturnValue(true);
    render(<RespaldoDisco />);
    screen.getByText(
      "Se guardan solas en tu equipo cada vez que registras algo. Aquí puedes forzar una copia o volver a una anterior.",
    );
    screen.getByRole("button", { name: "Respaldar ahora" });
    await waitFor(() => expect(api.listarCopias).toHaveBeenCalledTimes(1));
    expect(screen.queryByText("COPIAS GUARDADAS")).toBeNull();
  });

  it("lists the eight newest with readable dates", async () => {
    api.hayHost.mockReturnValue(true);
    api.listarCopias.mockResolvedValue(NOMBRES);
    render(<RespaldoDisco />);
    await screen.findByText("COPIAS GUARDADAS");
    const filas = screen.getAllByRole("button", { name: /^Restaurar/ });
    expect(filas).toHaveLength(8);
    expect(filas.map((b) => b.previousElementSibling?.textContent)).toEqual([
      "15/01/2025 09:30",
      "14/01/2025 09:30",
      "13/01/2025 09:30",
      "12/01/2025 09:30",
      "11/01/2025 09:30",
      "10/01/2025 09:30",
      "09/01/2025 09:30",
      "08/01/2025 09:30",
    ]);
  });

  it.each([
    [true, "Copia guardada en disco ✓"],
    [false, "No se pudo guardar la copia"],
  ])("a forced backup that answers %s is busy first, then says %j and lists again", async (ok, texto) => {
    api.hayHost.mockReturnValue(true);
    const d = diferido<boolean>();
    api.doBackup.mockReturnValue(d.promesa);
    render(<RespaldoDisco />);
    await waitFor(() => expect(api.listarCopias).toHaveBeenCalledTimes(1));
    api.listarCopias.mockResolvedValue(["kivo-finanzas-20250301-101500.json"]);
    fireEvent.click(screen.getByRole("button", { name: "Respaldar ahora" }));
    const boton = screen.getByRole("button", { name: "Guardando…" }) as HTMLButtonElement;
    expect(boton.disabled).toBe(true);
    expect(boton.style.opacity).toBe("0.6");
    expect(boton.style.cursor).toBe("default");
    await act(async () => d.resolver(ok));
    screen.getByText(texto);
    const listo = screen.getByRole("button", { name: "Respaldar ahora" }) as HTMLButtonElement;
    expect(listo.disabled).toBe(false);
    expect(listo.style.opacity).toBe("1");
    expect(api.listarCopias).toHaveBeenCalledTimes(2);
    await screen.findByText("01/03/2025 10:15");
  });

  it("keeps the list when a listing fails", async () => {
    api.hayHost.mockReturnValue(true);
    api.listarCopias.mockResolvedValue(NOMBRES.slice(0, 2));
    api.doBackup.mockResolvedValue(true);
    render(<RespaldoDisco />);
    await screen.findByText("15/01/2025 09:30");
    api.listarCopias.mockRejectedValue("boom");
    fireEvent.click(screen.getByRole("button", { name: "Respaldar ahora" }));
    await screen.findByText("Copia guardada en disco ✓");
    await waitFor(() => expect(api.listarCopias).toHaveBeenCalledTimes(2));
    screen.getByText("15/01/2025 09:30");
    screen.getByText("14/01/2025 09:30");
  });

  it.each([
    // confirm answer, restore result, read?, reload?, message
    [false, true, false, false, null],
    [true, true, true, true, null],
    [true, false, true, false, "No se pudo leer la copia"],
  ])("restore with confirm %s and read %s", async (acepta, lee, leido, recarga, texto) => {
    api.hayHost.mockReturnValue(true);
    api.listarCopias.mockResolvedValue(NOMBRES.slice(0, 3));
    api.restaurarCopia.mockResolvedValue(lee);
    const confirmar = vi.spyOn(window, "confirm").mockReturnValue(acepta);
    const recargar = vi.fn();
    render(<RespaldoDisco recargar={recargar} />);
    const segundo = (await screen.findAllByRole("button", { name: /^Restaurar/ }))[1];
    await act(async () => {
      fireEvent.click(segundo);
    });
    expect(confirmar).toHaveBeenCalledWith(CONFIRMA_RESTAURAR);
    expect(api.restaurarCopia.mock.calls).toEqual(leido ? [[NOMBRES[1]]] : []);
    expect(recargar).toHaveBeenCalledTimes(recarga ? 1 : 0);
    if (texto) screen.getByText(texto);
    else expect(screen.queryByRole("status")).toBeNull();
  });
});
