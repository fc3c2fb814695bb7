// A text file the person saves: through the host's save dialog (the page never sees the path), or,
// in a plain browser, as a download.
import { host, invocar } from "./host";

/** Where a text goes as it is made: each part, in order. */
export type Parte = (texto: string) => void;

/**
 * Saves a text file under the suggested `nombre`, made by `hacer` only once it has somewhere to go:
 * through the host, the save dialog first (nothing is made when the person cancels), then each part
 * `hacer` hands over sent at once with the host's token for the chosen file, so that the host writes
 * one while the page makes the next and no whole text is ever built or sent at once; in a plain
 * browser, as a download. True when saved (the file synced and in place) or handed to the browser,
 * false when the person cancelled; rejects with the host's text when the file could not be written
 * (nothing is left of it then).
 */
export async function guardarTexto(nombre: string, hacer: (parte: Parte) => Promise<void>): Promise<boolean> {
  const h = host();
  if (h) {
    const token = await invocar(h, "text_export_choose", { name: nombre });
    if (typeof token !== "string") return false;
    // The parts are not awaited one by one: the host runs them in the order sent. Its answers come in
    // that order too, so the first refusal is the reason (the later ones only say the token is gone).
    const enviadas: Promise<void>[] = [];
    let fallo: { e: unknown } | null = null;
    const parte: Parte = (contents) => {
      if (fallo !== null) return;
      enviadas.push(
        invocar(h, "text_export_part", { token, contents }).then(
          () => undefined,
          (e: unknown) => {
            fallo ??= { e };
          },
        ),
      );
    };
    try {
      await hacer(parte);
    } catch (e) {
      fallo ??= { e };
    }
    await Promise.all(enviadas);
    if (fallo !== null) {
      // What was written goes (after a refused part the host has already removed it).
      await invocar(h, "text_export_close", { token, keep: false }).catch(() => undefined);
      throw (fallo as { e: unknown }).e;
    }
    await invocar(h, "text_export_close", { token, keep: true });
    return true;
  }
  const partes: string[] = [];
  await hacer((texto) => partes.push(texto));
  const url = URL.createObjectURL(new Blob(partes, { type: "text/csv;charset=utf-8" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = nombre;
  document.body.appendChild(a);
  a.click();
  a.remove();
  // The download has taken the data by the next turn; the object URL is no longer needed.
  setTimeout(() => URL.revokeObjectURL(url), 0);
  return true;
}

/** Hands the page back for a moment, so that what it drew meanwhile (a progress bar) reaches the screen. */
const ceder = () => new Promise<void>((ok) => setTimeout(ok, 0));

/**
 * The lines of `items` (null ones left out), each ended by CR LF, handed to `parte` in slices of about
 * `tramoMs` (long enough that the page spends little on drawing between them) with the page handed
 * back between them: a long export keeps the window responsive and drawing its progress, which
 * `avance` receives as the share done (0 to 1).
 */
export async function lineasPorPartes<T>(
  items: readonly T[],
  linea: (x: T) => string | null,
  parte: Parte,
  avance?: (hecho: number) => void,
  tramoMs = 120,
): Promise<void> {
  const n = items.length;
  let i = 0;
  avance?.(0);
  while (i < n) {
    const hasta = performance.now() + tramoMs;
    const lineas: string[] = [];
    // The clock is read every few hundred lines: reading it costs more than a line.
    do {
      for (const fin = Math.min(n, i + 256); i < fin; i++) {
        const l = linea(items[i]);
        if (l !== null) lineas.push(l);
      }
    } while (i < n && performance.now() < hasta);
    if (lineas.length) parte(lineas.join("\r\n") + "\r\n");
    avance?.(i / n);
    if (i < n) await ceder();
  }
  avance?.(1);
}
