// The built executable, its real window and web view under Xvfb. The probe build embeds the page in
// tests/e2e/host/page instead of the UI; that page drives __HOST__ and reports through backup_write into
// a temporary data folder, which this test reads.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { existsSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hogarNuevo, type Hogar } from "../comun/hogar";
import { identity } from "../identity";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const APP = process.env.KIVO_APP ?? join(root, "build/kivo-vorediva");
const PROBE_APP = process.env.KIVO_E2E_APP ?? join(root, "build/cmake/kivo-vorediva-e2e");
const ID = identity.id;

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

const made: string[] = [];
function freshHomes(): Hogar {
  const h = hogarNuevo("kivo-host-e2e-");
  made.push(h.base);
  return h;
}
afterAll(() => {
  for (const d of made) rmSync(d, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

interface Running {
  child: ChildProcess;
  stderr: () => string;
  exited: Promise<number | null>;
}

function launch(exe: string, env: NodeJS.ProcessEnv): Running {
  const child = spawn(exe, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let err = "";
  child.stderr!.on("data", (d) => (err += d));
  const exited = new Promise<number | null>((r) => child.on("exit", (code) => r(code)));
  return { child, stderr: () => err, exited };
}

async function stop(run: Running): Promise<void> {
  if (run.child.exitCode !== null || run.child.signalCode !== null) return;
  run.child.kill("SIGTERM");
  const gone = await Promise.race([run.exited.then(() => true), sleep(10_000).then(() => false)]);
  if (!gone) run.child.kill("SIGKILL");
}

// Polls for a report file until a deadline; fails early if the app has ended.
async function waitForReport(run: Running, file: string, ms = 60_000): Promise<any> {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (existsSync(file)) return JSON.parse(readFileSync(file, "utf8"));
    if (run.child.exitCode !== null) throw new Error(`app ended (${run.child.exitCode}) before ${file}:\n${run.stderr()}`);
    await sleep(200);
  }
  throw new Error(`no ${file} within ${ms} ms; app stderr:\n${run.stderr()}`);
}

describe("the probe page in the real web view", () => {
  let homes: Hogar;
  let first: any, reloaded: any, restarted: any;

  beforeAll(async () => {
    expect(process.env.DISPLAY, "run under xvfb-run").toBeTruthy();
    homes = freshHomes();
    const run1 = launch(PROBE_APP, homes.env);
    try {
      first = await waitForReport(run1, join(homes.copias, "probe-1.json"));
      reloaded = await waitForReport(run1, join(homes.copias, "probe-2.json"));
    } finally {
      await stop(run1);
    }
    const run2 = launch(PROBE_APP, homes.env);
    try {
      restarted = await waitForReport(run2, join(homes.copias, "probe-3.json"));
    } finally {
      await stop(run2);
    }
  });

  it("has __HOST__.core.invoke before the page's first script, after a reload and after a restart", () => {
    const present = { host: "object", core: "object", invoke: "function" };
    expect(first.first).toEqual(present);
    expect(reloaded.first).toEqual(present);
    expect(restarted.first).toEqual(present);
    expect(first.replaced).toBe(false);
  });

  it("keeps the page's localStorage across a reload and a restart", () => {
    expect(reloaded.stage).toBe("reload");
    expect(restarted.stage).toBe("restart");
  });

  const outcomes: [string, object][] = [
    ["listEmpty", { ok: [] }],
    // A write answers with the name it was written under (a stamped name already taken moves on a second).
    ["write", { ok: "kivo-finanzas-20240315-101500.json" }],
    ["writeShortened", { ok: "micopia.json" }],
    ["readShortened", { ok: "x" }],
    ["readMissing", { err: "No such file or directory (os error 2)", type: "string" }],
    ["readUnsafe", { err: "nombre de copia inválido", type: "string" }],
    ["capitalised", { err: "comando desconocido: Backup_list", type: "string" }],
    ["writeNoContents", { err: 'backup_write: falta el argumento "contents"', type: "string" }],
    ["writeNumberName", { err: 'backup_write: el argumento "name" no es un texto', type: "string" }],
    ["deleteShortened", { ok: null }],
    ["deleteAgain", { ok: null }],
    ["listNoArgs", { ok: ["kivo-finanzas-20240315-101500.json"] }],
  ];
  it.each(outcomes)("invoke %s settles with its result or its rejection text", (call, outcome) => {
    expect(first.calls[call]).toEqual(outcome);
  });

  it("writes exactly the UTF-8 of the text and reads it back, NUL and all", () => {
    expect(first.calls.read).toEqual({ ok: first.text });
    expect(readFileSync(join(homes.copias, "kivo-finanzas-20240315-101500.json"))).toEqual(
      Buffer.from(first.text, "utf8"),
    );
  });

  it("writes nothing for a call without contents", () => {
    const names = readdirSync(homes.copias);
    expect(names).not.toContain("sin-contenido.json");
    expect(names.sort()).toEqual(["kivo-finanzas-20240315-101500.json", "probe-1.json", "probe-2.json", "probe-3.json"]);
  });

  it("serves the bundle with its content types and our content policy, the entry document as fallback", () => {
    const page = readFileSync(join(root, "tests/e2e/host/page/index.html"), "utf8");
    const served = first.fetched;
    const expected: [string, string][] = [
      ["./index.html", "text/html"],
      ["./probe.js", "text/javascript"],
      ["./probe%2Ejs", "text/javascript"],
      ["./fonts/probe.woff2", "application/font-woff"],
      ["./no/such/thing", "text/html"],
    ];
    for (const [path, type] of expected) {
      expect(served[path], path).toMatchObject({ status: 200, type });
      expect(served[path].csp, path).toContain("default-src 'self'");
      expect(served[path].csp, path).toContain("connect-src 'self'");
    }
    expect(served["./index.html"].body).toBe(page);
    expect(served["./no/such/thing"].body).toBe(page);
  });

  it("refuses a request to another host", () => {
    expect(first.requestOut.outside).toBe("refused: TypeError");
    expect(first.requestOut.violations).toEqual(["connect-src http://127.0.0.1:9/fuera"]);
  });

  it("stays on its own origin and opens no other window", () => {
    expect(first.href).toBe("kivo://app/index.html");
    expect(first.openedWindow).toBe(false);
  });

  it("opens the window at 1100 × 720", () => {
    expect(first.size).toEqual([1100, 720]);
  });
});

// The dark theme's background is a dark blue-grey: neither the toolkit's light window nor the black of
// the empty virtual screen.
function isThemeDark(txt: string): boolean {
  const [r, g, b] = (txt.match(/\((\d+),(\d+),(\d+)/) ?? []).slice(1).map(Number);
  return Math.max(r, g, b) < 60 && b >= 12 && b > r;
}

describe("the app itself", () => {
  it("without a display ends with status 101 and the start-up error", async () => {
    const homes = freshHomes();
    const env = { ...homes.env };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = launch(APP, env);
    const code = await Promise.race([run.exited, sleep(30_000).then(() => "timeout")]);
    await stop(run);
    expect(code).toBe(101);
    expect(run.stderr()).toMatch(/^error al iniciar KIVO Vorediva: \S/);
  });

  // The web view would stop the whole process on folders it cannot use; the start says why instead.
  it.each([
    ["XDG_DATA_HOME naming a file", "XDG_DATA_HOME", "la carpeta de datos no se puede usar: "],
    ["XDG_CACHE_HOME naming a file", "XDG_CACHE_HOME", "la carpeta de caché no se puede usar: "],
  ])("with %s ends with status 101 and says which folder", async (_, variable, reason) => {
    const homes = freshHomes();
    const file = join(homes.base, "un-archivo");
    writeFileSync(file, "x");
    const run = launch(APP, { ...homes.env, [variable]: file });
    const code = await Promise.race([run.exited, sleep(30_000).then(() => "timeout")]);
    await stop(run);
    expect(code).toBe(101);
    expect(run.stderr()).toBe(
      `error al iniciar KIVO Vorediva: ${reason}${file}/${ID}/webview: Not a directory (os error 20)\n`,
    );
  });

  // One window, titled and sized as configured, showing the UI document: its dark background replaces
  // the toolkit's light one once the page has painted. The last screenshot stays in build/ to be looked at.
  it("opens its window and paints the UI document's dark page", async () => {
    const homes = freshHomes();
    const run = launch(APP, homes.env);
    const shot = join(root, "build", "host-e2e-window.png");
    let pixel = "";
    let tree = "";
    let props = "";
    try {
      const deadline = Date.now() + 60_000;
      while (Date.now() < deadline) {
        await sleep(500);
        if (run.child.exitCode !== null) throw new Error(`app ended (${run.child.exitCode}):\n${run.stderr()}`);
        execFileSync("import", ["-window", "root", shot]);
        pixel = execFileSync("convert", [shot, "-crop", "1x1+40+660", "-depth", "8", "txt:-"], { encoding: "utf8" });
        if (isThemeDark(pixel)) break;
      }
      tree = execFileSync("xwininfo", ["-root", "-children"], { encoding: "utf8" });
      const id = tree.split("\n").find((l) => l.includes('"KIVO Vorediva"') && l.includes("1100x720"))?.trim().split(" ")[0];
      if (id) props = execFileSync("xprop", ["-id", id, "WM_NORMAL_HINTS", "WM_CLASS", "_NET_WM_NAME"], { encoding: "utf8" });
    } finally {
      await stop(run);
    }
    expect(isThemeDark(pixel), pixel).toBe(true);
    expect(props, tree).toContain("minimum size: 380 by 600");
    expect(props).toContain(`WM_CLASS(STRING) = "${ID}", "${ID}"`);
    expect(props).toContain('_NET_WM_NAME(UTF8_STRING) = "KIVO Vorediva"');
  });
});
