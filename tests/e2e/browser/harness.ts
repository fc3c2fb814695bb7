// Serves build/bundle/ on 127.0.0.1 and opens it in Debian's Chromium through playwright-core.
import { createServer, type Server } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";

const BUNDLE = fileURLToPath(new URL("../../../build/bundle/", import.meta.url));
const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".woff2": "font/woff2",
};

export const SHOTS = fileURLToPath(new URL("../../../build/test-shots/", import.meta.url));

export interface Harness {
  url: string;
  browser: Browser;
  close(): Promise<void>;
}

export async function startHarness(): Promise<Harness> {
  const server: Server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    const rel = normalize(path === "/" ? "index.html" : path.slice(1));
    if (rel.startsWith("..")) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(join(BUNDLE, rel));
      res.writeHead(200, { "content-type": TYPES[extname(rel)] ?? "application/octet-stream" }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((ok) => server.listen(0, "127.0.0.1", ok));
  const addr = server.address();
  const port = typeof addr === "object" && addr ? addr.port : 0;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    browser,
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

export interface OpenOptions {
  /** Store entries to put in localStorage before the page's scripts run (full keys, stored texts). */
  store?: Record<string, string>;
  width?: number;
  height?: number;
  /** Script run before the page's own scripts (e.g. a stand-in host bridge). */
  initScript?: string;
  reducedMotion?: boolean;
  /** Run on the new page before it loads the app (e.g. to install a controlled clock). */
  prepare?: (page: Page) => Promise<void>;
}

export async function openApp(h: Harness, o: OpenOptions = {}): Promise<{ ctx: BrowserContext; page: Page }> {
  const ctx = await h.browser.newContext({
    viewport: { width: o.width ?? 1100, height: o.height ?? 720 },
    reducedMotion: o.reducedMotion === false ? "no-preference" : "reduce",
    locale: "es-VE",
  });
  if (o.store) {
    const entries = JSON.stringify(o.store);
    // Only on the first load of this context, so a reload keeps what the app wrote.
    await ctx.addInitScript(`if (!sessionStorage.getItem("__seeded")) {
      sessionStorage.setItem("__seeded", "1");
      const e = ${entries};
      for (const k of Object.keys(e)) localStorage.setItem(k, e[k]);
    }`);
  }
  if (o.initScript) await ctx.addInitScript(o.initScript);
  const page = await ctx.newPage();
  if (o.prepare) await o.prepare(page);
  await page.goto(h.url);
  return { ctx, page };
}
