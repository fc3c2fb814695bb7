// Drives the real app window (the test build kivo-vorediva-automation) under a virtual display.
//
// WebKitWebDriver finds elements, reads the page, runs scripts in it and answers the page's dialogs.
// The pointer and the keyboard come from the X server itself (xdotool, XTEST): the GTK 4 build of WebKit
// answers WebDriver's own click, keys and actions commands with "unsupported operation", and real X
// input is what a user produces anyway. Screenshots are taken from the X server too (ImageMagick
// `import`), so they show the window as the user sees it.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, expect } from "vitest";
import { hogarNuevo, type Hogar } from "../comun/hogar";
import { identity } from "../identity";

export const ID = identity.id;
// The test build of the app and the driver every journey starts (ctest passes both).
export const APP =
  process.env.KIVO_AUTOMATION_APP ??
  fileURLToPath(new URL("../../../build/cmake/kivo-vorediva-automation", import.meta.url));
export const WEBDRIVER = process.env.KIVO_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

/** Polls `probe` until it gives something other than undefined/null/false, or fails with `what`. */
export async function until<T>(
  what: string,
  probe: () => Promise<T | undefined | null | false>,
  ms = 20_000,
): Promise<T> {
  const deadline = Date.now() + ms;
  let last: unknown;
  for (;;) {
    try {
      const v = await probe();
      if (v !== undefined && v !== null && v !== false) return v as T;
    } catch (e) {
      last = e;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}${last ? `: ${String(last)}` : ""}`);
    await sleep(150);
  }
}

// --- an installation: the per-user folders of one user ---------------------------------------------

export type Installation = Hogar;

export function freshInstallation(): Installation {
  return hogarNuevo("kivo-journeys-");
}

// --- one journey's set-up and teardown ----------------------------------------------------------------

/** Where the journeys leave their screenshots (ctest passes build/journey-shots). */
export const SHOTS_ROOT =
  process.env.KIVO_JOURNEY_SHOTS ?? fileURLToPath(new URL("../../../build/journey-shots", import.meta.url));

export interface Journey {
  inst: Installation;
  driver: Driver;
  /** The app's window, when the journey asked for it open. */
  win: AppWindow;
}

export interface JourneyOptions {
  /** A folder of SHOTS_ROOT made empty first ("copias"), or the prefix of the journey's own shots there ("buscar-"). */
  shots?: { folder: string } | { prefix: string };
  /** Variables for the app besides the installation's own (such as the test build's chosen file). */
  env?: (inst: Installation) => Record<string, string>;
  /** Open the app and wait for its example dashboard; then write `seed`'s slices, if any. */
  open?: boolean;
  seed?: Record<string, unknown>;
  /** Read at the end: true keeps the installation and prints the driver's output, to see what failed. */
  keep?: () => boolean;
}

/**
 * The set-up and teardown every journey shares, for the describe block it is called in: a fresh
 * installation and its driver (and the window, with `open`) before the first test, given to `take`;
 * after the last, every window the driver opened is ended, then the driver, and the folders removed.
 */
export function journey(o: JourneyOptions, take: (j: Journey) => void): void {
  let j: Partial<Journey> = {};
  beforeAll(async () => {
    expect(process.env.DISPLAY, "run under xvfb-run").toBeTruthy();
    if (o.shots && "folder" in o.shots) rmSync(join(SHOTS_ROOT, o.shots.folder), { recursive: true, force: true });
    const shots = o.shots && "folder" in o.shots ? join(SHOTS_ROOT, o.shots.folder) : SHOTS_ROOT;
    mkdirSync(shots, { recursive: true });
    if (o.shots && "prefix" in o.shots) {
      const prefix = o.shots.prefix;
      for (const f of readdirSync(shots)) if (f.startsWith(prefix)) rmSync(join(shots, f));
    }
    const inst = freshInstallation();
    j = { inst, driver: await Driver.start(WEBDRIVER, { ...inst.env, ...o.env?.(inst) }) };
    if (o.open) {
      j.win = await j.driver!.open(APP);
      await j.win.waitFor(byText("$527,18"));
      if (o.seed) await seedSlices(j.win, o.seed);
    }
    take(j as Journey);
  });
  afterAll(async () => {
    await j.driver?.end();
    if (!j.inst) return;
    if (o.keep?.()) console.error(`installation kept in ${j.inst.base}; driver output:\n${j.driver?.output()}`);
    else rmSync(j.inst.base, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });
}

/** The backup files of the installation, oldest first (their names sort by time). */
export function backups(inst: Installation): string[] {
  if (!existsSync(inst.copias)) return [];
  return readdirSync(inst.copias)
    .filter((n) => n.startsWith("kivo-finanzas-"))
    .sort();
}

export interface BackupFile {
  app: string;
  ver: number;
  ts: number;
  data: Record<string, string>;
}

export function readBackup(inst: Installation, name: string): BackupFile {
  return JSON.parse(readFileSync(join(inst.copias, name), "utf8")) as BackupFile;
}

/**
 * A slice ("kivoFin_" + name) as the host's database holds it on disk now, or null when it holds none.
 * Read from outside with the sqlite3 tool, read-only: what a restart would find, not what the page shows.
 */
export function storedText(inst: Installation, key: string): string | null {
  const file = join(dirname(inst.copias), "datos.sqlite3");
  if (!existsSync(file)) return null;
  const k = key.replaceAll("'", "''");
  const sql =
    `SELECT coalesce(whole, '[' || coalesce((SELECT group_concat(json, ',') FROM ` +
    `(SELECT json FROM slice_row WHERE key = '${k}' ORDER BY pos)), '') || ']') FROM slice WHERE key = '${k}';`;
  const out = execFileSync("sqlite3", ["-readonly", "-batch", "-noheader", file, sql], { encoding: "utf8" });
  return out.endsWith("\n") ? out.slice(0, -1) || null : out || null;
}

/**
 * Replaces the data with `slices` (name → value) the way a restore does, through the host, and waits
 * for the page to start again on it.
 */
export async function seedSlices(win: AppWindow, slices: Record<string, unknown>): Promise<void> {
  const data: Record<string, string> = {};
  for (const [k, v] of Object.entries(slices)) data["kivoFin_" + k] = JSON.stringify(v);
  const contents = JSON.stringify({ app: "vorediva", ver: 1, ts: Date.now(), data });
  const refused = await win.exec<string | null>(
    `return window.__HOST__.core.invoke("store_restore", { contents: arguments[0] }).then(
       () => { window.__kivoSamePage = true; setTimeout(() => location.reload(), 0); return null; },
       (e) => String(e));`,
    contents,
  );
  if (refused !== null) throw new Error("the host refused the seeded data: " + refused);
  await until("the page to start again with the seeded data", () =>
    win.exec<boolean>(`return !window.__kivoSamePage && !!document.querySelector("h1")`).catch(() => false),
  );
}

// --- X input and screenshots -------------------------------------------------------------------------

export function xdotool(...args: (string | number)[]): string {
  return execFileSync("xdotool", args.map(String), { encoding: "utf8" }).trim();
}

/** Characters beyond ASCII that journeys type; `bindKeys` gives each a key of its own. */
export const TYPED_CHARACTERS = "áéíóúñü¿ÁÉÍÓÚÑÜ¡";

// Characters typed through a key of their own, on the display as it is now.
const boundCharacters = new Set<string>();

/** The keysym name of a character ("U00E1": Xlib reads it as the Latin-1 keysym aacute). */
function keysymOf(c: string): string {
  const cp = c.codePointAt(0)!;
  return "U" + cp.toString(16).toUpperCase().padStart(4, "0");
}

/**
 * Puts `chars` on spare keycodes of the display's keyboard map, a lower-case letter and its capital
 * on one key (with Shift). Without this xdotool maps a scratch key for each such character and takes
 * the mapping back at once, and the character is lost whenever GTK reads the map after the undo: a
 * timing race. Bound once, before the first key, every key press finds its character in the map.
 * Xvfb resets the map when its last client goes, so this is done again for every window.
 */
export function bindKeys(chars: string): void {
  boundCharacters.clear();
  // The keys bound last time are taken again: when another client keeps the display open (the
  // session bus's accessibility service does), the map is not reset between windows.
  const spare = [
    ...new Set([
      ...readOurKeys(),
      ...execFileSync("xmodmap", ["-pke"], { encoding: "utf8" })
        .split("\n")
        .map((l) => /^keycode\s+(\d+)\s*=\s*$/.exec(l))
        .filter((m): m is RegExpExecArray => m !== null && Number(m[1]) > 8)
        .map((m) => Number(m[1])),
    ]),
  ];
  const left = [...new Set(chars)];
  const keys: string[][] = [];
  while (left.length > 0) {
    const c = left.shift()!;
    const upper = c.toUpperCase();
    const pair = upper !== c && left.includes(upper) ? [c, left.splice(left.indexOf(upper), 1)[0]] : [c];
    keys.push(pair);
  }
  if (keys.length > spare.length) throw new Error(`only ${spare.length} spare keys for ${keys.length} characters`);
  const exprs = keys.flatMap((k, i) => ["-e", `keycode ${spare[i]} = ${k.map(keysymOf).join(" ")}`]);
  execFileSync("xmodmap", exprs);
  writeFileSync(keysFile(), JSON.stringify(spare.slice(0, keys.length)));
  for (const k of keys) for (const c of k) boundCharacters.add(c);
}

// Keycodes that bindKeys gave characters to on this display. Each test file has its own module
// state but they share one display, so the list is kept in a file named after the display.
const keysFile = () =>
  join(tmpdir(), `kivo-journeys-keys-${(process.env.DISPLAY ?? "").replace(/[^0-9A-Za-z]/g, "_")}.json`);
function readOurKeys(): number[] {
  try {
    const k: unknown = JSON.parse(readFileSync(keysFile(), "utf8"));
    return Array.isArray(k) ? k.filter((n): n is number => Number.isInteger(n) && n > 8 && n < 256) : [];
  } catch {
    return [];
  }
}

/** Visible windows titled "KIVO Vorediva" (the app's window and its dialogs), as X ids. */
export function titledWindows(): string[] {
  try {
    return xdotool("search", "--onlyvisible", "--name", "^KIVO Vorediva$").split("\n").filter(Boolean);
  } catch {
    return []; // xdotool exits 1 while nothing matches
  }
}

/** Every top-level window the display shows, menus and popups included (they have no title). */
export function viewableWindows(): string[] {
  const tree = execFileSync("xwininfo", ["-root", "-children"], { encoding: "utf8" });
  const ids = [...tree.matchAll(/^\s+(0x[0-9a-f]+)\s/gm)].map((m) => m[1]);
  return ids.filter((id) => {
    try {
      return execFileSync("xwininfo", ["-id", id], { encoding: "utf8" }).includes("Map State: IsViewable");
    } catch {
      return false; // gone meanwhile
    }
  });
}

export function geometry(xid: string): { x: number; y: number; width: number; height: number } {
  const g = Object.fromEntries(
    xdotool("getwindowgeometry", "--shell", xid)
      .split("\n")
      .map((l) => l.split("=")),
  );
  return { x: Number(g.X), y: Number(g.Y), width: Number(g.WIDTH), height: Number(g.HEIGHT) };
}

/** The colour of one pixel of the screen as [r, g, b]. */
export function pixel(x: number, y: number): [number, number, number] {
  const txt = execFileSync("import", ["-window", "root", "-crop", `1x1+${x}+${y}`, "-depth", "8", "txt:-"], {
    encoding: "utf8",
  });
  const m = /\((\d+),(\d+),(\d+)/.exec(txt);
  if (!m) throw new Error(`no pixel in ${txt}`);
  return [Number(m[1]), Number(m[2]), Number(m[3])];
}

// The app's own dialogs (host/src/shell/dialogs.cpp) have their buttons at a fixed size in the bottom
// right corner: "Aceptar" last, "Cancelar" before it.
const DIALOG = { margin: 20, button: { width: 112, height: 36 }, gap: 12 };

// --- WebDriver ---------------------------------------------------------------------------------------

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

async function freePort(): Promise<number> {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.once("error", fail);
    s.listen(0, "127.0.0.1", () => {
      const addr = s.address();
      const port = typeof addr === "object" && addr ? addr.port : 0;
      s.close(() => ok(port));
    });
  });
}

/** One WebKitWebDriver process; the app it starts inherits the driver's environment (the installation). */
export class Driver {
  private readonly opened: AppWindow[] = [];

  private constructor(
    private readonly child: ChildProcess,
    private readonly base: string,
    private readonly log: () => string,
  ) {}

  static async start(exe: string, env: NodeJS.ProcessEnv): Promise<Driver> {
    const port = await freePort();
    const child = spawn(exe, [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
    let log = "";
    child.stdout!.on("data", (d) => (log += d));
    child.stderr!.on("data", (d) => (log += d));
    const base = `http://127.0.0.1:${port}`;
    const driver = new Driver(child, base, () => log);
    await until("WebKitWebDriver to listen", async () => (await fetch(`${base}/status`)).ok, 10_000);
    return driver;
  }

  async request(method: string, path: string, body?: unknown): Promise<any> {
    const r = await fetch(this.base + path, {
      method,
      headers: { "content-type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await r.json().catch(() => null)) as { value?: any } | null;
    const value = json?.value;
    if (!r.ok) throw new WebDriverError(value?.error ?? `HTTP ${r.status}`, value?.message ?? "");
    return value;
  }

  /** Starts the app and takes over its window. */
  async open(binary: string): Promise<AppWindow> {
    const value = await this.request("POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    });
    const win = new AppWindow(this, `/session/${value.sessionId}`);
    this.opened.push(win);
    await win.attach();
    return win;
  }

  /** Ends every window this driver opened that is still running, then the driver. */
  async end(): Promise<void> {
    for (const w of this.opened.splice(0)) w.kill();
    await this.stop();
  }

  output(): string {
    return this.log();
  }

  async stop(): Promise<void> {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    const gone = new Promise((r) => this.child.once("exit", r));
    this.child.kill("SIGTERM");
    await Promise.race([gone, sleep(5_000)]);
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill("SIGKILL");
  }
}

function xpathLiteral(s: string): string {
  if (!s.includes('"')) return `"${s}"`;
  if (!s.includes("'")) return `'${s}'`;
  return `concat(${s
    .split('"')
    .map((p) => `"${p}"`)
    .join(`, '"', `)})`;
}

/** An element whose whole visible text is `text` (blanks normalised), innermost first. */
export function byText(text: string, tag = "*"): string {
  return `//${tag}[normalize-space(.)=${xpathLiteral(text)}][not(.//*[normalize-space(.)=${xpathLiteral(text)}])]`;
}

export type El = string;

/** The app's window as the user sees it, plus WebDriver's view of its page. */
export class AppWindow {
  /** X window of the app, its process, and where its page's (0, 0) is on the screen. */
  private xid = "";
  pid = 0;
  private origin = { x: 0, y: 0 };

  constructor(
    private readonly driver: Driver,
    private readonly session: string,
  ) {}

  async attach(): Promise<void> {
    this.xid = await until("the app window on the display", async () => {
      try {
        return xdotool("search", "--onlyvisible", "--name", "^KIVO Vorediva$").split("\n")[0] || null;
      } catch {
        return null; // xdotool exits 1 while nothing matches
      }
    });
    this.pid = Number(xdotool("getwindowpid", this.xid));
    bindKeys(TYPED_CHARACTERS);
    await this.calibrate();
  }

  // Where the page sits on the screen: move the pointer and see where the page says it is.
  private async calibrate(): Promise<void> {
    const g = Object.fromEntries(
      xdotool("getwindowgeometry", "--shell", this.xid)
        .split("\n")
        .map((l) => l.split("=")),
    );
    const wx = Number(g.X) + 40,
      wy = Number(g.Y) + 40;
    await this.exec(
      `window.__kivoPointer = null;
       addEventListener("mousemove", (e) => { window.__kivoPointer = [e.clientX, e.clientY]; }, { capture: true });`,
    );
    this.origin = await until("the page to see the pointer", async () => {
      xdotool("mousemove", wx, wy);
      await sleep(50);
      xdotool("mousemove", wx + 1, wy + 1);
      await sleep(100);
      const p = await this.exec<[number, number] | null>("return window.__kivoPointer");
      return p ? { x: wx + 1 - p[0], y: wy + 1 - p[1] } : null;
    });
  }

  private cmd(method: string, path: string, body?: unknown): Promise<any> {
    return this.driver.request(method, this.session + path, body);
  }

  exec<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.cmd("POST", "/execute/sync", { script, args });
  }

  ref(el: El): Record<string, string> {
    return { [ELEMENT]: el };
  }

  async findAll(xpath: string): Promise<El[]> {
    const found = (await this.cmd("POST", "/elements", { using: "xpath", value: xpath })) as Record<string, string>[];
    return found.map((f) => f[ELEMENT]);
  }

  async find(xpath: string): Promise<El | null> {
    return (await this.findAll(xpath))[0] ?? null;
  }

  /** Whether the element takes room on the page and is not hidden. (WebDriver's own "displayed" says
   *  no to text in a box with overflow hidden, such as every movement's description.) */
  async shown(el: El): Promise<boolean> {
    return this.exec<boolean>(
      `const el = arguments[0], r = el.getBoundingClientRect();
       return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== "hidden";`,
      this.ref(el),
    );
  }

  /** Waits until the element is in the page and shown. */
  async waitFor(xpath: string, ms = 20_000): Promise<El> {
    return until(
      `${xpath} to be shown`,
      async () => {
        for (const el of await this.findAll(xpath)) if (await this.shown(el)) return el;
        return null;
      },
      ms,
    );
  }

  async waitGone(xpath: string, ms = 20_000): Promise<void> {
    await until(`${xpath} to go away`, async () => (await this.findAll(xpath)).length === 0, ms);
  }

  /** The element's text as rendered (line breaks between blocks). */
  async text(el: El): Promise<string> {
    return this.exec<string>("return arguments[0].innerText", this.ref(el));
  }

  /** The visible text of the whole page. */
  async pageText(): Promise<string> {
    return this.exec<string>("return document.body.innerText");
  }

  /**
   * Clicks the element with the real pointer: scrolls it into view as the user would have to, checks
   * that nothing covers its centre, then moves there and clicks (button 3: the right button).
   */
  async click(el: El, button = 1): Promise<void> {
    const at = await until("a clickable point on the element", () =>
      this.exec<{ x: number; y: number } | null>(
        `const el = arguments[0];
         el.scrollIntoView({ block: "center", inline: "center" });
         const r = el.getBoundingClientRect();
         const x = r.left + r.width / 2, y = r.top + r.height / 2;
         const hit = document.elementFromPoint(x, y);
         return hit && (hit === el || el.contains(hit)) ? { x, y } : null;`,
        this.ref(el),
      ),
    );
    xdotool("mousemove", Math.round(this.origin.x + at.x), Math.round(this.origin.y + at.y));
    await sleep(50);
    xdotool("click", button);
  }

  /**
   * Clicks a text field and selects all its text, as a person does before typing over it. The keys go
   * through the X server after the click, so they cannot overtake it (a selection made through the
   * driver could be undone by a click still on its way); it waits until the page shows the selection.
   */
  async selectAllIn(el: El): Promise<void> {
    await this.click(el);
    this.press("ctrl+a");
    await until("the field's text selected", () =>
      this.exec<boolean>(
        `const f = arguments[0];
         return document.activeElement === f && f.selectionStart === 0 && f.selectionEnd === f.value.length;`,
        this.ref(el),
      ),
    );
  }

  /**
   * Turns the mouse wheel over the page point (x, y), `notches` clicks down (up when negative), and
   * gives the page's vertical scroll offset once it has settled.
   */
  async wheel(notches: number, x: number, y: number): Promise<number> {
    xdotool("mousemove", Math.round(this.origin.x + x), Math.round(this.origin.y + y));
    await sleep(50);
    xdotool("click", "--repeat", Math.abs(notches), "--delay", 60, notches > 0 ? 5 : 4);
    let last = -1;
    return until("the scroll offset to settle", async () => {
      await sleep(150);
      const now = await this.exec<number>("return window.scrollY");
      const settled = now === last;
      last = now;
      return settled ? { now } : null;
    }).then((r) => r.now);
  }

  /** Resizes the window as a window manager would, and waits until the page has the new width. */
  async resize(width: number, height: number): Promise<void> {
    xdotool("windowsize", this.xid, width, height);
    await until(
      `the page to be ${width} px wide`,
      async () => (await this.exec<number>("return innerWidth")) === width,
    );
    await this.calibrate();
  }

  async clickText(text: string, tag = "*"): Promise<void> {
    await this.click(await this.waitFor(byText(text, tag)));
  }

  /** Types on the keyboard into whatever has the focus. */
  async type(text: string): Promise<void> {
    // Every character must already be on a key (see bindKeys): none may depend on a scratch mapping.
    const unbound = [...text].filter((c) => !/[\x20-\x7e]/.test(c) && !boundCharacters.has(c));
    if (unbound.length > 0)
      throw new Error(`no key for ${JSON.stringify(unbound.join(""))}: add it to TYPED_CHARACTERS`);
    // The page gets the keys some time after xdotool sent them, and a click may overtake keys still on
    // their way: wait until the page has seen a key press for every character.
    const counted = `if (window.__kivoKeys === undefined) {
         window.__kivoKeys = 0;
         addEventListener("keydown", (e) => { if (e.key.length === 1 || e.key === "Enter") window.__kivoKeys++; }, { capture: true });
       }
       return window.__kivoKeys;`;
    const before = await this.exec<number>(counted);
    xdotool("type", "--delay", 40, text);
    const keys = [...text].length;
    await until(
      `the page to get the ${keys} keys of ${JSON.stringify(text)}`,
      async () => (await this.exec<number>(counted)) >= before + keys,
    );
  }

  /** Presses keys by their X names, e.g. "ctrl+a". */
  press(keys: string): void {
    xdotool("key", keys);
  }

  /** Presses keys on the keyboard, e.g. "ctrl+a", "Tab", "Down", "ctrl+z". */
  async key(...keys: string[]): Promise<void> {
    for (const k of keys) {
      xdotool("key", k);
      await sleep(80);
    }
  }

  async alertText(): Promise<string | null> {
    try {
      return await this.cmd("GET", "/alert/text");
    } catch (e) {
      if (e instanceof WebDriverError && e.error === "no such alert") return null;
      throw e;
    }
  }

  /** The app's own dialog over this window, once it is shown: its X window. */
  async ownDialog(): Promise<string> {
    return until("the app's own dialog", async () => titledWindows().find((id) => id !== this.xid) ?? null);
  }

  /**
   * Waits for the page's blocking dialog, answers it by clicking "Aceptar" or "Cancelar" in the app's
   * own dialog with the real pointer, and gives its text (read through WebDriver).
   */
  async answerDialog(accept: boolean): Promise<string> {
    const text = await until("the page's dialog", () => this.alertText());
    const dialog = await this.ownDialog();
    const g = geometry(dialog);
    const { margin, button, gap } = DIALOG;
    const x = g.x + g.width - margin - button.width / 2 - (accept ? 0 : button.width + gap);
    const y = g.y + g.height - margin - button.height / 2;
    xdotool("mousemove", Math.round(x), Math.round(y));
    await sleep(50);
    xdotool("click", 1);
    // Only this dialog: the page may ask its next question at once.
    await until("the dialog to close", async () => !titledWindows().includes(dialog));
    return text;
  }

  /** The X window of the app's main window. */
  get window(): string {
    return this.xid;
  }

  /** Saves what the display shows of the window. */
  screenshot(file: string): void {
    execFileSync("import", ["-window", this.xid, file]);
  }

  processAlive(): boolean {
    return existsSync(`/proc/${this.pid}`) && !readFileSync(`/proc/${this.pid}/stat`, "utf8").includes(") Z ");
  }

  /** Closes the window as the user does and waits for the program to end. */
  async close(): Promise<void> {
    await this.cmd("DELETE", "/window");
    await until("the app to end after its window closed", async () => !this.processAlive(), 15_000);
    await this.cmd("DELETE", "").catch(() => {});
  }

  /** Closes the window with a key (e.g. "ctrl+w") and waits for the program to end. */
  async closeWithKey(keys: string): Promise<void> {
    const g = geometry(this.xid);
    xdotool("mousemove", Math.round(g.x + g.width / 2), Math.round(g.y + g.height / 2));
    xdotool("key", keys);
    await until("the app to end after the key", async () => !this.processAlive(), 15_000);
    await this.cmd("DELETE", "").catch(() => {});
  }

  /** Last resort at the end of a failed run. */
  kill(): void {
    if (this.pid && this.processAlive()) process.kill(this.pid, "SIGKILL");
  }
}
