// What the page tells of backups beyond the one that asked for them: the notice of a backup that
// failed (shown on every screen until one works), and the news that the backups folder changed (the
// panel lists it again). Kept by backup.ts; followed by App and the panel.

export const AVISO_BACKUP =
  "⚠️ No se pudo hacer la copia de seguridad de tus datos. Se vuelve a intentar sola; mientras tanto, tus datos siguen en la app. Motivo: ";

let _aviso = "";
const _oyentesAviso = new Set<(aviso: string) => void>();
const _oyentesBackups = new Set<() => void>();

/** The notice of a failed backup ("" while backups work). */
export function avisoBackup(): string {
  return _aviso;
}

export function oirAvisoBackup(o: (aviso: string) => void): () => void {
  _oyentesAviso.add(o);
  return () => _oyentesAviso.delete(o);
}

/** Told whenever the backups folder may hold other files: a backup written, one deleted, a restore. */
export function oirBackups(o: () => void): () => void {
  _oyentesBackups.add(o);
  return () => _oyentesBackups.delete(o);
}

export function avisarBackups(): void {
  for (const o of _oyentesBackups) o();
}

export function decirAviso(aviso: string): void {
  if (aviso === _aviso) return;
  _aviso = aviso;
  for (const o of _oyentesAviso) o(aviso);
}
