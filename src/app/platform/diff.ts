// The smallest change between two versions of a list slice, by identity of elements: the page
// replaces slices with new lists that keep the untouched records themselves, so one new movement
// is one element inserted, whatever the length of the list.

export interface Tramo {
  start: number;
  remove: number;
  /** The new elements, in order. */
  insert: unknown[];
}

/** null when the lists hold the same elements in the same order. */
export function diferencia(antes: readonly unknown[], despues: readonly unknown[]): Tramo | null {
  const n = Math.min(antes.length, despues.length);
  let inicio = 0;
  while (inicio < n && antes[inicio] === despues[inicio]) inicio++;
  if (inicio === antes.length && inicio === despues.length) return null;
  let fin = 0;
  while (fin < n - inicio && antes[antes.length - 1 - fin] === despues[despues.length - 1 - fin]) {
    fin++;
  }
  return {
    start: inicio,
    remove: antes.length - inicio - fin,
    insert: despues.slice(inicio, despues.length - fin),
  };
}
