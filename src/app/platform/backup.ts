// Disk backups through the host bridge: a snapshot of every store entry of ours in one JSON file,
// written four seconds after the last change (or at once when the store refuses a write or the page
// goes away), then the oldest files beyond fifteen are deleted. Without the host all of it is off.
import { host, invocar, type HostCore } from "./host";

export const KIVO_PREFIX = "kivoFin_";
/** The file's "app" member. */
export const BACKUP_APP = "vorediva";
/** Every backup file name starts with this; the rotation counts only such names. */
export const BACKUP_NAME_PREFIX = "kivo-finanzas-";
export const BACKUP_KEEP = 15;
export const BACKUP_DELAY_MS = 4000;

let _bkTimer: ReturnType<typeof setTimeout> | null = null;

/** True when the host bridge is present (the desktop app); false in an ordinary browser. */
export function hayHost(): boolean {
  return host() !== null;
}

/** Every store entry whose key starts with the prefix, in the storage's own key order. */
export function snapshotData(): Record<string, string> {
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
    // Storage unreadable part-way: the file holds what was collected.
  }
  return data;
}

function _p2(n: number): string {
  return n < 10 ? "0" + n : String(n);
}

/** Local time as YYYYMMDD-HHMMSS. */
export function backupStamp(d: Date = new Date()): string {
  return (
    d.getFullYear() +
    _p2(d.getMonth() + 1) +
    _p2(d.getDate()) +
    "-" +
    _p2(d.getHours()) +
    _p2(d.getMinutes()) +
    _p2(d.getSeconds())
  );
}

/**
 * Writes one backup file now and rotates; resolves true when the file was written and the folder
 * listed, false otherwise. Never rejects. The content is fixed at the call, not when the host runs.
 */
export function doBackup(): Promise<boolean> {
  return doBackupCon(new Map());
}

/**
 * doBackup with `encima` replacing (or adding) entries of the snapshot: the store uses it to put
 * in the values that it could not write itself.
 */
export function doBackupCon(encima: ReadonlyMap<string, string>): Promise<boolean> {
  const h = host();
  if (!h) return Promise.resolve(false);
  let name: string;
  let contents: string;
  try {
    const data = snapshotData();
    for (const [k, v] of encima) data[k] = v;
    const now = new Date();
    name = BACKUP_NAME_PREFIX + backupStamp(now) + ".json";
    contents = JSON.stringify({ app: BACKUP_APP, ver: 1, ts: now.getTime(), data });
  } catch {
    return Promise.resolve(false);
  }
  return escribirYRotar(h, name, contents).catch(() => false);
}

async function escribirYRotar(h: HostCore, name: string, contents: string): Promise<boolean> {
  await invocar(h, "backup_write", { name, contents });
  const lista = nombresDeCopias(await invocar(h, "backup_list"));
  if (lista === null) return false;
  lista.sort();
  for (const viejo of lista.slice(0, Math.max(0, lista.length - BACKUP_KEEP))) {
    // All at once, results ignored: a file left behind goes at the next rotation.
    invocar(h, "backup_delete", { name: viejo }).catch(() => undefined);
  }
  return true;
}

/** The backup names of a listing; null when the listing is not a list of names. */
function nombresDeCopias(res: unknown): string[] | null {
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
    void doBackup();
  }, BACKUP_DELAY_MS);
}

/** Backup file names ("kivo-finanzas-…"), newest first. Rejects when the listing fails. */
export async function listarCopias(): Promise<string[]> {
  const h = host();
  if (!h) return [];
  const lista = nombresDeCopias(await invocar(h, "backup_list"));
  if (lista === null) throw new Error("listado de copias ilegible");
  return lista.sort().reverse();
}

/**
 * Reads backup `name` and writes its "data" entries into the store, bypassing the store's own
 * writer. Resolves false (and writes nothing) when the file cannot be read or is not JSON.
 * The caller reloads the page after a true.
 */
export async function restaurarCopia(name: string): Promise<boolean> {
  const h = host();
  if (!h) return false;
  let copia: unknown;
  try {
    const txt = await invocar(h, "backup_read", { name });
    if (typeof txt !== "string") return false;
    copia = JSON.parse(txt);
  } catch {
    return false;
  }
  const data = copia !== null && typeof copia === "object" ? (copia as { data?: unknown }).data : undefined;
  // Only an object's members are entries; a "data" of another kind restores nothing.
  if (data === null || typeof data !== "object" || Array.isArray(data)) return true;
  for (const [k, v] of Object.entries(data as Record<string, unknown>)) {
    const texto = textoDeEntrada(v);
    if (texto === null) continue;
    try {
      window.localStorage.setItem(k, texto);
    } catch {
      // A refused entry is skipped; the others still go in.
    }
  }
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

/** For tests: drops a pending scheduled backup. */
export function _cancelarProgramado(): void {
  if (_bkTimer !== null) clearTimeout(_bkTimer);
  _bkTimer = null;
}

/**
 * The page-level triggers, installed once at start with or without the host (each checks it when
 * it fires): leaving the page backs up at once; hiding it restarts the wait.
 */
export function instalarDisparadores(win: Window = window, doc: Document = document): void {
  win.addEventListener("beforeunload", () => {
    if (host()) void doBackup();
  });
  doc.addEventListener("visibilitychange", () => {
    if (doc.visibilityState === "hidden") scheduleBackup();
  });
}
