// A text file the person saves: through the host's save dialog (the page never sees the path), or,
// in a plain browser, as a download.
import { host, invocar } from "./host";

/**
 * Offers `contenido` to be saved under the suggested `nombre`. True when saved (or handed to the
 * browser as a download), false when the person cancelled; rejects with the host's text when the
 * file could not be written.
 */
export async function guardarTexto(nombre: string, contenido: string): Promise<boolean> {
  const h = host();
  const tema = document.documentElement.getAttribute("data-theme") === "light" ? "light" : "dark";
  if (h) return (await invocar(h, "text_export", { name: nombre, contents: contenido, tema })) === true;
  const url = URL.createObjectURL(new Blob([contenido], { type: "text/csv;charset=utf-8" }));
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
