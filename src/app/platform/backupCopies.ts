// What a backup holds, for the person choosing one, and copies taken out of or brought into the
// backup folder through the system's file dialogs. The host shows the dialogs and touches the
// files: the page never names or sees a path.
import { TASA_INICIAL, type Saldos } from "../core/catalog";
import { patrimonio } from "../core/figuras";
import { BACKUP_APP, backupData, backupName, backupText, isStampedName, sameDataKey } from "../core/backupFormat";
import { datosDeEjemplo, listBackups, snapshotData } from "./backup";
import { host, invocar } from "./host";
import { storeHost } from "./storeHost";

/** The figures that tell one backup from another. */
export interface ResumenBackup {
  movimientos: number;
  /** Every balance in dollars, bolívares at the backup's own rate. */
  totalUSD: number;
}

const resumenes = new Map<string, Promise<ResumenBackup | null>>();

function leer(data: Record<string, unknown>, key: string): unknown {
  const v = data[key];
  if (typeof v !== "string") return undefined;
  try {
    return JSON.parse(v);
  } catch {
    return undefined;
  }
}

/** The summary from the stored texts of the movements' count, the balances and the rate. */
function resumen(movimientos: number, saldosTexto: unknown, tasaTexto: unknown): ResumenBackup {
  const d = { s: saldosTexto, t: tasaTexto };
  const saldos = leer(d, "s");
  const tasa = leer(d, "t");
  const t = typeof tasa === "number" && Number.isFinite(tasa) && tasa !== 0 ? tasa : TASA_INICIAL;
  const s = saldos !== null && typeof saldos === "object" && !Array.isArray(saldos) ? (saldos as Saldos) : null;
  const p = s ? patrimonio(s, t) : { usd: 0, bsUSD: 0 };
  return { movimientos, totalUSD: p.usd + p.bsUSD };
}

/** The summary of a parsed backup file; null when it is no backup of ours (no "data" object). */
export function resumirBackup(copia: unknown): ResumenBackup | null {
  const d = backupData(copia);
  if (!d) return null;
  const movs = leer(d, "kivoFin_movs");
  return resumen(Array.isArray(movs) ? movs.length : 0, d.kivoFin_saldos, d.kivoFin_tasa);
}

/**
 * The summary of backup `name` in the folder, read once per page life (a stamped file never changes
 * but by a save within the same second). The host reads the file and answers only the few figures,
 * so a large backup does not cross the bridge. Null when it cannot be read.
 */
export function resumenDeBackup(name: string): Promise<ResumenBackup | null> {
  const h = host();
  if (!h) return Promise.resolve(null);
  let r = resumenes.get(name);
  if (!r) {
    r = invocar(h, "backup_summary", { name }).then(
      (x) => {
        const v = x as { movimientos?: unknown; saldos?: unknown; tasa?: unknown } | null;
        if (v === null || typeof v !== "object") return null;
        const n = typeof v.movimientos === "number" && Number.isFinite(v.movimientos) ? v.movimientos : 0;
        return resumen(n, v.saldos, v.tasa);
      },
      () => null,
    );
    resumenes.set(name, r);
  }
  return r;
}

/**
 * Asks where to save, then writes a backup of the current data there: made only once the person chose
 * (the host answers a token for the file). True when saved, false when the person cancelled; rejects
 * with the host's text when the file could not be written.
 */
export async function exportarCopia(): Promise<boolean> {
  const h = host();
  if (!h) return false;
  const token = await invocar(h, "backup_export_choose", { name: backupName(new Date()) });
  if (typeof token !== "string") return false;
  await invocar(h, "backup_export", { token, contents: backupText(snapshotData(), new Date()) });
  return true;
}

/** A backup file the person chose, parsed, with what it holds. */
export interface BackupElegido {
  copia: unknown;
  resumen: ResumenBackup;
  /** The moment it was made, from its "ts"; null when it has none. */
  ts: number | null;
}

/**
 * Asks for a backup file and reads it. Null when the person cancelled; rejects with a text to show
 * when the file cannot be read or is not a backup of this app.
 */
export async function elegirCopia(): Promise<BackupElegido | null> {
  const h = host();
  if (!h) return null;
  const txt = await invocar(h, "backup_import");
  if (txt === null || txt === undefined) return null;
  let copia: unknown;
  try {
    copia = JSON.parse(String(txt));
  } catch {
    throw "Ese archivo no es una copia de KIVO";
  }
  const resumen = resumirBackup(copia);
  if (!resumen || (copia as { app?: unknown }).app !== BACKUP_APP) throw "Ese archivo no es una copia de KIVO";
  const ts = (copia as { ts?: unknown }).ts;
  return { copia, resumen, ts: typeof ts === "number" && Number.isFinite(ts) ? ts : null };
}

/** What a start tells of the backups: the newest to restore, and the damaged file set aside. */
export interface OfertaDeInicio {
  /** The newest stamped backup, "" when there is none. */
  name: string;
  movimientos: number | null;
  apartado: string;
}

/**
 * At a start that shows the example data: the newest backup of the folder, to offer it (nothing when
 * there is none). At a start whose database was set aside as damaged: that, with the newest backup
 * if there is one. Null when there is nothing to say.
 */
export async function ofertaDeInicio(): Promise<OfertaDeInicio | null> {
  if (!host()) return null;
  const apartado = storeHost()?.apartado ?? "";
  if (apartado === "" && !datosDeEjemplo()) return null;
  let name = "";
  try {
    name = (await listBackups()).find(isStampedName) ?? "";
  } catch {
    name = "";
  }
  if (name === "" && apartado === "") return null;
  const r = name === "" ? null : await resumenDeBackup(name);
  // The newest backup may be of the very example data shown (a first start that closed untouched):
  // offering it back would be offering nothing.
  if (apartado === "" && r && (await mismosDatosQueLaPagina(name, r.movimientos))) return null;
  return { name, movimientos: r ? r.movimientos : null, apartado };
}

/** True when backup `name` holds exactly the data on the page; read only when its count already agrees. */
async function mismosDatosQueLaPagina(name: string, movimientos: number): Promise<boolean> {
  const h = host();
  const ahora = snapshotData();
  let movsAhora: unknown;
  try {
    movsAhora = JSON.parse(ahora.kivoFin_movs ?? "[]");
  } catch {
    return false;
  }
  if (!h || !Array.isArray(movsAhora) || movsAhora.length !== movimientos) return false;
  try {
    const data = backupData(JSON.parse(String(await invocar(h, "backup_read", { name }))));
    return data !== null && sameDataKey(data) === sameDataKey(ahora);
  } catch {
    return false;
  }
}

/** For tests: a fresh page life. */
export function _olvidarResumenes(): void {
  resumenes.clear();
}
