// The bundle's vendor libraries (vendor/*.js), each a file of its own added to the page on first use,
// so the start-up script carries none of them. The one part of core that touches the page: the charts
// (ui/) and the spreadsheet reader (platform/) each load one, and core is the room both may import.

const cargas = new Map<string, Promise<unknown>>();

/**
 * The global `nombre` that the script `src` defines, its script (and style sheet `css`, if any) added
 * to the page once. A script that fails to load is tried again on the next call.
 */
export function cargarVendor<T>(src: string, nombre: string, css?: string): Promise<T> {
  const w = window as unknown as Record<string, T | undefined>;
  const cargado = w[nombre];
  if (cargado) return Promise.resolve(cargado);
  let carga = cargas.get(src) as Promise<T> | undefined;
  if (!carga) {
    carga = new Promise<T>((ok, mal) => {
      if (css) {
        const hoja = document.createElement("link");
        hoja.rel = "stylesheet";
        hoja.href = css;
        document.head.appendChild(hoja);
      }
      const s = document.createElement("script");
      s.src = src;
      s.onload = () => {
        const v = w[nombre];
        if (v) ok(v);
        else mal(new Error(nombre));
      };
      s.onerror = () => {
        cargas.delete(src);
        mal(new Error(nombre));
      };
      document.head.appendChild(s);
    });
    cargas.set(src, carga);
  }
  return carga;
}
