// The persistent store: each slice as the JSON text of its value under "kivoFin_" + name. With the
// desktop host's database the slices live there (storeHost.ts); in a plain browser, or with a host
// that offers only the backup commands, in localStorage: reads fall back quietly, and a refused
// write starts an emergency backup and raises "kivo-storage-full".
import { KIVO_PREFIX } from "../core/backupFormat";
import { doBackupCon, entradasDelAlmacen, scheduleBackup } from "./backup";
import { host } from "./host";
import { ponerStoreHost, StoreHost, storeHost, type Entrega } from "./storeHost";

export const EVENTO_LLENO = "kivo-storage-full";
export const AVISO_LLENO =
  "\u{26A0}\u{FE0F} El almacenamiento de la app está lleno. Tus últimos cambios se guardaron en una copia de seguridad en tu equipo, pero libera espacio (borra datos viejos) para seguir guardando con normalidad.";

/**
 * The latest text of every slice whose latest write the storage refused, by full key. An emergency
 * backup puts these over the stored (older) texts, so that the file really holds the latest
 * changes the warning speaks of, all slices of one change included. A successful write ends it.
 */
const rechazadas = new Map<string, string>();

/** Every "kivoFin_" entry of the web view's storage (what an earlier release kept there). */
function entradasViejas(): Record<string, string> {
  return Object.fromEntries(Object.entries(entradasDelAlmacen()).filter(([, v]) => v !== ""));
}

/**
 * Chooses where the slices live, once, after the host was looked for: the host's database when it
 * delivered the slices (recibirEntrega), localStorage otherwise.
 */
export function iniciarStore(entrega: Entrega | null): void {
  const h = host();
  if (!h || !entrega) {
    ponerStoreHost(null);
    return;
  }
  ponerStoreHost(new StoreHost(h, entrega, entrega.migrar ? entradasViejas() : {}, scheduleBackup));
  // Nothing is written at start when nothing changed, so the start itself asks: a first start, a
  // restore or changes a crash kept out of every backup get their copy (none when the newest holds this).
  scheduleBackup();
}

export const store = {
  /** The slice's stored value; `fallback` when missing, empty or unreadable. Stored 0/false/null are values. */
  get(k: string, fallback: unknown): unknown {
    const db = storeHost();
    if (db) return db.has(KIVO_PREFIX + k) ? db.get(KIVO_PREFIX + k) : fallback;
    try {
      const txt = window.localStorage.getItem(KIVO_PREFIX + k);
      if (txt === null || txt === "") return fallback;
      return JSON.parse(txt);
    } catch {
      return fallback;
    }
  },

  /** Writes the slice whole; never throws. */
  set(k: string, v: unknown): void {
    const key = KIVO_PREFIX + k;
    const db = storeHost();
    if (db) {
      db.set(key, v);
      return;
    }
    let texto: string | undefined;
    try {
      texto = JSON.stringify(v);
      if (texto === undefined) throw new TypeError("sin representación JSON");
      window.localStorage.setItem(key, texto);
    } catch {
      if (texto !== undefined) rechazadas.set(key, texto);
      if (host()) void doBackupCon(rechazadas);
      try {
        window.dispatchEvent(new CustomEvent(EVENTO_LLENO));
      } catch {
        // Nothing more to tell anyone.
      }
      return;
    }
    rechazadas.delete(key);
    scheduleBackup();
  },

  enviarYa,
};

/** What was written in this turn goes to the host's database now rather than at the turn's end. */
function enviarYa(): void {
  void storeHost()?.guardar();
}

/** The notice of data that is not being saved ("" when all is saved); `oir` follows it. */
export function avisoGuardado(): string {
  return storeHost()?.avisoActual() ?? "";
}

export function oirAvisoGuardado(o: (aviso: string) => void): () => void {
  return storeHost()?.oir(o) ?? (() => undefined);
}

let avisado = false;

/** Shows the storage-full warning on the first event of the page's life. */
export function instalarAvisoLleno(win: Window = window): void {
  win.addEventListener(EVENTO_LLENO, () => {
    if (avisado) return;
    avisado = true;
    win.alert(AVISO_LLENO);
  });
}

/** For tests: a fresh page life. */
export function _reiniciarStore(): void {
  rechazadas.clear();
  avisado = false;
  ponerStoreHost(null);
}
