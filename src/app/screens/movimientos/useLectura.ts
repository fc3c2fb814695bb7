// The rows of an imported file read as movements: at once for a file of ordinary size, a part at a time
// for a long one (hundreds of thousands of rows take seconds to read), with the page handed back
// between parts so that it keeps answering and shows how far the reading is.
import { useEffect, useMemo, useState } from "react";
import { CATALOGO_BASE, type Catalogo } from "../../core/catalogo";
import { leerFilas, montosNegativos, type FilaLeida, type Mapeo } from "../../core/importar";

/** Files of up to this many rows are read at once. */
export const FILAS_DE_UNA_VEZ = 20000;
/** How long one part may keep the page busy, in ms. */
const TANDA_MS = 50;
const PASO = 2000;

const ceder = () => new Promise<void>((ok) => setTimeout(ok, 0));

/**
 * leerFilas of the whole file, a part at a time; `avance` gets the share read. Resolves with null when
 * `sigue` turns false (another mapping, or the preview closed).
 */
export async function leerPorPartes(
  filas: readonly (readonly string[])[],
  conEncabezado: boolean,
  m: Mapeo,
  guardadas: Set<string>,
  now: Date | undefined,
  avance: (hecho: number) => void,
  sigue: () => boolean = () => true,
  cat: Catalogo = CATALOGO_BASE,
): Promise<FilaLeida[] | null> {
  const n = filas.length;
  const inicio = conEncabezado ? 1 : 0;
  let hayNegativos = false;
  if (m.columnas.tipo < 0) {
    for (let i = inicio, k = 1; i < n && !hayNegativos; i += PASO, k++) {
      hayNegativos = montosNegativos(filas, m, i, Math.min(n, i + PASO));
      if (k % 20 === 0) {
        await ceder();
        if (!sigue()) return null;
      }
    }
  }
  const vistas = new Set<string>();
  const out: FilaLeida[] = [];
  const ahora = now ?? new Date();
  let i = inicio;
  while (i < n) {
    const hasta = performance.now() + TANDA_MS;
    do {
      const fin = Math.min(n, i + PASO);
      const tramo = { inicio: i, fin, hayNegativos, vistas };
      for (const f of leerFilas(filas, conEncabezado, m, guardadas, ahora, tramo, cat)) out.push(f);
      i = fin;
    } while (i < n && performance.now() < hasta);
    avance(i / n);
    if (i < n) {
      await ceder();
      if (!sigue()) return null;
    }
  }
  return out;
}

/**
 * The rows read with `mapeo`, and the share read while a long file is still being read (null once
 * done). Meanwhile the rows are those of the mapping before (none at first).
 */
export function useLectura(
  filas: readonly (readonly string[])[],
  conEncabezado: boolean,
  mapeo: Mapeo,
  guardadas: Set<string>,
  now?: Date,
  cat: Catalogo = CATALOGO_BASE,
): { leidas: FilaLeida[]; hecho: number | null } {
  const largo = filas.length > FILAS_DE_UNA_VEZ;
  const deUnaVez = useMemo(
    () => (largo ? null : leerFilas(filas, conEncabezado, mapeo, guardadas, now, undefined, cat)),
    [largo, filas, conEncabezado, mapeo, guardadas, now, cat],
  );
  const [porPartes, setPorPartes] = useState<{ leidas: FilaLeida[]; hecho: number | null }>({ leidas: [], hecho: 0 });
  useEffect(() => {
    if (!largo) return;
    let vivo = true;
    setPorPartes((p) => ({ leidas: p.leidas, hecho: 0 }));
    void leerPorPartes(
      filas,
      conEncabezado,
      mapeo,
      guardadas,
      now,
      (hecho) => vivo && setPorPartes((p) => (hecho < 1 ? { leidas: p.leidas, hecho } : p)),
      () => vivo,
      cat,
    ).then((leidas) => {
      if (vivo && leidas) setPorPartes({ leidas, hecho: null });
    });
    return () => {
      vivo = false;
    };
  }, [largo, filas, conEncabezado, mapeo, guardadas, now, cat]);
  return deUnaVez ? { leidas: deUnaVez, hecho: null } : porPartes;
}
