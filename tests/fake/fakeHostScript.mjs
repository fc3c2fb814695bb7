// The stand-in host (FakeHost.ts) as a script for a browser page, for the browser tests and the
// benchmarks: enPagina.ts bundled by esbuild once per process, after a line with its options. The
// page then has window.__HOST__, window.__KIVO_DB__ for a host with a database, and the FakeHost
// itself as window.__FAKE_HOST__.
import { buildSync } from "esbuild";
import { fileURLToPath } from "node:url";

let bundle = null;

export function fakeHostScript(opciones = {}) {
  bundle ??= buildSync({
    entryPoints: [fileURLToPath(new URL("./enPagina.ts", import.meta.url))],
    bundle: true,
    format: "iife",
    target: "es2020",
    charset: "utf8",
    legalComments: "none",
    write: false,
  }).outputFiles[0].text;
  return `window.__FAKE_HOST_OPCIONES__ = ${JSON.stringify(opciones)};\n${bundle}`;
}
