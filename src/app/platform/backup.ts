// Disk backups through the host bridge: a snapshot of every store entry of ours in one JSON file,
// written four seconds after the last change (or at once when the store refuses a write), when the
// page goes away or the window closes, but only when the data differs from the newest backup's.
// Which files stay is the host's to decide, after each backup it writes. Without the host all of it
// is off.
import {
  BACKUP_NAME_PREFIX,
  KIVO_PREFIX,
  VACIAS_SI_FALTAN,
  backupData,
  backupName,
  backupText,
  isStampedName,
  markedBackupName,
  sameDataKey,
} from "../core/backupFormat";
import { problemaDeBackup } from "../core/backupValido";
import { esEjemplo } from "../core/ejemplo";
import { AVISO_BACKUP, avisarBackups, decirAviso } from "./backupAvisos";
import { host, invocar, type HostCore } from "./host";
import { storeHost } from "./storeHost";

export const BACKUP_DELAY_MS = 4000;
export { AVISO_BACKUP, avisoBackup, oirAvisoBackup, oirBackups } from "./backupAvisos";

let _bkTimer: ReturnType<typeof setTimeout> | null = null;
/**
 * The data of the newest backup this page knows of, in a form that ignores key order; null until it
 * has been read or written. Equal data means no new backup is needed. Only for the files the page
 * writes itself: whether the newest backup holds the database's data is the host's to decide (it
 * keeps the one cache of that), so with a database this never reads a backup from the folder.
 */
let _ultimaFirma: string | null = null;

/** True when the host bridge is present (the desktop app); false in an ordinary browser. */
export function hayHost(): boolean {
  return host() !== null;
}

/** Every store entry whose key starts with the prefix, in the storage's own key order. */
export function snapshotData(): Record<string, string> {
  // With the host's database the entries are the page's slices, which the database holds.
  const db = storeHost();
  return db ? db.snapshot() : entradasDelAlmacen();
}

/** Every "kivoFin_" entry of localStorage, in its own key order; when it fails part-way, what was read. */
export function entradasDelAlmacen(): Record<string, string> {
  const data: Record<string, string> = {};
  try {
    const ls = window.localStorage;
    for (let i = 0; i < ls.length; i++) {
      const k = ls.key(i);
      if (!k || !k.startsWith(KIVO_PREFIX)) continue;
      const v = ls.getItem(k);
      if (v !== null) data[k] = v;
    }
  } catch {
    // Storage unreadable part-way: what was collected.
  }
  return data;
}

/** How one backup ended: the file written, nothing to write, or why it failed (the host's words). */
export type Intento = { name: string } | { omitida: true } | { error: string };

/** The reason a host call failed, as text the person can read. */
function textoDe(e: unknown): string {
  return typeof e === "string" ? e : e instanceof Error ? e.message : "";
}

/** The reason as text, never empty. */
function motivo(e: unknown): string {
  return textoDe(e) || "error desconocido";
}

/**
 * Writes one backup file now; resolves true when the file was written, false otherwise. Never rejects. The content is fixed at the call, not when the host runs.
 */
export function doBackup(): Promise<boolean> {
  return respaldar().then((r) => "name" in r);
}

/** "Respaldar ahora": doBackup, with the reason when it failed. Ends a backup notice when it works. */
export async function respaldar(): Promise<Intento> {
  const h = host();
  if (!h) return { error: "no hay aplicación de escritorio" };
  // Asked for by the person, so written whatever the data (the example data included).
  return contar(await escribirSnapshot(h));
}

/**
 * doBackup with `encima` replacing (or adding) entries of the snapshot: the store uses it to put
 * in the values that it could not write itself.
 */
export function doBackupCon(encima: ReadonlyMap<string, string>): Promise<boolean> {
  const h = host();
  if (!h) return Promise.resolve(false);
  return escribirSnapshot(h, encima).then((r) => "name" in contar(r, "avisar"));
}

/**
 * Why a backup is made just now: before "Borrar todo" or before a restore the host marks it and
 * keeps it at least 30 days.
 */
export type Motivo = "borrar" | "restaurar";

/** Writes the snapshot (with `encima` over it); the file's name, or why it could not be written. */
async function escribirSnapshot(
  h: HostCore,
  encima: ReadonlyMap<string, string> = new Map(),
  porque?: Motivo,
): Promise<Intento> {
  // The host makes the file from its database when that holds all the page shows: no megabytes
  // cross the bridge. Otherwise (a commit failing) the page's own data goes, unsaved changes included.
  const db = storeHost();
  // The stored data could not be read: the page shows the example data, which no backup may hold.
  if (db?.sinDatos()) return { omitida: true };
  if (encima.size === 0 && db && (await db.alDia())) return hostBackup(h, false, porque);
  let name: string;
  let contents: string;
  let f: string;
  try {
    const data = snapshotData();
    for (const [k, v] of encima) data[k] = v;
    const now = new Date();
    name = porque ? markedBackupName(now, porque) : backupName(now);
    contents = backupText(data, now);
    f = sameDataKey(data);
  } catch (e) {
    return { error: motivo(e) };
  }
  return escribir(h, name, contents, f).catch((e: unknown) => ({ error: motivo(e) }));
}

/**
 * The host writes the backup from its database (and rotates the folder): the file's name, nothing
 * when `siCambio` and the newest backup already holds the data, or why it failed.
 */
async function hostBackup(h: HostCore, siCambio: boolean, porque?: Motivo): Promise<Intento> {
  try {
    const args = { name: backupName(new Date()), if_changed: siCambio };
    const escrito = await invocar(h, "store_backup", porque ? { ...args, motivo: porque } : args);
    if (typeof escrito !== "string") return { omitida: true };
    _ultimaFirma = null;
    avisarBackups();
    return { name: escrito };
  } catch (e) {
    return { error: motivo(e) };
  }
}

async function escribir(h: HostCore, name: string, contents: string, f: string): Promise<Intento> {
  const escrito = await invocar(h, "backup_write", { name, contents });
  _ultimaFirma = f;
  avisarBackups();
  return { name: typeof escrito === "string" ? escrito : name };
}

// ---- A backup that fails is told, and tried again until one works ----

/** The first retry's wait; each failure doubles it, up to REINTENTO_BACKUP_MAX_MS. */
export const REINTENTO_BACKUP_MS = 5000;
export const REINTENTO_BACKUP_MAX_MS = 60000;

let _fallos = 0;
let _reintento: ReturnType<typeof setTimeout> | null = null;

/**
 * Takes note of how a backup ended: a backup written or found unneeded ends the notice; with
 * "avisar", a failure shows the notice and tries again later (ever less often, never giving up).
 */
function contar(r: Intento, fallo: "callar" | "avisar" = "callar"): Intento {
  if (!("error" in r)) {
    _fallos = 0;
    if (_reintento !== null) clearTimeout(_reintento);
    _reintento = null;
    decirAviso("");
    return r;
  }
  // Whoever asked for this one tells of its failure itself ("Respaldar ahora", a restore).
  if (fallo === "callar") return r;
  _fallos++;
  decirAviso(AVISO_BACKUP + r.error);
  if (_reintento === null) {
    const espera = Math.min(REINTENTO_BACKUP_MAX_MS, REINTENTO_BACKUP_MS * 2 ** Math.min(_fallos - 1, 10));
    _reintento = setTimeout(() => {
      _reintento = null;
      void backupIfChanged();
    }, espera);
  }
  return r;
}

// ---- The example data ----

/** A slice's stored text, undefined when missing; a long list is told apart without writing it out. */
function textoGuardado(slice: string): string | undefined {
  const key = KIVO_PREFIX + slice;
  const db = storeHost();
  if (db) {
    if (!db.has(key)) return undefined;
    const v = db.get(key);
    return Array.isArray(v) && v.length > 20 ? "[]…" : JSON.stringify(v);
  }
  try {
    return window.localStorage.getItem(key) ?? undefined;
  } catch {
    return undefined;
  }
}

/** True when the page shows the untouched example data of a first start. */
export function datosDeEjemplo(): boolean {
  return !storeHost()?.sinDatos() && esEjemplo(textoGuardado);
}

/**
 * With the example data on the page: true when the folder holds backups, so that a backup of it would
 * be no one's and would push a copy of the person's data out of the rotation.
 */
async function ejemploSobreBackups(h: HostCore): Promise<boolean> {
  try {
    const lista = nombresDeBackups(await invocar(h, "backup_list"));
    return lista === null || lista.some(isStampedName);
  } catch {
    // Unknown: the example data is worth nothing, so it is not written.
    return true;
  }
}

/**
 * A backup only when the data differs from the newest backup's (read once per page life, then
 * followed in memory). Resolves true when nothing needed writing or the file was written.
 */
export async function backupIfChanged(): Promise<boolean> {
  const h = host();
  if (!h) return false;
  return !("error" in contar(await intentoSiCambio(h), "avisar"));
}

async function intentoSiCambio(h: HostCore): Promise<Intento> {
  const db = storeHost();
  // A restore replaced the data and the page is going: what it still shows was backed up before.
  // Or the stored data could not be read, and the page shows the example data: nothing to keep.
  if (db?.congeladoAhora() || db?.sinDatos()) return { omitida: true };
  if (datosDeEjemplo() && (await ejemploSobreBackups(h))) return { omitida: true };
  // With the database the host compares it with the newest backup, without the page reading either.
  if (db && (await db.alDia())) return hostBackup(h, true);
  // The database is behind the page (a commit failed): a backup the host made lacks the page's
  // changes, so only a file this page wrote itself can hold them, and the page remembers that one.
  // Without a database (a host of backup commands only) the newest file is read once per page life.
  if (_ultimaFirma === null && !db) _ultimaFirma = await firmaDeLaUltima(h);
  try {
    if (sameDataKey(snapshotData()) === _ultimaFirma) return { omitida: true };
  } catch {
    // Compared as different: a backup too many is harmless.
  }
  return escribirSnapshot(h);
}

/** The data of the newest stamped backup on disk, or null when there is none or it cannot be read. */
async function firmaDeLaUltima(h: HostCore): Promise<string | null> {
  try {
    const lista = nombresDeBackups(await invocar(h, "backup_list"));
    const ultima = lista?.sort().reverse().find(isStampedName);
    if (!ultima) return null;
    const data = backupData(JSON.parse(String(await invocar(h, "backup_read", { name: ultima }))));
    return data ? sameDataKey(data) : null;
  } catch {
    return null;
  }
}

/**
 * Before a restore or a reset: a backup of the data as it is now (the host marks it, and keeps it 30
 * days). The name of the file, or null when it could not be written; "" when there is nothing of the
 * person's to keep: the stored data could not be read (the file stays as it was, or is set aside whole
 * by the restore), or the page holds the untouched example data.
 */
export async function backupBefore(porque: Motivo): Promise<string | null> {
  const h = host();
  if (!h) return null;
  if (storeHost()?.sinDatos() || datosDeEjemplo()) return "";
  const r = contar(await escribirSnapshot(h, new Map(), porque));
  return "name" in r ? r.name : "omitida" in r ? "" : null;
}

/** The backup names of a listing; null when the listing is not a list of names. */
function nombresDeBackups(res: unknown): string[] | null {
  if (res === null || res === undefined || res === "") return [];
  if (!Array.isArray(res) || !res.every((n) => typeof n === "string")) return null;
  return (res as string[]).filter((n) => n.startsWith(BACKUP_NAME_PREFIX));
}

/** (Re)starts the wait before a backup; a burst of changes ends in one file. */
export function scheduleBackup(): void {
  if (!host()) return;
  if (_bkTimer !== null) clearTimeout(_bkTimer);
  _bkTimer = setTimeout(() => {
    _bkTimer = null;
    void backupIfChanged();
  }, BACKUP_DELAY_MS);
}

/** Backup file names ("kivo-finanzas-…"), newest first. Rejects when the listing fails. */
export async function listBackups(): Promise<string[]> {
  const h = host();
  if (!h) return [];
  const lista = nombresDeBackups(await invocar(h, "backup_list"));
  if (lista === null) throw new Error("listado de copias ilegible");
  return lista.sort().reverse();
}

export const NO_SE_LEYO_BACKUP = "No se pudo leer la copia";
export const SIN_BACKUP_PREVIO = "No se pudo guardar una copia de tus datos actuales, así que no se restauró nada.";
export const RECHAZADA = "No se pudo restaurar la copia: el almacenamiento la rechazó";
export const YA_NO_ESTA =
  "Esa copia ya no está en la carpeta de copias (se borró o se movió), así que no se restauró nada. Elige otra de la lista.";

/** A restore's end: the name of the backup of the data of before, or the text that tells why not. */
export type Restauracion = { antes: string } | { error: string };

const conMotivo = (texto: string, motivo: unknown) => {
  const m = textoDe(motivo);
  return m ? `${texto}: ${m}` : texto;
};

/**
 * The host's own sentence when it already says what failed and what is safe ("No se pudo restaurar:
 * el disco falló al guardar. …"), shown as it is; any other reason goes after `texto`.
 */
const fraseOMotivo = (texto: string, motivo: unknown) =>
  typeof motivo === "string" && /^(No se pudo|El disco)/.test(motivo) ? motivo : conMotivo(texto, motivo);

/**
 * Restores backup `name` of the folder. The chosen copy is read and checked before anything is
 * written; then a backup of the data as it is now (the host's rotation never deletes the chosen
 * copy); then the copy's entries. With the host's database all of that is one command: the copy never
 * crosses the bridge. The caller reloads the page after `antes`.
 */
export async function restaurarBackup(name: string): Promise<Restauracion> {
  const h = host();
  if (!h) return { error: NO_SE_LEYO_BACKUP };
  const r = await restaurarDeLaCarpeta(h, name);
  // Whatever happened, the folder may hold other files now: the list follows it.
  avisarBackups();
  if ("error" in r && (await yaNoEsta(name))) return { error: YA_NO_ESTA };
  return r;
}

/** True when the folder can be listed and `name` is not in it (deleted or moved since it was listed). */
async function yaNoEsta(name: string): Promise<boolean> {
  try {
    return !(await listBackups()).includes(name);
  } catch {
    return false;
  }
}

async function restaurarDeLaCarpeta(h: HostCore, name: string): Promise<Restauracion> {
  const db = storeHost();
  if (db && (await db.alDia())) {
    // The example data is no one's: no backup of it before (the host would write one with `antes`).
    const antesDe = datosDeEjemplo() ? {} : { antes: backupName(new Date()) };
    await db.congelar();
    let antes: unknown;
    try {
      antes = await invocar(h, "store_restore", { name, ...antesDe });
    } catch (e) {
      db.soltar();
      return { error: fraseOMotivo(NO_SE_LEYO_BACKUP, e) };
    }
    _ultimaFirma = null;
    return { antes: typeof antes === "string" ? antes : "" };
  }
  let copia: unknown;
  try {
    const txt = await invocar(h, "backup_read", { name });
    if (typeof txt !== "string") return { error: NO_SE_LEYO_BACKUP };
    copia = JSON.parse(txt);
  } catch (e) {
    return { error: e instanceof SyntaxError ? NO_SE_LEYO_BACKUP : conMotivo(NO_SE_LEYO_BACKUP, e) };
  }
  return restaurarElegida(copia);
}

/**
 * Restores a parsed backup (one the person chose, or read from the folder): checked first, then a
 * backup of the data of before, then its entries.
 */
export async function restaurarElegida(copia: unknown): Promise<Restauracion> {
  const problema = problemaDeBackup(copia);
  if (problema !== null) return { error: conMotivo("No se pudo restaurar la copia", problema) };
  const antes = await backupBefore("restaurar");
  if (antes === null) return { error: SIN_BACKUP_PREVIO };
  const puesta = await restaurarDatos(copia).catch((e: unknown) => (typeof e === "string" ? e : false));
  if (puesta === true) return { antes };
  return { error: typeof puesta === "string" ? fraseOMotivo("No se pudo restaurar la copia", puesta) : RECHAZADA };
}

/**
 * Puts a parsed backup's entries in place of the current ones, all or nothing: in the host's
 * database in one transaction (nothing of this page is committed after it: the page reloads), or
 * in the storage (escribirEntradas). True when done; false, or the host's reason, when not.
 */
export async function restaurarDatos(copia: unknown): Promise<boolean | string> {
  const h = host();
  const db = storeHost();
  if (!h || !db) return escribirEntradas(copia);
  await db.congelar();
  try {
    await invocar(h, "store_restore", { contents: JSON.stringify(copia) });
  } catch (e) {
    db.soltar();
    // The host's reason when it refused the copy itself.
    return typeof e === "string" && e !== "" ? e : false;
  }
  // The host now knows the newest backup's data; the page reloads.
  _ultimaFirma = null;
  return true;
}

/**
 * Writes a parsed backup's "data" members into the storage, all or nothing: when the storage refuses
 * one, the entries already written get their earlier values back and the result is false. A "data"
 * that is no object restores nothing (and is no failure).
 */
export function escribirEntradas(copia: unknown): boolean {
  const data = backupData(copia);
  if (!data) return true;
  const ls = window.localStorage;
  const antes: [string, string | null][] = [];
  try {
    const entradas = Object.entries(data);
    // A backup of a release without the own accounts and categories restores them as it had them: none.
    if (entradas.some(([k]) => k.startsWith(KIVO_PREFIX) && k !== KIVO_PREFIX))
      for (const k of VACIAS_SI_FALTAN) if (!(k in data)) entradas.push([k, "[]"]);
    for (const [k, v] of entradas) {
      const texto = textoDeEntrada(v);
      if (texto === null) continue;
      antes.push([k, ls.getItem(k)]);
      ls.setItem(k, texto);
    }
  } catch {
    for (const [k, v] of antes.reverse()) {
      try {
        if (v === null) ls.removeItem(k);
        else ls.setItem(k, v);
      } catch {
        // The earlier value was stored before: putting it back fits unless the storage broke.
      }
    }
    return false;
  }
  // The restored data is in a backup already (the one it came from): leaving the page need not copy it.
  _ultimaFirma = sameDataKey(snapshotData());
  return true;
}

/**
 * The stored text for a member of "data": a string is a stored JSON text and goes in only if it is
 * one (anything else would just read as the seed value later); a number, boolean or null goes in as
 * its JSON text; lists and objects are not entries and are skipped.
 */
function textoDeEntrada(v: unknown): string | null {
  if (typeof v === "string") {
    try {
      JSON.parse(v);
      return v;
    } catch {
      return null;
    }
  }
  if (v === null || typeof v === "boolean" || (typeof v === "number" && Number.isFinite(v))) return JSON.stringify(v);
  return null;
}

/** For tests: drops a pending scheduled backup and forgets the newest backup's data. */
export function _cancelarProgramado(): void {
  if (_bkTimer !== null) clearTimeout(_bkTimer);
  _bkTimer = null;
  _ultimaFirma = null;
  if (_reintento !== null) clearTimeout(_reintento);
  _reintento = null;
  _fallos = 0;
  decirAviso("");
}

/**
 * What the host runs when the window is closing: the pending backup at once, if the data changed.
 * The host waits for the promise (a few seconds at most) before it exits.
 */
export function alCerrar(): Promise<boolean> {
  if (_bkTimer !== null) clearTimeout(_bkTimer);
  _bkTimer = null;
  return backupIfChanged().catch(() => false);
}

/** The page's global through which the host runs `alCerrar` when the window closes. */
export const CIERRE_GLOBAL = "__kivoAlCerrar";

/**
 * The page-level triggers, installed once at start with or without the host (each checks it when
 * it fires): leaving the page or closing the window backs up at once if anything changed; hiding it
 * restarts the wait.
 */
export function instalarDisparadores(win: Window = window, doc: Document = document): void {
  win.addEventListener("beforeunload", () => {
    if (host()) void alCerrar();
  });
  Object.defineProperty(win, CIERRE_GLOBAL, { value: alCerrar, configurable: true });
  doc.addEventListener("visibilitychange", () => {
    if (doc.visibilityState === "hidden") scheduleBackup();
  });
}
