// Whether the data is the example data a first start shows, untouched: the movements stored as the
// seed's, and each other data slice missing (it then reads as its seed) or holding the seed's text. Such data is no
// one's: it is never backed up over the person's backups, and a start that shows it offers the newest.
import { D_METAS, D_MOVS, D_SALDOS, D_SOBRES, D_VALES, TASA_INICIAL } from "./catalog";

/** The stored text of each data slice while it holds the example data (the app writes JSON.stringify). */
export const TEXTO_EJEMPLO: Readonly<Record<string, string>> = {
  tasa: JSON.stringify(TASA_INICIAL),
  saldos: JSON.stringify(D_SALDOS),
  movs: JSON.stringify(D_MOVS),
  sobres: JSON.stringify(D_SOBRES),
  metas: JSON.stringify(D_METAS),
  vales: JSON.stringify(D_VALES),
  tasas: "[]",
};

/**
 * True when the movements hold the example's text and every other data slice is missing or holds
 * it. `texto` gives a slice's stored text (undefined when missing); the theme and the remembered
 * import columns are no data.
 */
export function esEjemplo(texto: (slice: string) => string | undefined): boolean {
  if (texto("movs") !== TEXTO_EJEMPLO.movs) return false;
  for (const [slice, ejemplo] of Object.entries(TEXTO_EJEMPLO)) {
    const t = texto(slice);
    if (t !== undefined && t !== "" && t !== ejemplo) return false;
  }
  return true;
}
