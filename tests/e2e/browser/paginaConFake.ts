// The browser pages' host is the one stand-in (tests/fake/FakeHost.ts), put on the page before its
// scripts. Its files, database and call log live in sessionStorage, so they outlive the reload after
// a restore; these read them from the page's FakeHost.
import type { Page } from "playwright-core";
import type { FakeHost, OpcionesDePagina } from "../../fake/FakeHost";
import { fakeHostScript } from "../../fake/fakeHostScript.mjs";

export type HostOpciones = Omit<OpcionesDePagina, "persistir">;

/** The init script of a page whose host is the FakeHost with these options. */
export const fakeHost = (o: HostOpciones = {}): string => fakeHostScript({ ...o, persistir: true });

type ConFake = { __FAKE_HOST__: FakeHost };

/** The backup folder: name → text. */
export const archivos = (page: Page): Promise<Record<string, string>> =>
  page.evaluate(() => Object.fromEntries((window as unknown as ConFake).__FAKE_HOST__.files));

/** Every call, in order, as "command" or "command name" when it names a file. */
export const llamadas = (page: Page): Promise<string[]> =>
  page.evaluate(() =>
    (window as unknown as ConFake).__FAKE_HOST__.calls.map(([c, a]) =>
      a && typeof a.name === "string" ? c + " " + a.name : c,
    ),
  );

export const soltarEscrituras = (page: Page): Promise<void> =>
  page.evaluate(() => (window as unknown as ConFake).__FAKE_HOST__.soltarEscrituras());

/** Takes a file out of the backup folder behind the page's back. */
export const quitarArchivo = (page: Page, name: string): Promise<void> =>
  page.evaluate((n) => {
    const h = (window as unknown as ConFake).__FAKE_HOST__;
    h.files.delete(n);
    h.guardarEstado();
  }, name);

/** Every slice of the host's database: full key → stored text. */
export const baseDeDatos = (page: Page): Promise<Record<string, string>> =>
  page.evaluate(() => {
    const h = (window as unknown as ConFake).__FAKE_HOST__;
    return Object.fromEntries([...h.db.keys()].map((k) => [k, h.texto(k)!]));
  });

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
