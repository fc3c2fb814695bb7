// Opens build/bundle/ in Debian's Chromium through playwright-core, and the fixture every browser
// test takes its pages from.
import { fileURLToPath } from "node:url";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { test as base } from "vitest";
import { launchChromium, serveBundle } from "../comun/navegador.mjs";

export const SHOTS = fileURLToPath(new URL("../../../build/test-shots/", import.meta.url));

export interface Harness {
  url: string;
  browser: Browser;
  close(): Promise<void>;
}

export async function startHarness(): Promise<Harness> {
  const server = await serveBundle();
  const browser = await launchChromium();
  return {
    url: server.url,
    browser,
    async close() {
      await browser.close();
      await server.close();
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

export type OpenPage = (o?: OpenOptions) => Promise<{ ctx: BrowserContext; page: Page }>;

/**
 * `test` with the browser set up: one server and browser per file, and `openPage`, which opens the
 * app in a fresh context; every context a test opened is closed after it, whatever happened.
 */
export const test = base.extend<{ harness: Harness; openPage: OpenPage }>({
  harness: [
    // Vitest reads a fixture's needs from its first parameter: this one needs none.
    async ({}, give) => {
      const h = await startHarness();
      try {
        await give(h);
      } finally {
        await h.close();
      }
    },
    { scope: "file" },
  ],
  openPage: async ({ harness }, give) => {
    const opened: BrowserContext[] = [];
    await give(async (o) => {
      const r = await openApp(harness, o);
      opened.push(r.ctx);
      return r;
    });
    for (const ctx of opened) await ctx.close().catch(() => {});
  },
});
