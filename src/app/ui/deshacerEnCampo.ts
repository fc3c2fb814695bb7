// WebKitGTK binds no key to the undo of a text field's typing (browsers bind Ctrl+Z), so in the app's
// window Ctrl+Z in a field did nothing. The page binds it itself: Ctrl+Z undoes the field's typing,
// Ctrl+Shift+Z and Ctrl+Y redo it. Outside a field Ctrl+Z stays the app's "Deshacer" (ui/Deshacer.tsx).

export interface TeclaDeCampo {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

/** What a key press does to a text field's own typing; null when it is not undo or redo. */
export function ordenDeCampo(e: TeclaDeCampo): "undo" | "redo" | null {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return null;
  const k = e.key.toLowerCase();
  if (k === "z") return e.shiftKey ? "redo" : "undo";
  if (k === "y" && !e.shiftKey) return "redo";
  return null;
}

/** A field where one types text, whose typing can be undone. */
export function campoDeTexto(t: EventTarget | null): boolean {
  if (!(t instanceof HTMLElement)) return false;
  if (t.isContentEditable || t.tagName === "TEXTAREA") return true;
  if (t.tagName !== "INPUT") return false;
  return ["text", "search", "tel", "url", "email", "password", ""].includes((t as HTMLInputElement).type);
}

/** Binds the keys for the whole page; gives back what unbinds them. */
export function instalarDeshacerEnCampo(w: Window): () => void {
  const onKey = (e: KeyboardEvent) => {
    if (e.defaultPrevented || !campoDeTexto(e.target)) return;
    const orden = ordenDeCampo(e);
    if (!orden) return;
    e.preventDefault();
    w.document.execCommand(orden);
  };
  w.addEventListener("keydown", onKey);
  return () => w.removeEventListener("keydown", onKey);
}
