// A printed report lays out its own pages: the web view draws no page numbers, so each sheet is a
// box of a fixed height that holds whole pieces (a heading, a chart, one row of a list) and carries
// "Página n de m" at its foot.

export interface Pieza {
  /** Its height as laid out, with its own spacing. */
  alto: number;
  /** Kept on the same sheet as the piece after it (a list's heading with its first row). */
  conSiguiente?: boolean;
  /** A list's row: the height of the list's heading, repeated above it when the row opens a sheet. */
  cabeza?: number;
}

export interface Hoja {
  /** The pieces on the sheet, by index, in order. */
  piezas: number[];
  /** The sheet opens with a row of a list whose heading is on an earlier sheet: repeat the heading. */
  conCabeza: boolean;
}

/** Pieces in order onto sheets of `alto`; a piece taller than a sheet sits alone on one. */
export function paginar(piezas: readonly Pieza[], alto: number): Hoja[] {
  const hojas: Hoja[] = [];
  let hoja: Hoja | null = null;
  let usado = 0;
  piezas.forEach((p, i) => {
    const siguiente = p.conSiguiente && i + 1 < piezas.length ? piezas[i + 1].alto : 0;
    if (hoja && hoja.piezas.length > 0 && usado + p.alto + siguiente > alto) hoja = null;
    if (!hoja) {
      hoja = { piezas: [], conCabeza: p.cabeza !== undefined };
      hojas.push(hoja);
      usado = p.cabeza ?? 0;
    }
    hoja.piezas.push(i);
    usado += p.alto;
  });
  return hojas;
}

/** "Página 2 de 5". */
export const numeroDePagina = (n: number, de: number) => `Página ${n} de ${de}`;
