// A fresh user for the suites that start the real app: its own HOME, XDG_DATA_HOME and XDG_CACHE_HOME
// in a new temporary folder, so that no run sees another's store, backups or web cache.
import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { identity } from "../identity";

export interface Hogar {
  /** The temporary folder holding all three; removing it removes the user. */
  base: string;
  /** The test process's environment with the three folders set. */
  env: NodeJS.ProcessEnv;
  /** Where the app writes its backup files. */
  copias: string;
}

/** A new user in a folder named `prefix`… under `parent` (the system's temporary folder by default). */
export function hogarNuevo(prefix: string, parent = tmpdir()): Hogar {
  const base = mkdtempSync(join(parent, prefix));
  const dirs = { HOME: join(base, "home"), XDG_DATA_HOME: join(base, "data"), XDG_CACHE_HOME: join(base, "cache") };
  for (const d of Object.values(dirs)) mkdirSync(d);
  return { base, env: { ...process.env, ...dirs }, copias: join(dirs.XDG_DATA_HOME, identity.id, "copias") };
}
