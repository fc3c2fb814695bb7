// The persistent store: each slice as compact JSON under "kivoFin_" + name in localStorage.
// Reads fall back quietly; a refused write starts an emergency backup and raises "kivo-storage-full".
import { doBackupCon, KIVO_PREFIX, scheduleBackup } from "./backup";
import { host } from "./host";

export const EVENTO_LLENO = "kivo-storage-full";
export const AVISO_LLENO =
  "\u{26A0}\u{FE0F} El almacenamiento de la app está lleno. Tus últimos cambios se guardaron en una copia de seguridad en tu equipo, pero libera espacio (borra datos viejos) para seguir guardando con normalidad.";

/**
 * The latest text of every slice whose latest write the storage refused, by full key. An emergency
 * backup puts these over the stored (older) texts, so that the file really holds the latest
 * changes the warning speaks of, all slices of one change included. A successful write ends it.
 */
const rechazadas = new Map<string, string>();

export const store = {
  /** The slice's stored value; `fallback` when missing, empty or unreadable. Stored 0/false/null are values. */
  get(k: string, fallback: unknown): unknown {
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
};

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
}
