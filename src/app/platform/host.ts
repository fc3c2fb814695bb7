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

/**
 * A desktop notification through the system; resolves to false without a host or when it is refused
 * (no session bus): the due list on the dashboard says the same anyway.
 */
export async function notificar(title: string, body: string): Promise<boolean> {
  if (!HOST) return false;
  try {
    await invocar(HOST, "notify_due", { title, body });
    return true;
  } catch {
    return false;
  }
}

/** What a click on the due notification does: the host calls this page function (see base/config.hpp). */
export function alVerPendientes(f: (() => void) | null, win: Window = window): void {
  (win as unknown as { __kivoVerPendientes?: () => void }).__kivoVerPendientes = f ?? undefined;
}
