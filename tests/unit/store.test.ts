import { _cancelarProgramado } from "../../src/app/platform/backup";
import { _reiniciarStore, AVISO_LLENO, instalarAvisoLleno, store } from "../../src/app/platform/store";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const realSet = Storage.prototype.setItem;
/** From now on the storage refuses every write of a "kivoFin_" key, as a full quota does. */
function llenar() {
  return vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
    if (k.startsWith("kivoFin_")) throw new DOMException("quota", "QuotaExceededError");
    realSet.call(this, k, v);
  });
}

let alerta: ReturnType<typeof vi.fn>;
let eventos: number;
const contar = () => eventos++;
beforeAll(() => instalarAvisoLleno(window));
beforeEach(() => {
  localStorage.clear();
  _reiniciarStore();
  alerta = vi.fn();
  window.alert = alerta as unknown as typeof window.alert;
  eventos = 0;
  window.addEventListener("kivo-storage-full", contar);
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 0, 5, 9, 30, 7));
});
afterEach(() => {
  window.removeEventListener("kivo-storage-full", contar);
  _cancelarProgramado();
  vi.useRealTimers();
  vi.restoreAllMocks();
  sinHost();
});

describe("store.get", () => {
  it.each([
    ["no entry", null, "fb"],
    ["an empty text", "", "fb"],
    ["a text that is not JSON", "{oops", "fb"],
    ["0", "0", 0],
    ["null", "null", null],
    ["false", "false", false],
    ["a list", '[{"a":1}]', [{ a: 1 }]],
  ])("with %s", (_caso, texto, esperado) => {
    if (texto !== null) localStorage.setItem("kivoFin_x", texto);
    expect(store.get("x", "fb")).toEqual(esperado);
    // A read never changes the entry, even an unreadable one.
    expect(localStorage.getItem("kivoFin_x")).toBe(texto);
  });

  it("returns the fallback itself when the storage cannot be read", () => {
    const fb = { a: 1 };
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("SecurityError");
    });
    expect(store.get("x", fb)).toBe(fb);
  });
});

describe("store.set", () => {
  it.each([
    ["tasa", 36.5, "36.5"],
    ["theme", "light", '"light"'],
    ["movs", [{ desc: "Medicinas de mamá 👨‍👩‍👧", monto: 18 }], '[{"desc":"Medicinas de mamá 👨‍👩‍👧","monto":18}]'],
  ])("writes %s as compact JSON with non-ASCII unescaped", (k, v, texto) => {
    store.set(k, v);
    expect(localStorage.getItem("kivoFin_" + k)).toBe(texto);
    expect(store.get(k, null)).toEqual(v);
  });

  it("schedules one backup for a burst of writes", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    store.set("tasa", 1);
    store.set("tasa", 2);
    await vi.advanceTimersByTimeAsync(4000);
    await asentar();
    expect(h.writes()).toHaveLength(1);
    expect(h.file(h.writes()[0]).data).toEqual({ kivoFin_tasa: "2" });
  });

  it("treats a value JSON cannot write as a refused write", () => {
    localStorage.setItem("kivoFin_x", "1");
    const ciclo: Record<string, unknown> = {};
    ciclo.yo = ciclo;
    for (const v of [ciclo, undefined, 10n]) store.set("x", v);
    expect(localStorage.getItem("kivoFin_x")).toBe("1");
    expect(eventos).toBe(3);
    expect(alerta).toHaveBeenCalledTimes(1);
  });
});

describe("a full storage", () => {
  it("keeps the old entries, backs up the whole change at once, raises two events and one alert", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    localStorage.setItem("kivoFin_theme", '"dark"');
    localStorage.setItem("kivoFin_saldos", '{"efectivo":10}');
    localStorage.setItem("kivoFin_movs", "[]");
    llenar();
    // An expense: "saldos" then "movs", both refused.
    store.set("saldos", { efectivo: 0 });
    expect(alerta).toHaveBeenCalledWith(AVISO_LLENO);
    store.set("movs", [{ id: 1, monto: 10 }]);
    expect(localStorage.getItem("kivoFin_saldos")).toBe('{"efectivo":10}');
    expect(localStorage.getItem("kivoFin_movs")).toBe("[]");
    expect(eventos).toBe(2);
    expect(alerta).toHaveBeenCalledTimes(1);
    await asentar();
    // Two immediate backups in one second both stay, the second a second later; it holds the whole change.
    expect(h.writes()).toEqual(["kivo-finanzas-20250105-093007.json", "kivo-finanzas-20250105-093008.json"]);
    expect(h.file(h.writes()[1]).data).toEqual({
      kivoFin_theme: '"dark"',
      kivoFin_saldos: '{"efectivo":0}',
      kivoFin_movs: '[{"id":1,"monto":10}]',
    });
    // Nothing was scheduled by the failures.
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.writes()).toHaveLength(2);
  });

  it("ends a slice's override once a write of it succeeds", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    const lleno = llenar();
    store.set("saldos", { efectivo: 1 });
    lleno.mockRestore();
    store.set("saldos", { efectivo: 2 });
    vi.setSystemTime(new Date(2025, 0, 5, 9, 31, 0));
    localStorage.setItem("kivoFin_saldos", '{"efectivo":3}'); // e.g. a restore writing straight in
    llenar();
    store.set("movs", []);
    await asentar();
    const ultimo = h.file("kivo-finanzas-20250105-093100.json").data;
    expect(ultimo).toEqual({ kivoFin_saldos: '{"efectivo":3}', kivoFin_movs: "[]" });
  });

  it("warns without the host too, but backs up nothing", () => {
    llenar();
    store.set("tasa", 5);
    store.set("tasa", 6);
    expect(eventos).toBe(2);
    expect(alerta).toHaveBeenCalledTimes(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("schedules the usual backup again after a failure", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    const lleno = llenar();
    store.set("tasa", 5);
    await asentar();
    lleno.mockRestore();
    vi.setSystemTime(new Date(2025, 0, 5, 9, 40, 0));
    store.set("tasa", 6);
    await vi.advanceTimersByTimeAsync(4000);
    await asentar();
    expect(h.writes()).toEqual(["kivo-finanzas-20250105-093007.json", "kivo-finanzas-20250105-094004.json"]);
  });
});
