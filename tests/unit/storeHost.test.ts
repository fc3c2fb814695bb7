// The store against a host with a database (the one FakeHost): what reaches the host, in how many
// commits, and what the page says when a commit fails.
import {
  alCerrar,
  BACKUP_DELAY_MS,
  backupBefore,
  restaurarBackup,
  restaurarDatos,
  _cancelarProgramado,
} from "../../src/app/platform/backup";
import { backupText } from "../../src/app/core/backupFormat";
import { _reiniciarStore, avisoGuardado, oirAvisoGuardado, store } from "../../src/app/platform/store";
import {
  AVISO_EJEMPLO,
  AVISO_NO_GUARDA,
  AVISO_PROBLEMA,
  DATOS_ILEGIBLES,
  recibirEntrega,
  REINTENTO_MS,
} from "../../src/app/platform/storeHost";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const M1 = { id: 1, tipo: "gasto", desc: "pan", monto: 2 };
const M2 = { id: 2, tipo: "gasto", desc: "café ☕", monto: 1.5 };
const inicio = () => ({
  kivoFin_saldos: '{"efectivo":120}',
  kivoFin_movs: JSON.stringify([M1, M2]),
  kivoFin_theme: '"dark"',
});

beforeEach(() => {
  localStorage.clear();
  _reiniciarStore();
});
afterEach(() => {
  _cancelarProgramado();
  vi.useRealTimers();
  sinHost();
});

describe("with the host's database", () => {
  it("reads the delivered slices and writes nothing back that did not change", async () => {
    const h = conHost(new FakeHost({ slices: inicio() }));
    const movs = store.get("movs", []) as unknown[];
    expect(movs).toEqual([M1, M2]);
    expect(store.get("tasa", 92.47)).toBe(92.47);
    // What App does after its first drawing: every slice again, lists as new arrays of the same records.
    store.set("saldos", store.get("saldos", null));
    store.set(
      "movs",
      movs.filter(() => true),
    );
    store.set("theme", "dark");
    await asentar();
    expect(h.commits()).toEqual([]);
    expect(localStorage.length).toBe(0);
  });

  it("commits one drawing's slices together, a new movement as one element", async () => {
    const h = conHost(new FakeHost({ slices: inicio() }));
    const movs = store.get("movs", []) as unknown[];
    const nuevo = { id: 3, tipo: "gasto", desc: "taxi", monto: 5 };
    const despues = [nuevo, ...movs];
    store.set("saldos", { efectivo: 115 });
    store.set("movs", despues);
    await asentar();
    expect(h.commits()).toEqual([
      [
        "store_commit",
        {
          changes: [
            { key: "kivoFin_saldos", text: '{"efectivo":115}' },
            { key: "kivoFin_movs", splice: { start: 0, remove: 0, insert: [JSON.stringify(nuevo)] } },
          ],
        },
      ],
    ]);
    // Byte for byte the text the slice makes.
    expect(h.texto("kivoFin_movs")).toBe(JSON.stringify(despues));
    // An edit in the middle and a deletion at the end, against what is now stored.
    const editado = { ...M1, monto: 3 };
    store.set("movs", [nuevo, editado]);
    await asentar();
    expect(h.commits()[1][1]).toEqual({
      changes: [{ key: "kivoFin_movs", splice: { start: 1, remove: 2, insert: [JSON.stringify(editado)] } }],
    });
    expect(h.texto("kivoFin_movs")).toBe(JSON.stringify([nuevo, editado]));
  });

  it("says why a commit failed, keeps the change and sends it again until it goes in", async () => {
    vi.useFakeTimers();
    const h = conHost(new FakeHost({ slices: inicio() }));
    const vistos: string[] = [];
    oirAvisoGuardado((a) => vistos.push(a));
    const razon = "database or disk is full: No space left on device (os error 28)";
    h.falla.store_commit = razon;
    store.set("saldos", { efectivo: 100 });
    await asentar();
    expect(avisoGuardado()).toBe(AVISO_NO_GUARDA + razon);
    expect(h.texto("kivoFin_saldos")).toBe('{"efectivo":120}');
    // A later change goes with it, both in the next commit.
    store.set("tasa", 40);
    await asentar();
    expect(h.commits().length).toBe(2);
    delete h.falla.store_commit;
    await vi.advanceTimersByTimeAsync(REINTENTO_MS);
    expect(h.texto("kivoFin_saldos")).toBe('{"efectivo":100}');
    expect(h.texto("kivoFin_tasa")).toBe("40");
    expect(avisoGuardado()).toBe("");
    expect(vistos).toEqual([AVISO_NO_GUARDA + razon, ""]);
  });

  it("sends the whole list when the host keeps that slice as one text", async () => {
    const h = conHost(new FakeHost({ slices: { kivoFin_movs: "[ 1, 2 ]" } }));
    store.set("movs", [0, ...(store.get("movs", []) as number[])]);
    await asentar();
    expect(h.commits().map((c) => c[1])).toEqual([
      { changes: [{ key: "kivoFin_movs", splice: { start: 0, remove: 0, insert: ["0"] } }] },
      { changes: [{ key: "kivoFin_movs", text: "[0,1,2]" }] },
    ]);
    expect(avisoGuardado()).toBe("");
  });

  it("shows a problem found at start at once, until a commit succeeds", async () => {
    const h = new FakeHost();
    (window as unknown as { __KIVO_DB__: unknown }).__KIVO_DB__ = {
      problema: "No se puede escribir: Read-only file system (os error 30)",
      migrar: false,
      slices: {},
    };
    (window as unknown as { __HOST__: unknown }).__HOST__ = { core: h.core };
    const { buscarHost } = await import("../../src/app/platform/host");
    const { iniciarStore } = await import("../../src/app/platform/store");
    const { leerEntrega } = await import("../../src/app/platform/storeHost");
    buscarHost();
    iniciarStore(leerEntrega(window));
    expect(avisoGuardado()).toBe(AVISO_PROBLEMA + "No se puede escribir: Read-only file system (os error 30)");
    store.set("tasa", 41);
    await asentar();
    expect(avisoGuardado()).toBe("");
  });

  it("moves the old storage's entries in one import first, as they were", async () => {
    localStorage.setItem("kivoFin_movs", JSON.stringify([M2]));
    localStorage.setItem("kivoFin_tasa", "36.5");
    localStorage.setItem("kivoFin_roto", "{no");
    localStorage.setItem("otra", "1");
    const h = conHost(new FakeHost());
    expect(store.get("tasa", 0)).toBe(36.5);
    const movs = store.get("movs", []) as unknown[];
    store.set("movs", [M1, ...movs]);
    await asentar();
    await asentar();
    const [importacion, siguiente] = h.commits().map((c) => c[1]);
    expect(importacion).toEqual({
      changes: [
        { key: "kivoFin_movs", text: JSON.stringify([M2]) },
        { key: "kivoFin_tasa", text: "36.5" },
      ],
      import: true,
    });
    expect(siguiente).toEqual({
      changes: [{ key: "kivoFin_movs", splice: { start: 0, remove: 0, insert: [JSON.stringify(M1)] } }],
    });
    expect(h.files.has("kivo-finanzas-importado.json")).toBe(true);
    // The old entries stay where they were; the page no longer writes them.
    expect(localStorage.getItem("kivoFin_movs")).toBe(JSON.stringify([M2]));
  });

  it.each([
    [
      "the host's sentence of what failed, as it is",
      "No se pudo restaurar: el disco falló al guardar. Tus datos de antes siguen intactos. Detalle: disk I/O error",
      "No se pudo restaurar: el disco falló al guardar. Tus datos de antes siguen intactos. Detalle: disk I/O error",
    ],
    [
      "any other reason after the page's words",
      "la app no tiene base de datos",
      "No se pudo leer la copia: la app no tiene base de datos",
    ],
  ])("a restore the host refuses says %s", async (_caso, razon, dicho) => {
    const h = conHost(new FakeHost({ slices: inicio(), archivos: { "kivo-finanzas-20250105-093007.json": "{}" } }));
    h.falla.store_restore = razon;
    expect(await restaurarBackup("kivo-finanzas-20250105-093007.json")).toEqual({ error: dicho });
  });

  it("restores through the host all or nothing, and commits nothing after a restore", async () => {
    const h = conHost(new FakeHost({ slices: inicio() }));
    h.files.set(
      "kivo-finanzas-20250105-093007.json",
      JSON.stringify({ data: { kivoFin_saldos: '{"efectivo":7}', otra: "1" } }),
    );
    h.files.set("kivo-finanzas-20250106-093007.json", "{no es json");
    expect(await restaurarBackup("kivo-finanzas-20250106-093007.json")).toEqual({
      error: "No se pudo leer la copia: la copia no es JSON",
    });
    expect(h.texto("kivoFin_saldos")).toBe('{"efectivo":120}');
    const hecha = await restaurarBackup("kivo-finanzas-20250105-093007.json");
    // The copy of before is written by the host's restore itself, after reading the chosen copy.
    expect(hecha).toEqual({ antes: expect.stringMatching(/^kivo-finanzas-\d{8}-\d{6}-antes-de-restaurar\.json$/) });
    const antesDe = (hecha as { antes: string }).antes;
    expect(JSON.parse(h.files.get(antesDe)!).data.kivoFin_saldos).toBe('{"efectivo":120}');
    expect(h.texto("kivoFin_saldos")).toBe('{"efectivo":7}');
    expect(h.texto("otra")).toBeUndefined();
    store.set("saldos", { efectivo: 1 });
    await asentar();
    expect(h.texto("kivoFin_saldos")).toBe('{"efectivo":7}');
    // The page goes away to start on the restored data: what it still shows was backed up before.
    const antes = h.writes().length;
    expect(await alCerrar()).toBe(true);
    expect(h.writes().length).toBe(antes);
  });
});

describe("a backup of a release without the own accounts, categories and schedules", () => {
  const PROPIAS = {
    kivoFin_cuentas: '[{"key":"c1","name":"Zinli"}]',
    kivoFin_categorias: '[{"key":"k1"}]',
    kivoFin_programados: '[{"id":1}]',
  };
  const ANTIGUA = { data: { kivoFin_saldos: '{"efectivo":7}' } };
  const NUEVA = { data: { kivoFin_saldos: '{"efectivo":7}', kivoFin_cuentas: '[{"key":"c2"}]' } };
  const leer = async (conBase: boolean, k: string) => (conBase ? h!.texto(k) : localStorage.getItem(k));
  let h: FakeHost | null = null;

  it.each<[string, boolean, unknown, Record<string, string>]>([
    [
      "through the host: an earlier one restores them empty",
      true,
      ANTIGUA,
      { kivoFin_cuentas: "[]", kivoFin_categorias: "[]", kivoFin_programados: "[]" },
    ],
    [
      "through the host: one that holds them keeps them",
      true,
      NUEVA,
      { kivoFin_cuentas: '[{"key":"c2"}]', kivoFin_categorias: "[]" },
    ],
    [
      "into the storage: an earlier one restores them empty",
      false,
      ANTIGUA,
      { kivoFin_cuentas: "[]", kivoFin_categorias: "[]", kivoFin_programados: "[]" },
    ],
    ["into the storage: one without data restores nothing", false, { data: {} }, PROPIAS],
  ])("%s", async (_c, conBase, copia, esperado) => {
    if (conBase) h = conHost(new FakeHost({ slices: { ...inicio(), ...PROPIAS } }));
    else for (const [k, v] of Object.entries(PROPIAS)) localStorage.setItem(k, v);
    expect(await restaurarDatos(copia)).toBe(true);
    for (const [k, v] of Object.entries(esperado)) expect(await leer(conBase, k)).toBe(v);
  });
});

describe("backups with the host's database", () => {
  const copia = (data: Record<string, string>) => JSON.stringify({ app: "vorediva", ver: 1, ts: 1, data });
  const NUEVA = "kivo-finanzas-20250101-000000.json";
  // What a start (or the wait after a change) writes, by what the newest backup holds.
  const casos: [string, Record<string, string>, boolean][] = [
    ["no backup yet", {}, true],
    [
      "the newest holds the data, in another order",
      { [NUEVA]: copia({ ...inicio(), kivoFin_theme: '"dark"' }) },
      false,
    ],
    ["the newest holds other data", { [NUEVA]: copia({ ...inicio(), kivoFin_saldos: '{"efectivo":1}' }) }, true],
  ];
  it.each(casos)("the host compares and writes the file itself: %s", async (_, archivos, escribe) => {
    vi.useFakeTimers();
    const h = conHost(new FakeHost({ slices: inicio(), archivos }));
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(h.calls.filter((c) => c[0] === "backup_write" || c[0] === "backup_read")).toEqual([]);
    expect(h.writes().length).toBe(escribe ? 1 : 0);
    if (escribe) expect(h.file(h.writes()[0]).data).toEqual(inicio());
  });

  it("a change not yet in the database goes into the backup from the page, and the host makes the next", async () => {
    vi.useFakeTimers();
    const h = conHost(new FakeHost({ slices: inicio() }));
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    h.falla.store_commit = "disk I/O error";
    store.set("saldos", { efectivo: 99 });
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    const desdePagina = h.calls.filter((c) => c[0] === "backup_write");
    expect(desdePagina.length).toBe(1);
    expect(h.file(String(desdePagina[0]![1]!.name)).data.kivoFin_saldos).toBe('{"efectivo":99}');
    delete h.falla.store_commit;
    await vi.advanceTimersByTimeAsync(REINTENTO_MS);
    store.set("tasa", 41);
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS + 1000);
    expect(h.calls.filter((c) => c[0] === "backup_write").length).toBe(1);
    const ultima = h.file(h.writes().at(-1)!);
    expect(ultima.data.kivoFin_tasa).toBe("41");
    expect(ultima.data.kivoFin_saldos).toBe('{"efectivo":99}');
  });

  it("with the database behind, the page never reads the host's backups to compare, and writes its own data once", async () => {
    vi.useFakeTimers();
    const vieja = "kivo-finanzas-20250105-093007.json";
    const h = conHost(
      new FakeHost({ slices: inicio(), archivos: { [vieja]: backupText(inicio(), new Date(2025, 0, 5)) } }),
    );
    h.falla.store_commit = "disk I/O error";
    store.set("saldos", { efectivo: 99 });
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(await alCerrar()).toBe(true);
    expect(h.calls.filter((c) => c[0] === "backup_read")).toEqual([]);
    const desdePagina = h.calls.filter((c) => c[0] === "backup_write");
    expect(desdePagina.length).toBe(1);
    expect(h.file(String(desdePagina[0]![1]!.name)).data.kivoFin_saldos).toBe('{"efectivo":99}');
  });
});

describe("with a host of backups only", () => {
  it("keeps the slices in localStorage as before", async () => {
    const h = conHost(new FakeHost({ soloBackups: true }));
    store.set("tasa", 36.5);
    await asentar();
    expect(localStorage.getItem("kivoFin_tasa")).toBe("36.5");
    expect(h.commits()).toEqual([]);
  });
});

describe("when the host could not read the stored data", () => {
  type ConDatos = { __HOST__?: unknown; __KIVO_DB__?: unknown; __KIVO_DATOS__?: unknown };
  const DANADO = "El archivo de datos está dañado y no se ha tocado (/d/datos.sqlite3): está vacío (0 bytes)";

  async function iniciarCon(h: FakeHost, datos: string) {
    const w = window as unknown as ConDatos;
    w.__HOST__ = { core: h.core };
    delete w.__KIVO_DB__;
    w.__KIVO_DATOS__ = Promise.resolve(datos);
    const { buscarHost } = await import("../../src/app/platform/host");
    const { iniciarStore } = await import("../../src/app/platform/store");
    buscarHost();
    const entrega = await recibirEntrega(window);
    iniciarStore(entrega);
    delete w.__KIVO_DATOS__;
    return entrega;
  }

  it.each([
    [
      "damaged, as the host says",
      JSON.stringify({ problema: DANADO, leidos: false, migrar: false, slices: {} }),
      DANADO,
    ],
    [
      "an answer that is not JSON",
      '{"problema":"","leidos":true,"slices":{"kivoFin_movs":[1]},x:(1)}',
      DATOS_ILEGIBLES,
    ],
  ])("%s: says so, never saves the example data, writes no backup of it", async (_, datos, dicho) => {
    vi.useFakeTimers();
    const h = new FakeHost({ archivos: { "kivo-finanzas-20261215-120000.json": '{"data":{"kivoFin_tasa":"41"}}' } });
    const entrega = await iniciarCon(h, datos);
    expect(entrega?.leidos).toBe(false);
    expect(avisoGuardado()).toContain(AVISO_PROBLEMA + dicho);
    expect(avisoGuardado().endsWith(AVISO_EJEMPLO)).toBe(true);
    // What App writes after its first drawing (the example data), then a change of the person.
    store.set("movs", [M1]);
    store.set("tasa", 40);
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS + REINTENTO_MS * 3);
    await alCerrar();
    expect(h.commits()).toEqual([]);
    expect(h.writes()).toEqual([]);
    // Nothing went to the web view's storage instead.
    expect(Object.keys(localStorage)).toEqual([]);
    expect(avisoGuardado()).toContain(dicho);
    // A restore keeps nothing of what the page shows (there is nothing of the person's in it).
    expect(await backupBefore("borrar")).toBe("");
  });

  it("a problem at start over data that was read goes once the host can write again", async () => {
    vi.useFakeTimers();
    const h = new FakeHost({
      falla: { store_commit: "No se puede escribir en la carpeta de datos: /d: Permission denied" },
    });
    const problema = "No se puede escribir en la carpeta de datos: /d: Permission denied (os error 13)";
    await iniciarCon(h, JSON.stringify({ problema, leidos: true, migrar: false, slices: { kivoFin_tasa: 41 } }));
    expect(avisoGuardado()).toBe(AVISO_PROBLEMA + problema);
    expect(store.get("tasa", 0)).toBe(41);
    await vi.advanceTimersByTimeAsync(REINTENTO_MS);
    expect(avisoGuardado()).toBe(AVISO_PROBLEMA + problema);
    h.falla = {};
    await vi.advanceTimersByTimeAsync(REINTENTO_MS);
    expect(h.commits().at(-1)?.[1]).toEqual({ changes: [] });
    expect(avisoGuardado()).toBe("");
  });
});
