// Backups that fail are told and tried again: every automatic backup (after a change, at the window's
// close, the first start's move of the old storage) with the backups folder refusing writes, the
// notice with the host's reason, the retries that never stop, "Respaldar ahora" with its reason; and
// the example data of a first start, which is never backed up over the person's backups.
import {
  alCerrar,
  AVISO_BACKUP,
  avisoBackup,
  BACKUP_DELAY_MS,
  backupBefore,
  oirAvisoBackup,
  REINTENTO_BACKUP_MAX_MS,
  REINTENTO_BACKUP_MS,
  respaldar,
  restaurarBackup,
  scheduleBackup,
  _cancelarProgramado,
} from "../../src/app/platform/backup";
import { backupText } from "../../src/app/core/backupFormat";
import { TEXTO_EJEMPLO } from "../../src/app/core/ejemplo";
import { _reiniciarStore, store } from "../../src/app/platform/store";
import { asentar, conHost, FakeHost, sinHost } from "../fake/enJsdom";

const SOLO_LECTURA = "Read-only file system (os error 30)";
const DATOS = { kivoFin_saldos: '{"efectivo":120}', kivoFin_movs: '[{"id":1,"monto":2}]' };
const VIEJA = "kivo-finanzas-20250101-080000.json";
const copia = (data: Record<string, string>) => backupText(data, new Date(2025, 0, 1, 8));
const escrituras = (h: FakeHost) => h.calls.filter((c) => c[0] === "backup_write" || c[0] === "store_backup").length;

beforeEach(() => {
  localStorage.clear();
  _reiniciarStore();
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 0, 5, 9, 30, 7));
});
afterEach(() => {
  _cancelarProgramado();
  vi.useRealTimers();
  sinHost();
});

describe("a backup that fails", () => {
  // Each automatic backup, started as the app starts it; the folder refuses every write.
  const casos: [string, () => FakeHost, () => Promise<unknown>][] = [
    [
      "the backup after a change, with the database",
      () => conHost(new FakeHost({ slices: DATOS, backupsFallan: SOLO_LECTURA })),
      async () => {
        store.set("tasa", 40);
        await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
      },
    ],
    [
      "the backup after a change, with a host of backups only",
      () => conHost(new FakeHost({ soloBackups: true, backupsFallan: SOLO_LECTURA })),
      async () => {
        store.set("tasa", 40);
        await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
      },
    ],
    [
      "the backup when the window closes",
      () => conHost(new FakeHost({ slices: DATOS, backupsFallan: SOLO_LECTURA })),
      async () => {
        store.set("tasa", 40);
        await asentar();
        expect(await alCerrar()).toBe(false);
      },
    ],
    [
      "the first start's backup of the data moved from the old storage",
      () => {
        localStorage.setItem("kivoFin_tasa", "36.5");
        return conHost(new FakeHost({ backupsFallan: SOLO_LECTURA }));
      },
      async () => {
        await asentar();
        await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
      },
    ],
  ];

  it.each(casos)(
    "%s: the notice says why, and the backup is made once the folder can be written",
    async (_c, hacer, disparar) => {
      const h = hacer();
      const oidos: string[] = [];
      oirAvisoBackup((a) => oidos.push(a));
      await disparar();
      expect(avisoBackup()).toBe(AVISO_BACKUP + SOLO_LECTURA);
      expect(h.writes()).toEqual([]);

      h.backupsFallan = null;
      await vi.advanceTimersByTimeAsync(REINTENTO_BACKUP_MS);
      expect(h.writes()).toHaveLength(1);
      expect(h.file(h.writes()[0]).data.kivoFin_tasa).toBe(_c.includes("old storage") ? "36.5" : "40");
      expect(avisoBackup()).toBe("");
      expect(oidos).toEqual([AVISO_BACKUP + SOLO_LECTURA, ""]);
      // Nothing more is pending once it worked.
      await vi.advanceTimersByTimeAsync(10 * REINTENTO_BACKUP_MAX_MS);
      expect(h.writes()).toHaveLength(1);
    },
  );

  it("a folder that never works is tried again for good, less and less often, the notice standing", async () => {
    const h = conHost(new FakeHost({ slices: DATOS, backupsFallan: SOLO_LECTURA }));
    store.set("tasa", 40);
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    const intentos = [escrituras(h)];
    // 5 s, 10 s, 20 s, 40 s, then once a minute.
    for (const espera of [5000, 10000, 20000, 40000, 60000, 60000, 60000]) {
      await vi.advanceTimersByTimeAsync(espera - 1);
      expect(escrituras(h)).toBe(intentos.at(-1));
      await vi.advanceTimersByTimeAsync(1);
      intentos.push(escrituras(h));
    }
    expect(intentos).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
    expect(avisoBackup()).toBe(AVISO_BACKUP + SOLO_LECTURA);
  });

  it("'Respaldar ahora' answers the reason without a notice of its own, and a backup that works ends the notice", async () => {
    const h = conHost(new FakeHost({ slices: DATOS, backupsFallan: SOLO_LECTURA }));
    expect(await respaldar()).toEqual({ error: SOLO_LECTURA });
    expect(avisoBackup()).toBe("");
    store.set("tasa", 40);
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(avisoBackup()).not.toBe("");
    h.backupsFallan = null;
    expect(await respaldar()).toEqual({ name: "kivo-finanzas-20250105-093011.json" });
    expect(avisoBackup()).toBe("");
  });

  it("a restore's backup of before that fails says so and restores nothing", async () => {
    const h = conHost(new FakeHost({ slices: DATOS, archivos: { [VIEJA]: copia({ kivoFin_tasa: "7" }) } }));
    h.backupsFallan = SOLO_LECTURA;
    expect(await restaurarBackup(VIEJA)).toEqual({ error: "No se pudo leer la copia: " + SOLO_LECTURA });
    expect(h.texto("kivoFin_tasa")).toBeUndefined();
  });
});

describe("the example data of a first start", () => {
  const ejemplo = Object.fromEntries(Object.entries(TEXTO_EJEMPLO).map(([k, v]) => ["kivoFin_" + k, v]));

  it.each([
    ["with the database", false],
    ["with a host of backups only", true],
  ])("%s, beside backups of the person's, is never backed up", async (_c, soloBackups) => {
    const h = new FakeHost({ soloBackups, archivos: { [VIEJA]: copia(DATOS) } });
    if (soloBackups) for (const [k, v] of Object.entries(ejemplo)) localStorage.setItem(k, v);
    else for (const [k, v] of Object.entries(ejemplo)) h.db.set(k, { texto: v });
    conHost(h);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(await alCerrar()).toBe(true);
    expect(await backupBefore("restaurar")).toBe("");
    expect(h.writes()).toEqual([]);
    expect(avisoBackup()).toBe("");
    // Asked for by the person, it is written.
    expect(await respaldar()).toHaveProperty("name");
    expect(h.writes()).toHaveLength(1);

    // A change makes it the person's data: backed up as any.
    store.set("tasa", 40);
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(h.writes()).toHaveLength(2);
  });

  it("on a new profile with no backups is backed up as before", async () => {
    const h = new FakeHost();
    for (const [k, v] of Object.entries(ejemplo)) h.db.set(k, { texto: v });
    conHost(h);
    scheduleBackup();
    await vi.advanceTimersByTimeAsync(BACKUP_DELAY_MS);
    expect(h.writes()).toHaveLength(1);
  });

  it("restored over, is not backed up first", async () => {
    const h = new FakeHost({ archivos: { [VIEJA]: copia(DATOS) } });
    for (const [k, v] of Object.entries(ejemplo)) h.db.set(k, { texto: v });
    conHost(h);
    expect(await restaurarBackup(VIEJA)).toEqual({ antes: "" });
    expect(h.calls.find((c) => c[0] === "store_restore")?.[1]).toEqual({ name: VIEJA });
    expect(h.writes()).toEqual([]);
    expect(h.texto("kivoFin_movs")).toBe(DATOS.kivoFin_movs);
  });
});
