// The start that shows the example data beside backups of the person's data: the offer of the newest,
// restored without a backup of the example data first; nothing offered when the data is the person's
// or there is no backup; and a damaged database set aside at start, told with or without a backup.
import React from "react";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { _cancelarProgramado, BACKUP_DELAY_MS, snapshotData } from "../../src/app/platform/backup";
import { _olvidarResumenes } from "../../src/app/platform/backupCopies";
import { backupText } from "../../src/app/core/backupFormat";
import { _reiniciarStore } from "../../src/app/platform/store";
import { App } from "../../src/app/state/App";
import { textoOferta } from "../../src/app/ui/OfertaBackup";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const mov = (i: number) =>
  JSON.stringify({
    id: i,
    tipo: "gasto",
    cat: "comida",
    desc: "Pan",
    monto: 1,
    cur: "USD",
    cuenta: "efectivo",
    fecha: "1 ene",
    ts: i,
  });
const backupDe = (n: number) =>
  backupText(
    { kivoFin_movs: "[" + Array.from({ length: n }, (_, i) => mov(i + 1)).join(",") + "]", kivoFin_tasa: "40" },
    new Date(0),
  );
const NUEVA = "kivo-finanzas-20270102-093012.json";
const VIEJA = "kivo-finanzas-20270101-180000.json";
const OFERTA =
  "🛟 Encontramos copias de tus datos: la más reciente es del 02/01/2027 09:30, con 1.204 movimientos. ¿Restaurarla?";

beforeEach(() => {
  localStorage.clear();
  _reiniciarStore();
  _olvidarResumenes();
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2027, 0, 2, 10, 0, 0));
});
afterEach(() => {
  cleanup();
  _cancelarProgramado();
  vi.useRealTimers();
  vi.restoreAllMocks();
  sinHost();
});

async function arrancar(h: FakeHost, recargar = vi.fn()) {
  conHost(h);
  render(<App recargar={recargar} />);
  await act(async () => {
    await asentar();
    await asentar();
  });
  return recargar;
}

describe("a first start beside backups", () => {
  it("offers the newest, and restores it without backing up the example data", async () => {
    const h = new FakeHost({ archivos: { [VIEJA]: backupDe(3), [NUEVA]: backupDe(1204) } });
    vi.spyOn(window, "alert").mockImplementation(() => {});
    const recargar = await arrancar(h);
    await screen.findByText(OFERTA);
    // The example data was not backed up over them meanwhile.
    await act(() => vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS));
    expect(h.writes()).toEqual([]);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Restaurarla" }));
      await asentar();
    });
    expect(h.calls.filter((c) => c[0] === "store_restore").map((c) => c[1])).toEqual([{ name: NUEVA }]);
    expect(JSON.parse(h.texto("kivoFin_movs")!)).toHaveLength(1204);
    expect(recargar).toHaveBeenCalledTimes(1);
  });

  it("'Ahora no' puts the offer away", async () => {
    const h = new FakeHost({ archivos: { [NUEVA]: backupDe(1) } });
    await arrancar(h);
    await screen.findByText(/con 1 movimiento\. ¿Restaurarla\?$/);
    fireEvent.click(screen.getByRole("button", { name: "Ahora no" }));
    expect(screen.queryByRole("region", { name: "Copias de tus datos" })).toBeNull();
  });

  it("says why a restore of the offer failed, and keeps the offer", async () => {
    const h = new FakeHost({ archivos: { [NUEVA]: backupDe(2) } });
    await arrancar(h);
    await screen.findByRole("region", { name: "Copias de tus datos" });
    h.falla.store_restore = "disk I/O error";
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Restaurarla" }));
      await asentar();
    });
    screen.getByText("No se pudo leer la copia: disk I/O error");
    screen.getByRole("button", { name: "Restaurarla" });
  });

  it.each([
    ["no backup in the folder", {}, {}],
    [
      "the person's data in the database",
      { [NUEVA]: backupDe(2) },
      { kivoFin_tasa: "40", kivoFin_movs: "[" + mov(1) + "]" },
    ],
  ])("offers nothing with %s", async (_c, archivos, slices) => {
    await arrancar(new FakeHost({ archivos, slices }));
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(screen.queryByRole("region", { name: "Copias de tus datos" })).toBeNull();
  });
});

describe("a second start of the untouched example data", () => {
  // What a first start left: a backup of the example data itself (nothing else was ever there).
  async function copiaDelEjemplo(cambiar: (data: Record<string, string>) => void = () => {}) {
    await arrancar(new FakeHost({}));
    const data = snapshotData();
    cambiar(data);
    cleanup();
    _reiniciarStore();
    _olvidarResumenes();
    return backupText(data, new Date(0));
  }

  it.each([
    ["offers nothing for a backup of the very example data", () => {}, false],
    [
      "offers a backup with as many movements but other data",
      (d: Record<string, string>) => (d.kivoFin_tasa = "41"),
      true,
    ],
  ])("%s", async (_c, cambiar, ofrece) => {
    const copia = await copiaDelEjemplo(cambiar);
    await arrancar(new FakeHost({ archivos: { [NUEVA]: copia } }));
    await act(() => vi.advanceTimersByTimeAsync(10));
    expect(screen.queryByRole("region", { name: "Copias de tus datos" }) !== null).toBe(ofrece);
  });
});

describe("a damaged database set aside at start", () => {
  const apartado = "datos.sqlite3.danado-20270102-095900";
  it.each([
    [
      "with a backup",
      { [NUEVA]: backupDe(1204) },
      `Tus datos guardados estaban dañados: se apartaron sin tocarlos (${apartado}). Encontramos copias de tus datos: la más reciente es del 02/01/2027 09:30, con 1.204 movimientos. ¿Restaurarla?`,
    ],
    [
      "without one",
      {},
      `Tus datos guardados estaban dañados: se apartaron sin tocarlos (${apartado}). No hay copias de seguridad para restaurar: lo que ves son datos de ejemplo.`,
    ],
  ])("is told, %s", async (_c, archivos, texto) => {
    const h = new FakeHost({ archivos, apartado });
    await arrancar(h);
    await screen.findByText("🛟 " + texto);
  });
});

describe("the offer's words", () => {
  it.each([
    [{ name: NUEVA, movimientos: 0, apartado: "" }, "con 0 movimientos. ¿Restaurarla?"],
    [{ name: NUEVA, movimientos: null, apartado: "" }, "es del 02/01/2027 09:30. ¿Restaurarla?"],
  ])("%j", (o, final) => expect(textoOferta(o)).toMatch(new RegExp(final.replace(/[.?¿()]/g, "\\$&") + "$")));
});
