// The fields of a form over a stored record that may change while the form is open (a payment, an
// undo): what the person changed, put over the record as it is now. Untouched fields follow the
// record, and a save built from these values writes back only what the person changed.
import { useState } from "react";

export interface Cambios<F> {
  /** The form's values: the record as it is now, with the person's changes over it. */
  valores: F;
  /** Records a change made by the person. */
  poner: (p: Partial<F>) => void;
  /** Whether the person changed this field. */
  tocado: (k: keyof F) => boolean;
}

/** `actual` is the record as it is now, in the form's fields (recomputed at every drawing). */
export function useCambios<F extends object>(actual: F): Cambios<F> {
  const [cambios, setCambios] = useState<Partial<F>>({});
  return {
    valores: { ...actual, ...cambios },
    poner: (p) => setCambios((c) => ({ ...c, ...p })),
    tocado: (k) => k in cambios,
  };
}
