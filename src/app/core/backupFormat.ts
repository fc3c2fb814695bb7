// The backup file, once for the whole UI: its name "kivo-finanzas-YYYYMMDD-HHMMSS.json" (local time;
// the host moves a name already taken on to the next free second, so every name it writes has this
// form), the wrapper {app, ver, ts, data} and when two backups hold the same data. The host defines
// the same in its backup folder. A file any earlier release wrote must load and compute the same
// figures, so the name's form and the wrapper's members never change.

import { dos, momentoReal } from "./dias";

/** The prefix of every stored slice's key; a backup's "data" holds these entries. */
export const KIVO_PREFIX = "kivoFin_";
/** The file's "app" member. */
export const BACKUP_APP = "vorediva";
/** The file's "ver" member. */
export const BACKUP_VER = 1;
/** Every backup file name starts with this; the rotation counts only such names. */
export const BACKUP_NAME_PREFIX = "kivo-finanzas-";

/** Local time as YYYYMMDD-HHMMSS. */
export function backupStamp(d: Date = new Date()): string {
  return (
    d.getFullYear() +
    dos(d.getMonth() + 1) +
    dos(d.getDate()) +
    "-" +
    dos(d.getHours()) +
    dos(d.getMinutes()) +
    dos(d.getSeconds())
  );
}

/** The name of a backup made at `d`: "kivo-finanzas-20250105-093007.json". */
export function backupName(d: Date = new Date()): string {
  return BACKUP_NAME_PREFIX + backupStamp(d) + ".json";
}

/**
 * The name of a copy made at `d` just before "Borrar todo" or a restore: the stamp, then its mark
 * ("kivo-finanzas-20250105-093007-antes-de-borrar.json"). The host keeps such copies at least 30 days;
 * a copy restored is renamed "…-restaurada-<when>.json". Every release lists and restores them.
 */
export function markedBackupName(d: Date, motivo: "borrar" | "restaurar"): string {
  return (
    BACKUP_NAME_PREFIX + backupStamp(d) + (motivo === "borrar" ? "-antes-de-borrar" : "-antes-de-restaurar") + ".json"
  );
}

// Year, month, day - hour, minute; the seconds follow in a full name.
const DIA_Y_HORA = String.raw`(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})`;
const STAMPED = new RegExp(`^${BACKUP_NAME_PREFIX}${DIA_Y_HORA}(\\d{2})\\.json$`);
const EN_EL_NOMBRE = new RegExp(DIA_Y_HORA);

/** True for a name of the stamped form, whether or not its stamp names a real moment. */
export function isStampedName(name: string): boolean {
  return STAMPED.test(name);
}

/** The local moment a name of the stamped form stands for, or null. */
export function backupMoment(name: string): Date | null {
  const m = STAMPED.exec(name);
  if (!m) return null;
  const [y, mo, d, h, mi, s] = m.slice(1).map(Number) as [number, number, number, number, number, number];
  // A stamp that names no real moment (month 13, 31 February) is not one the app wrote.
  return momentoReal(y, mo - 1, d, h, mi, s);
}

/** The day and minute a name carries anywhere in it, as texts [year, month, day, hour, minute], or null. */
export function stampIn(name: string): [string, string, string, string, string] | null {
  const m = EN_EL_NOMBRE.exec(name);
  return m ? (m.slice(1, 6) as [string, string, string, string, string]) : null;
}

const CON_SEGUNDOS = new RegExp(DIA_Y_HORA + String.raw`(\d{2})?`);

/**
 * The date a backup's name carries, as the person reads it: "05/01/2025 09:30" for
 * "kivo-finanzas-20250105-093007.json", "05/01/2025 09:30:07" with `segundos` (when the name has
 * them). A name without a stamp comes back as it is.
 */
export function fechaDeBackup(name: string, segundos = false): string {
  const m = CON_SEGUNDOS.exec(name);
  if (!m) return name;
  const [, y, mo, d, h, mi, s] = m;
  return `${d}/${mo}/${y} ${h}:${mi}` + (segundos && s !== undefined ? `:${s}` : "");
}

/** The text of a backup file of `data` made at `now`. */
export function backupText(data: Record<string, string>, now: Date): string {
  return JSON.stringify({ app: BACKUP_APP, ver: BACKUP_VER, ts: now.getTime(), data });
}

/** The "data" object of a parsed backup file, or null when it has none. */
export function backupData(copia: unknown): Record<string, unknown> | null {
  const data = copia !== null && typeof copia === "object" ? (copia as { data?: unknown }).data : undefined;
  return data !== null && typeof data === "object" && !Array.isArray(data) ? (data as Record<string, unknown>) : null;
}

/**
 * The slices of a backup's data as one text that ignores their order: two backups hold the same data
 * when these are equal. Only "kivoFin_" entries count; a value that is no text counts as its JSON text.
 */
/**
 * Slices whose absence is their empty value (the household's own accounts and categories, the schedules): a backup
 * of a release that did not write them restores them empty, so what is restored is its whole, and
 * data that holds them empty is the same data as that backup's (the host's twin: backup/slices.hpp).
 */
export const VACIAS_SI_FALTAN: readonly string[] = ["kivoFin_cuentas", "kivoFin_categorias", "kivoFin_programados"];

export function sameDataKey(data: Record<string, unknown>): string {
  return JSON.stringify(
    Object.keys(data)
      .filter((k) => k.startsWith(KIVO_PREFIX) && !(VACIAS_SI_FALTAN.includes(k) && data[k] === "[]"))
      .sort()
      .map((k) => [k, typeof data[k] === "string" ? data[k] : JSON.stringify(data[k])]),
  );
}
