// Disk backups through the host bridge. (Being written.)

/** True when the host bridge is present (the desktop app); false in an ordinary browser. */
export function hayHost(): boolean {
  return false;
}

/** Writes one backup file now and rotates; resolves true on success, never rejects. */
export async function doBackup(): Promise<boolean> {
  return false;
}

/** Restarts the 4000 ms wait before a backup. */
export function scheduleBackup(): void {}

/** Backup file names ("kivo-finanzas-…"), newest first. Rejects when the listing fails. */
export async function listarCopias(): Promise<string[]> {
  return [];
}

/**
 * Reads backup `name` and writes its "data" entries into the store, bypassing the store's own
 * writer. Resolves false (and writes nothing) when the file cannot be read or is not JSON.
 * The caller reloads the page after a true.
 */
export async function restaurarCopia(_name: string): Promise<boolean> {
  return false;
}
