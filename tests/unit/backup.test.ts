import {
  _cancelarProgramado,
  CIERRE_GLOBAL,
  doBackup,
  instalarDisparadores,
  listBackups,
  backupBefore,
  restaurarBackup,
  scheduleBackup,
  snapshotData,
  YA_NO_ESTA,
} from "../../src/app/platform/backup";
import { backupStamp } from "../../src/app/core/backupFormat";
import { MUY_PROFUNDA } from "../../src/app/core/backupValido";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const stamp = (i: number) => `kivo-finanzas-202401${String(i).padStart(2, "0")}-120000.json`;

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 0, 5, 9, 30, 7));
});
afterEach(() => {
  _cancelarProgramado();
  vi.useRealTimers();
  vi.restoreAllMocks();
  sinHost();
});

describe("backup file", () => {
  it.each([
    [new Date(2025, 0, 5, 9, 30, 7), "20250105-093007"],
    [new Date(2025, 11, 31, 23, 59, 59), "20251231-235959"],
    [new Date(987, 9, 10, 0, 0, 0), "9871010-000000"],
  ])("stamp of %s is %s", (d, s) => expect(backupStamp(d)).toBe(s));

  it("holds every prefixed entry, as stored, in the exact member order", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    localStorage.setItem("kivoFin_theme", '"dark"');
    localStorage.setItem("otra_app", "1");
    localStorage.setItem("kivoFin_tasa", "92.47");
    localStorage.setItem("kivoFin_metas", '[{"name":"Teléfono 📱"}]');
    expect(await doBackup()).toBe(true);
    const name = "kivo-finanzas-20250105-093007.json";
    expect(h.names()).toEqual([name]);
    const ts = new Date(2025, 0, 5, 9, 30, 7).getTime();
    expect(h.files.get(name)).toBe(
      `{"app":"vorediva","ver":1,"ts":${ts},"data":{"kivoFin_theme":"\\"dark\\"","kivoFin_tasa":"92.47","kivoFin_metas":"[{\\"name\\":\\"Teléfono 📱\\"}]"}}`,
    );
  });

  it("fixes the content when called, not when the host writes", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    localStorage.setItem("kivoFin_tasa", "1");
    const p = doBackup();
    localStorage.setItem("kivoFin_tasa", "2");
    await p;
    expect(h.file(h.names()[0]).data).toEqual({ kivoFin_tasa: "1" });
  });

  it("snapshots what it could read when the storage fails part-way", () => {
    localStorage.setItem("kivoFin_a", "1");
    localStorage.setItem("kivoFin_b", "2");
    const real = Storage.prototype.getItem;
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(function (this: Storage, k: string) {
      if (k === "kivoFin_b") throw new Error("gone");
      return real.call(this, k);
    });
    expect(snapshotData()).toEqual({ kivoFin_a: "1" });
  });
});

describe("doBackup without the host", () => {
  it("resolves false and leaves nothing pending", async () => {
    expect(await doBackup()).toBe(false);
    scheduleBackup();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("debounce", () => {
  it("turns a burst of changes into one file, four seconds after the last", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(2000);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(2000);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(3999);
    expect(h.writes()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await asentar();
    expect(h.writes()).toEqual(["kivo-finanzas-20250105-093015.json"]);
  });

  it("restarts the wait when the page is hidden, backs up at once when it is left", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    const win = new EventTarget() as unknown as Window;
    const doc = Object.assign(new EventTarget(), { visibilityState: "visible" }) as unknown as Document;
    instalarDisparadores(win, doc);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(3000);
    (doc as unknown as { visibilityState: string }).visibilityState = "hidden";
    doc.dispatchEvent(new Event("visibilitychange"));
    await vi.advanceTimersByTimeAsync(3999);
    expect(h.writes()).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await asentar();
    expect(h.writes()).toHaveLength(1);

    // Leaving with the data as backed up writes nothing; after a change it writes at once.
    win.dispatchEvent(new Event("beforeunload"));
    await asentar();
    expect(h.writes()).toHaveLength(1);
    localStorage.setItem("kivoFin_tasa", "40");
    win.dispatchEvent(new Event("beforeunload"));
    await asentar();
    expect(h.writes()).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(5000); // nothing was left pending
    expect(h.writes()).toHaveLength(2);
  });

  const conBackup = (data: Record<string, string>, name = "kivo-finanzas-20250104-080000.json") => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    h.files.set("kivo-finanzas-20250101-080000.json", JSON.stringify({ app: "vorediva", ver: 1, ts: 0, data: {} }));
    h.files.set(name, JSON.stringify({ app: "vorediva", ver: 1, ts: 0, data }));
    h.files.set("notes.json", "not a backup");
    return h;
  };

  it.each([
    ["the same data, in another key order: nothing", { kivoFin_b: "2", kivoFin_a: "1" }, 0],
    ["other data: one backup", { kivoFin_a: "1", kivoFin_b: "3" }, 1],
    ["an entry more: one backup", { kivoFin_a: "1" }, 1],
  ])("a start compares with the newest backup: %s", async (_caso, data, escritos) => {
    localStorage.setItem("kivoFin_a", "1");
    localStorage.setItem("kivoFin_b", "2");
    const h = conBackup(data);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(4000);
    await asentar();
    expect(h.writes()).toHaveLength(escritos);
  });

  it("an unreadable newest backup counts as different", async () => {
    localStorage.setItem("kivoFin_a", "1");
    const h = conBackup({ kivoFin_a: "1" });
    h.files.set("kivo-finanzas-20250104-080000.json", "{cut sh");
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(4000);
    await asentar();
    expect(h.writes()).toHaveLength(1);
  });

  it("the window's close runs the pending backup at once, and only when something changed", async () => {
    localStorage.setItem("kivoFin_a", "1");
    const h = conBackup({ kivoFin_a: "1" });
    const win = new EventTarget() as unknown as Window;
    instalarDisparadores(win, Object.assign(new EventTarget(), { visibilityState: "visible" }) as unknown as Document);
    const alCerrar = (win as unknown as Record<string, () => Promise<boolean>>)[CIERRE_GLOBAL];
    scheduleBackup();
    expect(await alCerrar()).toBe(true);
    expect(h.writes()).toEqual([]);
    localStorage.setItem("kivoFin_a", "2");
    scheduleBackup();
    expect(await alCerrar()).toBe(true);
    expect(h.writes()).toHaveLength(1);
    expect(h.file(h.writes()[0]).data).toEqual({ kivoFin_a: "2" });
    await vi.advanceTimersByTimeAsync(5000); // the pending backup was taken, not left for later
    expect(h.writes()).toHaveLength(1);
  });

  it("before a restore or reset, writes the data as it is even when the newest holds the same", async () => {
    localStorage.setItem("kivoFin_a", "1");
    const h = conBackup({ kivoFin_a: "1" });
    expect(await backupBefore("borrar")).toBe("kivo-finanzas-20250105-093007-antes-de-borrar.json");
    expect(h.writes()).toEqual(["kivo-finanzas-20250105-093007-antes-de-borrar.json"]);
    h.falla.backup_write = "No space left on device (os error 28)";
    expect(await backupBefore("borrar")).toBeNull();
  });

  it("ignores the page triggers without the host", async () => {
    const win = new EventTarget() as unknown as Window;
    const doc = Object.assign(new EventTarget(), { visibilityState: "hidden" }) as unknown as Document;
    instalarDisparadores(win, doc);
    doc.dispatchEvent(new Event("visibilitychange"));
    win.dispatchEvent(new Event("beforeunload"));
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("after a write", () => {
  // Which backups stay is the host's (its table of cases is host/tests/backup/retention_test.cpp):
  // the page never deletes one, and a failing bridge still never rejects.
  it("the page deletes nothing, and never rejects when the bridge throws", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    for (let i = 1; i <= 20; i++) h.files.set(stamp(i), "{}");
    expect(await doBackup()).toBe(true);
    await asentar();
    expect(h.deletes()).toEqual([]);
    h.core.invoke = () => {
      throw new Error("bridge gone");
    };
    expect(await doBackup()).toBe(false);
  });
});

describe("listBackups", () => {
  it("keeps the backup names, newest first", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    for (const n of [stamp(3), "notes.json", stamp(10), "kivo-finanzas-manual.json", stamp(1)]) h.files.set(n, "");
    expect(await listBackups()).toEqual(["kivo-finanzas-manual.json", stamp(10), stamp(3), stamp(1)]);
  });

  it("rejects when the listing fails, and is empty without the host", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    h.falla.backup_list = "unknown path";
    await expect(listBackups()).rejects.toBe("unknown path");
    sinHost();
    expect(await listBackups()).toEqual([]);
  });
});

describe("restaurarBackup", () => {
  let h: FakeHost;
  const restaurar = async (contenido: string) => {
    h = conHost(new FakeHost({ soloBackups: true }));
    h.files.set("kivo-finanzas-x.json", contenido);
    return restaurarBackup("kivo-finanzas-x.json");
  };
  const copia = (data: unknown) => JSON.stringify({ app: "vorediva", ver: 1, ts: 0, data });
  const HECHA = { antes: "kivo-finanzas-20250105-093007-antes-de-restaurar.json" };

  beforeEach(() => {
    localStorage.setItem("kivoFin_theme", '"light"');
    localStorage.setItem("kivoFin_tasa", "50");
  });

  it("writes the members straight into the storage, keeping entries the file lacks", async () => {
    expect(await restaurar(copia({ kivoFin_tasa: "36.5", kivoFin_movs: "[]" }))).toEqual(HECHA);
    expect(localStorage.getItem("kivoFin_tasa")).toBe("36.5");
    expect(localStorage.getItem("kivoFin_movs")).toBe("[]");
    expect(localStorage.getItem("kivoFin_theme")).toBe('"light"');
    // The restore bypasses the store: it schedules no backup of its own (only the copy of before).
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.writes()).toEqual([HECHA.antes]);
  });

  it.each([
    ["no data member", JSON.stringify({ app: "vorediva" })],
    ["data null", copia(null)],
    ["data a list", copia(["kivoFin_tasa", "1"])],
    ["data a text", copia("kivoFin_tasa")],
    ["data a number", copia(7)],
    ["a JSON text that is no object", "[1,2]"],
  ])("with %s writes nothing but still reloads", async (_caso, contenido) => {
    expect(await restaurar(contenido)).toEqual(HECHA);
    expect(localStorage.getItem("kivoFin_tasa")).toBe("50");
    expect(localStorage.length).toBe(2);
  });

  it.each([
    ["a JSON text", "kivoFin_otra", "[1]", "[1]"],
    ["a text that is not JSON", "kivoFin_otra", "hola", null],
    ["a number", "kivoFin_tasa", 36.5, "36.5"],
    ["a boolean", "kivoFin_otra", false, "false"],
    ["null", "kivoFin_otra", null, "null"],
    ["a list", "kivoFin_otra", [1, 2], null],
    ["an object", "kivoFin_otra", { a: 1 }, null],
  ])("a member holding %s", async (_caso, clave, valor, guardado) => {
    expect(await restaurar(copia({ [clave]: valor }))).toEqual(HECHA);
    expect(localStorage.getItem(clave)).toBe(guardado);
  });

  // What the app could not use is refused with the reason, before anything is written: never the
  // example data in place of the person's, never "restored" when nothing changed.
  it.each([
    ["movements as an object", { kivoFin_movs: "{}" }, "en la copia, los movimientos no son una lista"],
    [
      "movements as a list instead of text",
      { kivoFin_movs: [] },
      "la copia guarda los movimientos en un formato que no es el de KIVO",
    ],
    ["balances as a list", { kivoFin_saldos: "[1]" }, "en la copia, los saldos no son un objeto con las cuentas"],
    [
      "balances as an object instead of text",
      { kivoFin_saldos: { efectivo: 1 } },
      "la copia guarda los saldos en un formato que no es el de KIVO",
    ],
    ["the rate as a text", { kivoFin_tasa: '"36,5"' }, "en la copia, la tasa no es un número"],
    ["the rate null", { kivoFin_tasa: null }, "en la copia, la tasa no es un número"],
    ["goals not JSON", { kivoFin_metas: "[{" }, "la copia guarda las metas en un formato que no es el de KIVO"],
    ["the theme as a number", { kivoFin_theme: "1" }, "en la copia, el tema no es un texto"],
    [
      "the rate history as an object",
      { kivoFin_tasas: '{"2026-12-16":36}' },
      "en la copia, el historial de tasas no es una lista",
    ],
    [
      "an import's columns as a list",
      { kivoFin_columnasCsv: '["fecha"]' },
      "en la copia, las columnas del CSV no son un objeto",
    ],
    ["IOUs too deep", { kivoFin_vales: "[".repeat(40) + "]".repeat(40) }, MUY_PROFUNDA],
    [
      "text that tries to leave the data script",
      { kivoFin_movs: '1]},x:(document.title="inyectado"),y:{z:[1' },
      "la copia guarda los movimientos en un formato que no es el de KIVO",
    ],
  ])("refuses %s and writes nothing", async (_caso, data, motivo) => {
    expect(await restaurar(copia({ kivoFin_tasa: "40", ...data }))).toEqual({
      error: `No se pudo restaurar la copia: ${motivo}`,
    });
    expect(localStorage.getItem("kivoFin_tasa")).toBe("50");
    expect(localStorage.length).toBe(2);
    expect(h.writes()).toEqual([]);
  });

  it("restores all or nothing: a member the storage refuses puts the earlier values back", async () => {
    const real = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
      if (k === "kivoFin_movs" && v === "[1]") throw new DOMException("full", "QuotaExceededError");
      real.call(this, k, v);
    });
    expect(await restaurar(copia({ kivoFin_tasa: "40", kivoFin_nuevo: "1", kivoFin_movs: "[1]" }))).toEqual({
      error: "No se pudo restaurar la copia: el almacenamiento la rechazó",
    });
    expect(localStorage.getItem("kivoFin_tasa")).toBe("50");
    expect(localStorage.getItem("kivoFin_nuevo")).toBeNull();
    expect(localStorage.length).toBe(2);
  });

  it.each([
    ["the file is gone since it was listed", null, undefined, YA_NO_ESTA],
    [
      "the file cannot be read",
      "{}",
      "Permission denied (os error 13)",
      "No se pudo leer la copia: Permission denied (os error 13)",
    ],
    ["the text is not JSON", '{"app":"vorediva",', undefined, "No se pudo leer la copia"],
  ])("refuses and writes nothing when %s", async (_caso, contenido, falla, texto) => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    if (contenido !== null) h.files.set("kivo-finanzas-x.json", contenido);
    if (falla) h.falla.backup_read = falla;
    expect(await restaurarBackup("kivo-finanzas-x.json")).toEqual({ error: texto });
    expect(localStorage.getItem("kivoFin_tasa")).toBe("50");
    expect(h.writes()).toEqual([]);
  });

  it("the rotation after the copy of before never deletes the copy being restored, the oldest of 16", async () => {
    // Fifteen backups of today, the oldest holding rate 11: the copy of before is the sixteenth.
    h = conHost(new FakeHost({ soloBackups: true }));
    const hoy = (i: number) => `kivo-finanzas-20250105-0800${String(i).padStart(2, "0")}.json`;
    for (let i = 0; i < 15; i++) h.files.set(hoy(i), copia({ kivoFin_tasa: String(11 + i) }));
    expect(await restaurarBackup(hoy(0))).toEqual(HECHA);
    expect(localStorage.getItem("kivoFin_tasa")).toBe("11");
    await vi.advanceTimersByTimeAsync(0);
    expect(h.files.has(hoy(0))).toBe(true);
  });
});
