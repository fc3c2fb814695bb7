import React, { useState } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The panel talks to the host only through platform/backup; here that module is a stand-in.
vi.mock("../../platform/backup", () => ({
  hayHost: vi.fn(() => false),
  respaldar: vi.fn(async () => ({ error: "x" })),
  oirBackups: vi.fn(() => () => undefined),
  scheduleBackup: vi.fn(),
  listBackups: vi.fn(async () => []),
  restaurarBackup: vi.fn(async () => ({ error: "No se pudo leer la copia" })),
  restaurarElegida: vi.fn(async () => ({ antes: "" })),
  SIN_BACKUP_PREVIO: "No se pudo guardar una copia de tus datos actuales, así que no se restauró nada.",
}));
vi.mock("../../platform/backupCopies", () => ({
  resumenDeBackup: vi.fn(async () => null),
  exportarCopia: vi.fn(async () => false),
  elegirCopia: vi.fn(async () => null),
}));

import * as backup from "../../platform/backup";
import * as copias from "../../platform/backupCopies";
import { Ajustes } from "./Ajustes";
import { claveDia } from "../../core/tasas";
import {
  CONFIRMA_RESTAURAR,
  RespaldoDisco,
  SIN_BACKUP_PREVIO,
  avisoRestaurada,
  fechasDeLista,
  legible,
} from "./RespaldoDisco";

const api = vi.mocked(backup);
const apiBackups = vi.mocked(copias);
const ANTES = "kivo-finanzas-20250120-101500.json";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});
beforeEach(() => {
  api.hayHost.mockReturnValue(false);
  api.respaldar.mockResolvedValue({ error: "x" });
  api.listBackups.mockResolvedValue([]);
  api.restaurarBackup.mockResolvedValue({ error: "No se pudo leer la copia" });
  api.restaurarElegida.mockResolvedValue({ antes: ANTES });
  apiBackups.resumenDeBackup.mockResolvedValue(null);
  apiBackups.elegirCopia.mockResolvedValue(null);
  apiBackups.exportarCopia.mockResolvedValue(false);
  api.restaurarElegida.mockClear();
  api.listBackups.mockClear();
  api.respaldar.mockClear();
  api.restaurarBackup.mockClear();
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

const historial = { tasaDia: () => {}, quitarTasaDia: () => {}, importarTasas: () => {} };
const campo = () => screen.getByRole("textbox", { name: "💱 Tasa BCV (Bs por $)" }) as HTMLInputElement;

describe("Ajustes", () => {
  it("shows the three cards", () => {
    const reset = vi.fn();
    render(<Ajustes tasa={92.47} setTasa={() => {}} reset={reset} />);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("⚙️ Ajustes");
    screen.getByText("Actualiza la tasa BCV del día para que todo cuadre.");
    expect(campo().value).toBe("92,47");
    expect(campo().getAttribute("inputmode")).toBe("decimal");
    screen.getByText("Todos tus Bs se convierten a $ con esta tasa.");
    screen.getByText("🛟 Copias de seguridad");
    screen.getByText("🗑️ Empezar de cero");
    screen.getByText("Borra los datos de ejemplo y arranca con tus números reales.");
    fireEvent.click(screen.getByRole("button", { name: "Borrar todo" }));
    expect(reset).toHaveBeenCalledTimes(1);
  });

  it.each([
    // typed, rate handed to setTasa (null: refused, the rate stays), field after leaving it
    ["36,5", 36.5, "36,50"],
    ["36.5", 36.5, "36,50"],
    ["1.234,56", 1234.56, "1.234,56"],
    ["2.200", 2200, "2.200,00"],
    ["92,4712", 92.4712, "92,4712"],
    ["", null, "92,47"],
    ["0", null, "92,47"],
    ["0,0", null, "92,47"],
    ["-4", null, "92,47"],
    ["abc", null, "92,47"],
    ["36,5 Bs", null, "92,47"],
    ["1e400", null, "92,47"],
  ])("typing %j sets the rate to %s on leaving; the field keeps the text, then shows %j", (typed, rate, shown) => {
    const onTasa = vi.fn();
    render(<ConTasa inicial={92.47} onTasa={onTasa} />);
    fireEvent.focus(campo());
    fireEvent.change(campo(), { target: { value: typed } });
    expect(campo().value).toBe(typed);
    fireEvent.blur(campo());
    if (rate === null) expect(onTasa).not.toHaveBeenCalled();
    else expect(onTasa).toHaveBeenLastCalledWith(rate);
    expect(campo().value).toBe(shown);
  });

  it("asks first for a rate far from yesterday's, and sets it only on yes", () => {
    const h = new Date();
    const ayer = claveDia(new Date(h.getFullYear(), h.getMonth(), h.getDate() - 1));
    const setTasa = vi.fn();
    render(
      <Ajustes tasa={91.3} setTasa={setTasa} reset={() => {}} tasas={[{ fecha: ayer, tasa: 91.3 }]} {...historial} />,
    );
    for (const [typed, pregunta] of [
      ["913", "¿Seguro? Es un 900 % más que el día anterior: Bs 913,00."],
      ["9,13", "¿Seguro? Es un 90 % menos que el día anterior: Bs 9,13."],
    ]) {
      fireEvent.focus(campo());
      fireEvent.change(campo(), { target: { value: typed } });
      fireEvent.blur(campo());
      expect(setTasa).not.toHaveBeenCalled();
      expect(screen.getByRole("alertdialog").textContent).toContain(pregunta);
    }
    fireEvent.click(screen.getByText("No, corregir"));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    fireEvent.focus(campo());
    fireEvent.change(campo(), { target: { value: "913" } });
    fireEvent.blur(campo());
    fireEvent.click(screen.getByText("Sí, guardar"));
    expect(setTasa).toHaveBeenCalledWith(913);
    // In line with yesterday's: no question.
    fireEvent.focus(campo());
    fireEvent.change(campo(), { target: { value: "92" } });
    fireEvent.blur(campo());
    expect(setTasa).toHaveBeenLastCalledWith(92, expect.any(Number));
  });

  it("follows a rate that changes from elsewhere", () => {
    const { rerender } = render(<Ajustes tasa={92.47} setTasa={() => {}} reset={() => {}} />);
    rerender(<Ajustes tasa={40} setTasa={() => {}} reset={() => {}} />);
    expect(campo().value).toBe("40,00");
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

describe("the dates of the list", () => {
  const n = (stamp: string) => `kivo-finanzas-${stamp}.json`;
  it.each([
    ["each in its own minute", ["20250105-093007", "20250105-092959"], ["05/01/2025 09:30", "05/01/2025 09:29"]],
    [
      "two in one minute, with their seconds; the others without",
      ["20250105-101500", "20250105-093059", "20250105-093007", "20250104-093007"],
      ["05/01/2025 10:15", "05/01/2025 09:30:59", "05/01/2025 09:30:07", "04/01/2025 09:30"],
    ],
    [
      "three in one minute, and a name without a stamp",
      ["manual", "20250105-093059", "20250105-093030", "20250105-093001"],
      ["kivo-finanzas-manual.json", "05/01/2025 09:30:59", "05/01/2025 09:30:30", "05/01/2025 09:30:01"],
    ],
  ])("%s", (_c, stamps, shown) => expect(fechasDeLista(stamps.map(n))).toEqual(shown));
});

const NOMBRES = Array.from(
  { length: 15 },
  (_, i) => `kivo-finanzas-202501${String(i + 1).padStart(2, "0")}-0930${String(i).padStart(2, "0")}.json`,
).reverse();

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
    expect(api.listBackups).not.toHaveBeenCalled();
  });

  it("with the host and no files shows the button but no list", async () => {
    api.hayHost.mockReturnValue(true);
    render(<RespaldoDisco />);
    screen.getByText(
      "Se guardan solas en tu equipo cada vez que registras algo. Aquí puedes forzar una copia o volver a una anterior.",
    );
    screen.getByRole("button", { name: "Respaldar ahora" });
    await waitFor(() => expect(api.listBackups).toHaveBeenCalledTimes(1));
    expect(screen.queryByText("COPIAS GUARDADAS")).toBeNull();
  });

  it("lists the eight newest with readable dates", async () => {
    api.hayHost.mockReturnValue(true);
    api.listBackups.mockResolvedValue(NOMBRES);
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
    [{ name: "kivo-finanzas-20250301-101500.json" }, "Copia guardada en disco ✓"],
    [
      { error: "Read-only file system (os error 30)" },
      "No se pudo guardar la copia: Read-only file system (os error 30)",
    ],
  ])("a forced backup that ends in %j is busy first, then says %j and lists again", async (fin, texto) => {
    api.hayHost.mockReturnValue(true);
    const d = diferido<backup.Intento>();
    api.respaldar.mockReturnValue(d.promesa);
    render(<RespaldoDisco />);
    await waitFor(() => expect(api.listBackups).toHaveBeenCalledTimes(1));
    api.listBackups.mockResolvedValue(["kivo-finanzas-20250301-101500.json"]);
    fireEvent.click(screen.getByRole("button", { name: "Respaldar ahora" }));
    const boton = screen.getByRole("button", { name: "Guardando…" }) as HTMLButtonElement;
    expect(boton.disabled).toBe(true);
    expect(boton.style.opacity).toBe("0.6");
    expect(boton.style.cursor).toBe("default");
    await act(async () => d.resolver(fin));
    screen.getByText(texto);
    const listo = screen.getByRole("button", { name: "Respaldar ahora" }) as HTMLButtonElement;
    expect(listo.disabled).toBe(false);
    expect(listo.style.opacity).toBe("1");
    expect(api.listBackups).toHaveBeenCalledTimes(2);
    await screen.findByText("01/03/2025 10:15");
  });

  it("keeps the list when a listing fails", async () => {
    api.hayHost.mockReturnValue(true);
    api.listBackups.mockResolvedValue(NOMBRES.slice(0, 2));
    api.respaldar.mockResolvedValue({ name: NOMBRES[0] });
    render(<RespaldoDisco />);
    await screen.findByText("15/01/2025 09:30");
    api.listBackups.mockRejectedValue("boom");
    fireEvent.click(screen.getByRole("button", { name: "Respaldar ahora" }));
    await screen.findByText("Copia guardada en disco ✓");
    await waitFor(() => expect(api.listBackups).toHaveBeenCalledTimes(2));
    screen.getByText("15/01/2025 09:30");
    screen.getByText("14/01/2025 09:30");
  });

  it.each([
    // confirm answer, restore's end, asked?, reload?, message
    [false, { antes: ANTES }, false, false, null],
    [true, { antes: ANTES }, true, true, avisoRestaurada(ANTES)],
    [true, { error: "No se pudo leer la copia" }, true, false, "No se pudo leer la copia"],
    [true, { error: SIN_BACKUP_PREVIO }, true, false, SIN_BACKUP_PREVIO],
  ])("restore with confirm %s ending in %j", async (acepta, fin, leido, recarga, texto) => {
    api.hayHost.mockReturnValue(true);
    api.listBackups.mockResolvedValue(NOMBRES.slice(0, 3));
    api.restaurarBackup.mockResolvedValue(fin);
    const confirmar = vi.spyOn(window, "confirm").mockReturnValue(acepta);
    const avisar = vi.spyOn(window, "alert").mockImplementation(() => {});
    const recargar = vi.fn();
    render(<RespaldoDisco recargar={recargar} />);
    const segundo = (await screen.findAllByRole("button", { name: /^Restaurar/ }))[1];
    await act(async () => {
      fireEvent.click(segundo);
    });
    expect(confirmar).toHaveBeenCalledWith(CONFIRMA_RESTAURAR);
    // Declined: nothing is asked of the host, not even the backup of before.
    expect(api.restaurarBackup.mock.calls).toEqual(leido ? [[NOMBRES[1]]] : []);
    expect(recargar).toHaveBeenCalledTimes(recarga ? 1 : 0);
    if (recarga) expect(avisar).toHaveBeenCalledWith(texto);
    else if (texto) screen.getByText(texto);
    else expect(screen.queryByRole("status")).toBeNull();
  });

  it("shows what each copy holds and every kept copy on request", async () => {
    api.hayHost.mockReturnValue(true);
    api.listBackups.mockResolvedValue(NOMBRES);
    apiBackups.resumenDeBackup.mockImplementation(async (n) =>
      n === NOMBRES[0] ? { movimientos: 1, totalUSD: 1234.5 } : { movimientos: 20000, totalUSD: -3 },
    );
    render(<RespaldoDisco />);
    await screen.findByText("· 1 movimiento · $1.234,50", { exact: false });
    expect(screen.getAllByRole("button", { name: /^Restaurar/ })).toHaveLength(8);
    fireEvent.click(screen.getByRole("button", { name: "Ver todas (15)" }));
    expect(screen.getAllByRole("button", { name: /^Restaurar/ })).toHaveLength(15);
    expect(screen.queryByRole("button", { name: /^Ver todas/ })).toBeNull();
    await waitFor(() => expect(screen.getAllByText("· 20000 movimientos · $-3,00", { exact: false })).toHaveLength(14));
  });

  it.each([
    // chosen file, confirm, message or reload
    [null, true, null],
    ["no backup", true, "No se pudo abrir la copia: Ese archivo no es una copia de KIVO"],
    ["a backup", false, null],
    ["a backup", true, "reload"],
  ])("opening a copy: %s, confirm %s", async (elegido, acepta, final) => {
    api.hayHost.mockReturnValue(true);
    const copia = { app: "vorediva", data: {} };
    if (elegido === "no backup") apiBackups.elegirCopia.mockRejectedValue("Ese archivo no es una copia de KIVO");
    if (elegido === "a backup") {
      apiBackups.elegirCopia.mockResolvedValue({
        copia,
        resumen: { movimientos: 3, totalUSD: 10 },
        ts: new Date(2025, 0, 20, 8).getTime(),
      });
    }
    const confirmar = vi.spyOn(window, "confirm").mockReturnValue(acepta);
    vi.spyOn(window, "alert").mockImplementation(() => {});
    const recargar = vi.fn();
    render(<RespaldoDisco recargar={recargar} />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Abrir una copia…" }));
    });
    if (elegido === "a backup") {
      expect(confirmar).toHaveBeenCalledWith(
        "¿Restaurar la copia del 20/01/2025 08:00? Tiene 3 movimientos · $10,00. Se reemplazan los datos actuales por los de la copia y la app se reinicia.",
      );
    } else expect(confirmar).not.toHaveBeenCalled();
    expect(api.restaurarElegida.mock.calls).toEqual(final === "reload" ? [[copia]] : []);
    expect(recargar).toHaveBeenCalledTimes(final === "reload" ? 1 : 0);
    if (final && final !== "reload") screen.getByText(final);
  });

  it.each([
    [true, "Copia guardada ✓"],
    [false, null],
  ])("saving a copy elsewhere that answers %s", async (ok, texto) => {
    api.hayHost.mockReturnValue(true);
    apiBackups.exportarCopia.mockResolvedValue(ok);
    render(<RespaldoDisco />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Guardar una copia en…" }));
    });
    if (texto) screen.getByText(texto);
    else expect(screen.queryByRole("status")).toBeNull();
  });
});

describe("the desktop notification switch", () => {
  it.each([
    [true, false],
    [false, true],
  ])("on %s, a click sets it to %s", (antes, despues) => {
    const setAvisos = vi.fn();
    render(
      <Ajustes
        tasa={92.47}
        setTasa={() => {}}
        reset={() => {}}
        avisos={{ programados: antes }}
        setAvisos={setAvisos}
      />,
    );
    const sw = screen.getByRole("switch", {
      name: "Avisarme en el escritorio al abrir, si hay algo por pagar o por cobrar hoy",
    });
    expect((sw as HTMLInputElement).checked).toBe(antes);
    fireEvent.click(sw);
    expect(setAvisos).toHaveBeenCalledWith({ programados: despues });
  });
});
