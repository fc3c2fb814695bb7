// The keyboard shortcuts: which key does what. None fires where a text field would take the key for
// itself ("?" is typed there); keys with Ctrl mean nothing to a field and work everywhere.

export type Atajo =
  | { t: "pantalla"; i: number }
  | { t: "nuevo" }
  | { t: "buscar" }
  | { t: "imprimir" }
  | { t: "ayuda" }
  | { t: "cerrar" };

export interface Tecla {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

/** The shortcut of a key press; `enCampo` when the focus is in a field where one types. */
export function atajo(e: Tecla, enCampo: boolean): Atajo | null {
  const ctrl = e.ctrlKey || e.metaKey;
  if (e.altKey) return null;
  if (ctrl) {
    if (/^[1-7]$/.test(e.key)) return { t: "pantalla", i: Number(e.key) - 1 };
    const k = e.key.toLowerCase();
    if (k === "n") return { t: "nuevo" };
    if (k === "f") return { t: "buscar" };
    if (k === "p") return { t: "imprimir" };
    return null;
  }
  if (e.key === "F1") return { t: "ayuda" };
  if (e.key === "?" && !enCampo) return { t: "ayuda" };
  if (e.key === "Escape") return { t: "cerrar" };
  return null;
}

/** What the shortcuts list shows, in its order. */
export const LISTA_ATAJOS: readonly [string, string][] = [
  ["Ctrl+N", "Anotar un movimiento"],
  ["Ctrl+F", "Buscar en los movimientos"],
  ["Ctrl+P", "Imprimir el mes de Informes (o guardarlo en PDF)"],
  ["Ctrl+1 … Ctrl+7", "Ir a Mi dinero, Movimientos, Informes, Sobres, Metas, Vales o Asesor"],
  ["Esc", "Cerrar el formulario o esta lista"],
  ["? o F1", "Ver estos atajos"],
  ["Ctrl+Z", "Deshacer el último cambio (fuera de un campo de texto)"],
];
