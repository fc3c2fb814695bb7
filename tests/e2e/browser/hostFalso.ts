// A stand-in for the desktop host's bridge: window.__HOST__.core.invoke with the four backup
// commands, keeping the files in sessionStorage so that they survive the reload after a restore.
// No timers: the tests pause the page clock, and the answers must still arrive.
import type { Page } from "playwright-core";

export interface HostFalsoOpciones {
  /** Backup files present at the first load: name → text. */
  archivos?: Record<string, string>;
  /** backup_write rejects with an error text. */
  fallaEscritura?: boolean;
  /** backup_write waits until soltarEscrituras() is called. */
  retenerEscrituras?: boolean;
}

export function hostFalso(o: HostFalsoOpciones = {}): string {
  return `(() => {
    const cfg = ${JSON.stringify(o)};
    const ss = window.sessionStorage;
    if (ss.getItem("__host_files") === null) ss.setItem("__host_files", JSON.stringify(cfg.archivos || {}));
    const leer = () => JSON.parse(ss.getItem("__host_files"));
    const guardar = (f) => ss.setItem("__host_files", JSON.stringify(f));
    const anotar = (cmd, args) => {
      const l = JSON.parse(ss.getItem("__host_calls") || "[]");
      l.push(args && typeof args.name === "string" ? cmd + " " + args.name : cmd);
      ss.setItem("__host_calls", JSON.stringify(l));
    };
    window.__hostRetener = !!cfg.retenerEscrituras;
    window.__hostFalla = !!cfg.fallaEscritura;
    window.__hostPendientes = [];
    window.__hostSoltar = () => { const p = window.__hostPendientes; window.__hostPendientes = []; p.forEach((f) => f()); };
    const responder = (cmd, args) => {
      const f = leer();
      switch (cmd) {
        case "backup_write":
          if (window.__hostFalla) throw "Acceso denegado. (os error 5)";
          f[args.name] = args.contents;
          guardar(f);
          return null;
        case "backup_list":
          return Object.keys(f);
        case "backup_read":
          if (!(args.name in f)) throw "El sistema no puede encontrar el archivo especificado. (os error 2)";
          return f[args.name];
        case "backup_summary": {
          if (!(args.name in f)) throw "El sistema no puede encontrar el archivo especificado. (os error 2)";
          const d = (JSON.parse(f[args.name]) || {}).data || {};
          let movs = 0;
          try { movs = JSON.parse(d.kivoFin_movs).length || 0; } catch (e) { movs = 0; }
          return { movimientos: movs, saldos: d.kivoFin_saldos ?? null, tasa: d.kivoFin_tasa ?? null };
        }
        case "backup_delete":
          delete f[args.name];
          guardar(f);
          return null;
        default:
          throw "unknown command";
      }
    };
    window.__HOST__ = { core: { invoke(cmd, args) {
      anotar(cmd, args);
      return new Promise((ok, no) => {
        const correr = () => { try { ok(responder(cmd, args)); } catch (e) { no(e); } };
        if (cmd === "backup_write" && window.__hostRetener) window.__hostPendientes.push(correr);
        else Promise.resolve().then(correr);
      });
    } } };
  })();`;
}

export const archivos = (page: Page): Promise<Record<string, string>> =>
  page.evaluate(() => JSON.parse(sessionStorage.getItem("__host_files") ?? "{}"));

export const llamadas = (page: Page): Promise<string[]> =>
  page.evaluate(() => JSON.parse(sessionStorage.getItem("__host_calls") ?? "[]"));

export const soltarEscrituras = (page: Page): Promise<void> =>
  page.evaluate(() => (window as unknown as { __hostSoltar: () => void }).__hostSoltar());

/** Every "kivoFin_" entry of the page's store. */
export const tienda = (page: Page): Promise<Record<string, string>> =>
  page.evaluate(() => {
    const out: Record<string, string> = {};
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i)!;
      if (k.startsWith("kivoFin_")) out[k] = localStorage.getItem(k)!;
    }
    return out;
  });
