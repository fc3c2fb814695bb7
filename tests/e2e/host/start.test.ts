// Starting the shipped app as people do, with nobody touching it: the window paints by itself, two
// starts at once leave one window that saves, and a session bus that has gone away does not stop it.
// Real window under Xvfb; ctest runs the suite under a session bus (dbus-run-session).
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { existsSync, rmSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it } from "vitest";
import { hogarNuevo, type Hogar } from "../comun/hogar";
import { identity } from "../identity";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const APP = process.env.KIVO_APP ?? join(root, "build/kivo-vorediva");
const TITLE = '"KIVO Vorediva"';

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

const made: string[] = [];
function freshHomes(): Hogar {
  const h = hogarNuevo("kivo-start-e2e-");
  made.push(h.base);
  return h;
}
afterAll(() => {
  for (const d of made) rmSync(d, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
});

interface Running {
  child: ChildProcess;
  stderr: () => string;
  ended: () => boolean;
  exited: Promise<{ code: number | null; signal: NodeJS.Signals | null }>;
}

function launch(env: NodeJS.ProcessEnv): Running {
  const child = spawn(APP, [], { env, stdio: ["ignore", "ignore", "pipe"] });
  let err = "";
  child.stderr!.on("data", (d) => (err += d));
  const exited = new Promise<{ code: number | null; signal: NodeJS.Signals | null }>((r) =>
    child.on("exit", (code, signal) => r({ code, signal })),
  );
  return { child, stderr: () => err, ended: () => child.exitCode !== null || child.signalCode !== null, exited };
}

async function stop(run: Running): Promise<void> {
  if (run.ended()) return;
  run.child.kill("SIGTERM");
  const gone = await Promise.race([run.exited.then(() => true), sleep(10_000).then(() => false)]);
  if (!gone) run.child.kill("SIGKILL");
}

/** Polls `probe` until it gives something truthy; null once `ms` have passed or `run` has ended. */
async function within<T>(ms: number, run: Running, probe: () => T | null | undefined | false): Promise<T | null> {
  const deadline = Date.now() + ms;
  for (;;) {
    if (run.ended()) return null;
    const v = probe();
    if (v) return v;
    if (Date.now() > deadline) return null;
    await sleep(300);
  }
}

/** The app's main window on the display (X id), if it is shown. */
function appWindow(): string | null {
  const tree = execFileSync("xwininfo", ["-root", "-children"], { encoding: "utf8" });
  const line = tree.split("\n").find((l) => l.includes(TITLE) && / \d{3,4}x\d{3,4}\+/.test(l));
  return line ? line.trim().split(" ")[0] : null;
}

/**
 * What the display shows of the window, as the person would see it: the number of colours and the share
 * of bright pixels (text, figures). An unpainted window is one flat colour (the theme's background); the
 * dashboard has its text in light colours on the dark theme and hundreds of shades of anti-aliasing.
 */
function looks(xid: string): { colours: number; bright: number } {
  const shot = join(root, "build", "start-e2e-window.png");
  execFileSync("import", ["-window", xid, shot]);
  const out = execFileSync(
    "convert",
    [shot, "-format", "%k ", "-write", "info:", "-colorspace", "Gray", "-threshold", "55%", "-format", "%[fx:mean]", "info:"],
    { encoding: "utf8" },
  );
  const [colours, bright] = out.trim().split(/\s+/).map(Number);
  return { colours, bright };
}

const dashboard = (l: { colours: number; bright: number }) => l.colours > 200 && l.bright > 0.005;

/**
 * The env of `homes` as on a person's desktop: the toolkit's and the web view's own choice of renderer
 * (the other display suites force software drawing without compositing, under which the fault below
 * was rarely seen).
 */
function asInstalled(homes: Hogar): NodeJS.ProcessEnv {
  const env = { ...homes.env };
  delete env.GSK_RENDERER;
  delete env.WEBKIT_DISABLE_COMPOSITING_MODE;
  return env;
}

/** The env of `homes` without any session bus (nor the runtime folder where one may be found). */
function withoutBus(homes: Hogar): NodeJS.ProcessEnv {
  const env = { ...homes.env };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  delete env.XDG_RUNTIME_DIR;
  return env;
}

/** The slices the database holds on disk (read-only, from outside). */
function storedKeys(homes: Hogar): string[] {
  const file = join(homes.env.XDG_DATA_HOME!, identity.id, "datos.sqlite3");
  if (!existsSync(file)) return [];
  try {
    const out = execFileSync("sqlite3", ["-readonly", "-batch", "-noheader", file, "SELECT key FROM slice ORDER BY key;"], {
      encoding: "utf8",
      stdio: ["ignore", "pipe", "ignore"],
    });
    return out.split("\n").filter(Boolean);
  } catch {
    return []; // not made yet, or being written
  }
}

describe("starting the app with nobody at the keyboard", () => {
  // The first frames once reached the screen only when the pointer moved over the window. Every other
  // start has no session bus, as on a machine started without a desktop (scripts/run).
  it("paints the dashboard by itself, ten starts in a row", async () => {
    expect(process.env.DISPLAY, "run under xvfb-run").toBeTruthy();
    const seen: string[] = [];
    for (let i = 1; i <= 10; i++) {
      const homes = freshHomes();
      const env = asInstalled(homes);
      if (i % 2) {
        delete env.DBUS_SESSION_BUS_ADDRESS;
        delete env.XDG_RUNTIME_DIR;
      }
      const run = launch(env);
      const t0 = Date.now();
      try {
        const xid = await within(60_000, run, appWindow);
        expect(xid, `start ${i}: no window; stderr:\n${run.stderr()}`).toBeTruthy();
        let last = { colours: 0, bright: 0 };
        const painted = await within(90_000, run, () => {
          last = looks(xid!);
          return dashboard(last);
        });
        seen.push(`start ${i}: ${painted ? "painted" : "BLANK"} after ${Date.now() - t0} ms (${JSON.stringify(last)})`);
        expect(painted, `${seen.join("\n")}\nstderr:\n${run.stderr()}`).toBeTruthy();
      } finally {
        await stop(run);
      }
    }
  }, 900_000);
});

describe("two starts at once on a new profile, without a session bus", () => {
  // The second process used to open the database before finding the profile taken, and the window
  // that stayed then refused every save, calling its file damaged.
  it("leaves one window, whose page saves; the other ends without touching the data", async () => {
    for (let i = 1; i <= 6; i++) {
      const homes = freshHomes();
      const env = withoutBus(homes);
      const both = [launch(env), launch(env)];
      try {
        const first = await Promise.race(both.map((r, k) => r.exited.then((how) => ({ k, how }))));
        const left = both[first.k];
        const stays = both[1 - first.k];
        expect(first.how, `round ${i}: ${left.stderr()}`).toEqual({ code: 0, signal: null });
        expect(left.stderr()).toContain("KIVO Vorediva ya está abierto con estos datos en otro proceso");
        // The page's first drawing writes every slice: the window that stays can save.
        const saved = await within(60_000, stays, () => storedKeys(homes).includes("kivoFin_theme"));
        expect(saved, `round ${i}: nothing saved; stderr:\n${stays.stderr()}`).toBeTruthy();
        expect(stays.ended()).toBe(false);
        expect(stays.stderr()).not.toMatch(/dañad/);
      } finally {
        for (const r of both) await stop(r);
      }
    }
  }, 600_000);
});

describe("a session bus that has gone away", () => {
  it("starts without it, says why on stderr, and paints the dashboard", async () => {
    const homes = freshHomes();
    // A bus of a session that has ended: its folder is gone with it.
    const address = `unix:path=${join(homes.base, "run-user-gone", "bus")}`;
    const run = launch({ ...homes.env, DBUS_SESSION_BUS_ADDRESS: address });
    try {
      const xid = await within(60_000, run, appWindow);
      expect(xid, `no window; stderr:\n${run.stderr()}`).toBeTruthy();
      const painted = await within(45_000, run, () => dashboard(looks(xid!)));
      expect(painted, `stderr:\n${run.stderr()}`).toBeTruthy();
      expect(run.ended()).toBe(false);
      expect(run.stderr()).toContain(
        `KIVO Vorediva: el bus de sesión no responde (DBUS_SESSION_BUS_ADDRESS=${address}: `,
      );
    } finally {
      await stop(run);
    }
  });
});
