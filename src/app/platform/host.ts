// The host bridge of the desktop app. Looked up once when the UI script starts; in an ordinary
// browser there is none and disk backups stay off for the whole page life.
import type { ArgsDe, Comando } from "./comandos";

export interface HostCore {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

let HOST: HostCore | null = null;

/** Takes `__HOST__.core` when it offers `invoke`; otherwise the page has no host. */
export function buscarHost(win: Window = window): HostCore | null {
  let core: unknown = null;
  try {
    core = (win as unknown as { __HOST__?: { core?: unknown } }).__HOST__?.core ?? null;
  } catch {
    core = null;
  }
  HOST =
    core !== null && typeof core === "object" && typeof (core as HostCore).invoke === "function"
      ? (core as HostCore)
      : null;
  return HOST;
}

export function host(): HostCore | null {
  return HOST;
}

/**
 * A host call that never throws synchronously: a throwing bridge becomes a rejected promise. The
 * result is what the host sent, not yet checked: callers look at it before trusting it.
 */
export function invocar<K extends Comando>(
  h: HostCore,
  command: K,
  ...args: {} extends ArgsDe<K> ? [ArgsDe<K>?] : [ArgsDe<K>]
): Promise<unknown> {
  try {
    const a = args[0] as Record<string, unknown> | undefined;
    return Promise.resolve(a === undefined ? h.invoke(command) : h.invoke(command, a));
  } catch (e) {
    return Promise.reject(e);
  }
}

/**
 * Tells the desktop window which theme the page shows, so that its own parts (the background before
 * the page paints, the dialogs, the drop-down lists) match it. Nothing without the host; a refusal
 * changes nothing on the page.
 */
export function avisarTemaVentana(theme: string): void {
  if (!HOST) return;
  invocar(HOST, "window_theme", { theme: theme === "light" ? "light" : "dark" }).catch(() => undefined);
}
