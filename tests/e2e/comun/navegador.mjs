// The bundle server and the Chromium start shared by the browser tests and the benchmarks. Plain
// JavaScript (typed beside it in navegador.d.mts), so that the benchmarks run it with node alone.
import { createServer } from "node:http";
import { existsSync, readFileSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const ROOT = fileURLToPath(new URL("../../..", import.meta.url));
export const BUNDLE = join(ROOT, "build", "bundle");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".woff2": "font/woff2",
};

const now = () => Number(process.hrtime.bigint()) / 1e6;

/**
 * Serves build/bundle/ on 127.0.0.1 the way the host does (unknown paths give the document), with
 * `headScript` put first into the document's head, and takes beacons on /__bench/<text>.
 */
export async function serveBundle(headScript = "") {
  const beacons = [];
  const listeners = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    if (path.startsWith("/__bench/")) {
      const b = { text: path.slice(9), at: now() };
      beacons.push(b);
      for (const l of [...listeners]) l(b);
      res.writeHead(204).end();
      return;
    }
    let rel = normalize(path === "/" ? "index.html" : path.slice(1));
    if (rel.startsWith("..") || !existsSync(join(BUNDLE, rel))) rel = "index.html";
    let body = readFileSync(join(BUNDLE, rel));
    if (rel === "index.html" && headScript) {
      body = Buffer.from(body.toString("utf8").replace(/<head>/i, `<head><script>${headScript}</script>`));
    }
    res.writeHead(200, {
      "content-type": TYPES[extname(rel)] ?? "application/octet-stream",
      "cache-control": "max-age=3600",
    });
    res.end(body);
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  const port = server.address().port;
  return {
    url: `http://127.0.0.1:${port}/`,
    /** Resolves with the first beacon whose text starts with `text` after `since`: { text, at }. */
    waitBeacon(text, since, ms = 30000) {
      const seen = beacons.find((b) => b.text.startsWith(text) && b.at >= since);
      if (seen) return Promise.resolve(seen);
      return new Promise((ok, fail) => {
        const timer = setTimeout(() => fail(new Error(`no beacon ${text} in ${ms} ms`)), ms);
        const l = (b) => {
          if (!b.text.startsWith(text) || b.at < since) return;
          clearTimeout(timer);
          listeners.splice(listeners.indexOf(l), 1);
          ok(b);
        };
        listeners.push(l);
      });
    },
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/** Debian's Chromium, quiet: no sandbox (containers), no GPU, nothing fetched or synced on its own. */
export const CHROMIUM = "/usr/bin/chromium";
export const CHROMIUM_FLAGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--no-default-browser-check",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--password-store=basic",
];

/** Headless Chromium through playwright-core, with the flags above. */
export function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
}
