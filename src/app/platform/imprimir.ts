// The page printed: through the host, which answers once the printing is over (so the page may
// change again), or, in a plain browser, the browser's own print, which returns when it is done.
import { host, invocar } from "./host";

/** True when printed, false when the person cancelled; rejects with the host's text on a failure. */
export async function imprimirPagina(): Promise<boolean> {
  const h = host();
  if (h) return (await invocar(h, "print_page")) === true;
  window.print();
  return true;
}
