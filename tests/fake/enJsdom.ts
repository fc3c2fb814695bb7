// Puts the one stand-in host (tests/fake/FakeHost.ts) on the jsdom page, as the desktop shell does.
import { buscarHost } from "../../src/app/platform/host";
import { iniciarStore } from "../../src/app/platform/store";
import { leerEntrega } from "../../src/app/platform/storeHost";
import { FakeHost } from "./FakeHost";

export { FakeHost } from "./FakeHost";
export type { Llamada } from "./FakeHost";

type ConHost = { __HOST__?: unknown; __KIVO_DB__?: unknown };

/**
 * Puts the fake bridge on the page and lets the UI look it up, as at start. A host with a database
 * also delivers its slices, so the store works against it; one with only the backup commands leaves
 * the store in localStorage.
 */
export function conHost(h: FakeHost): FakeHost {
  const w = window as unknown as ConHost;
  w.__HOST__ = { core: h.core };
  const e = h.entrega();
  if (e) w.__KIVO_DB__ = e;
  else delete w.__KIVO_DB__;
  buscarHost();
  iniciarStore(leerEntrega(window));
  return h;
}

/** The first desktop release's host: the four backup commands only. */
export function conHostDeBackups(h: FakeHost = new FakeHost({ soloBackups: true })): FakeHost {
  return conHost(h);
}

export function sinHost(): void {
  const w = window as unknown as ConHost;
  delete w.__HOST__;
  delete w.__KIVO_DB__;
  buscarHost();
  iniciarStore(null);
}

/** Lets every pending promise chain of the fake host settle. */
export async function asentar(): Promise<void> {
  for (let i = 0; i < 30; i++) await Promise.resolve();
}
