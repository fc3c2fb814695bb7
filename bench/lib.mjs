// Shared pieces of the benchmarks: starting a subject and seeing it paint, the PSS of a process
// tree, a bundle server for Chromium, and small statistics.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync, readdirSync, existsSync } from "node:fs";
import { join } from "node:path";
import { ROOT } from "../tests/e2e/comun/navegador.mjs";

// The bundle server and Chromium's flags are the browser tests' own.
export { BUNDLE, CHROMIUM, CHROMIUM_FLAGS, ROOT, launchChromium, serveBundle } from "../tests/e2e/comun/navegador.mjs";
export const BENCH_BUILD = join(ROOT, "build", "bench");

/** The environment of every subject: software rendering without compositing, as under Xvfb in tests. */
export const SUBJECT_ENV = {
  GSK_RENDERER: "cairo",
  WEBKIT_DISABLE_COMPOSITING_MODE: "1",
  GTK_A11Y: "none",
};

export const now = () => Number(process.hrtime.bigint()) / 1e6;
export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

export function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

export function fmtMs(x) {
  return `${x.toFixed(x < 10 ? 2 : 0)} ms`;
}

export function fmtMiB(kib) {
  return `${(kib / 1024).toFixed(1)} MiB`;
}

const ENGINES = /^(WebKitWebProces|WebKitNetworkPr|WebKitGPUProces|chromium|chrome)$/;

/** Web engine processes on the machine outside `mine`: they share library pages and so lower PSS. */
export function foreignEngines(mine) {
  const own = new Set(mine);
  let n = 0;
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d) || own.has(Number(d))) continue;
    try {
      if (ENGINES.test(readFileSync(`/proc/${d}/comm`, "utf8").trim())) n++;
    } catch {
      // gone meanwhile
    }
  }
  return n;
}

/** All processes descending from `root` (itself included), from /proc. */
export function treePids(root) {
  const children = new Map();
  for (const d of readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${d}/stat`, "utf8");
    } catch {
      continue;
    }
    // The command name may hold blanks and parentheses: the fields after the last ")" are fixed.
    const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(d));
  }
  const out = [];
  const todo = [root];
  while (todo.length) {
    const p = todo.pop();
    out.push(p);
    for (const c of children.get(p) ?? []) todo.push(c);
  }
  return out;
}

/**
 * Sum of Pss (KiB) over the given processes, with each process's name and share. Pss splits shared
 * pages among all their users, so other WebKit or Chromium processes on the machine lower it; the
 * private part (pages only this process maps) does not move with them and is summed beside it.
 */
export function pssOf(pids) {
  let total = 0;
  let priv = 0;
  const parts = [];
  for (const p of pids) {
    try {
      const roll = readFileSync(`/proc/${p}/smaps_rollup`, "utf8");
      const field = (f) => Number(new RegExp(`^${f}:\\s+(\\d+) kB`, "m").exec(roll)?.[1] ?? 0);
      const kib = field("Pss");
      const own = field("Private_Clean") + field("Private_Dirty");
      const name = readFileSync(`/proc/${p}/comm`, "utf8").trim();
      total += kib;
      priv += own;
      parts.push({ pid: p, name, kib, own });
    } catch {
      // gone meanwhile, or a kernel thread without maps
    }
  }
  return { total, priv, parts };
}

/**
 * Starts `cmd` in its own process group and resolves when `painted()` fires (the subject reports that
 * it has painted). Returns the start-up time and a stop function.
 */
export function startSubject(cmd, args, env, { timeoutMs = 30000 } = {}) {
  const t0 = now();
  const wall0 = performance.timeOrigin + performance.now();
  const child = spawn(cmd, args, {
    env: { ...process.env, ...SUBJECT_ENV, ...env },
    stdio: ["ignore", "pipe", "pipe"],
    detached: true,
  });
  let stderr = "";
  child.stderr.on("data", (d) => {
    stderr += d;
    if (stderr.length > 20000) stderr = stderr.slice(-10000);
  });
  const lines = [];
  const waiters = [];
  let buf = "";
  child.stdout.on("data", (d) => {
    buf += d;
    let i;
    while ((i = buf.indexOf("\n")) >= 0) {
      const line = buf.slice(0, i);
      buf = buf.slice(i + 1);
      const at = now();
      lines.push({ line, at });
      for (const w of [...waiters]) w(line, at);
    }
  });
  let exited = false;
  child.on("exit", () => (exited = true));

  /** Resolves with the time (ms since t0) of the first stdout line matching `re`. */
  function waitLine(re, ms = timeoutMs) {
    const seen = lines.find((l) => re.test(l.line));
    if (seen) return Promise.resolve({ line: seen.line, ms: seen.at - t0 });
    return new Promise((ok, fail) => {
      const timer = setTimeout(() => fail(new Error(`${cmd}: no line ${re} in ${ms} ms\n${stderr.slice(-2000)}`)), ms);
      const w = (line, at) => {
        if (!re.test(line)) return;
        clearTimeout(timer);
        waiters.splice(waiters.indexOf(w), 1);
        ok({ line, ms: at - t0 });
      };
      waiters.push(w);
      child.once("exit", (code) => {
        clearTimeout(timer);
        fail(new Error(`${cmd} exited (${code}) before ${re}\n${stderr.slice(-2000)}`));
      });
    });
  }

  async function stop() {
    const pids = treePids(child.pid);
    for (const sig of ["SIGTERM", "SIGKILL"]) {
      for (const p of pids) {
        try {
          process.kill(p, sig);
        } catch {
          // already gone
        }
      }
      const until = now() + 3000;
      while (now() < until && pids.some((p) => existsSync(`/proc/${p}`) && !isZombie(p))) await sleep(50);
      if (exited && !pids.some((p) => existsSync(`/proc/${p}`) && !isZombie(p))) break;
    }
  }

  return { child, t0, wall0, waitLine, stop, stderr: () => stderr };
}

function isZombie(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2).startsWith("Z");
  } catch {
    return true;
  }
}

/** Movements as the app stores them, newest first, over five years. */
export function movements(n) {
  const cuentas = [
    ["efectivo", "USD"],
    ["zelle", "USD"],
    ["binance", "USD"],
    ["pm", "BS"],
    ["bsBanco", "BS"],
  ];
  const descs = ["Mercado semanal", "Pasaje", "Farmacia", "Luz y agua", "Panadería", "Quincena", "Remesa de mi tía"];
  const now = Date.now();
  const out = [];
  for (let i = 0; i < n; i++) {
    const ts = now - Math.round((i * 5 * 365 * 86400000) / n);
    const [cuenta, cur] = cuentas[i % 5];
    const ingreso = i % 9 === 0;
    out.push({
      id: ts * 1000 + (i % 1000),
      tipo: ingreso ? "ingreso" : "gasto",
      cat: ingreso ? "sueldo" : "comida",
      desc: descs[i % descs.length],
      monto: cur === "BS" ? 150 + (i % 400) : 3 + (i % 60),
      cur,
      cuenta,
      fecha: new Date(ts).toLocaleDateString("es-VE", { day: "numeric", month: "short" }),
      ts,
    });
  }
  return out;
}

/** Puts the movements into the database a first start made (one row each, as the app keeps them). */
export function seedDatabase(dataHome, n) {
  const file = join(dataHome, "ve.kivo.Vorediva", "datos.sqlite3");
  const q = (t) => "'" + t.replaceAll("'", "''") + "'";
  const lines = [
    "BEGIN;",
    "DELETE FROM slice_row WHERE key = 'kivoFin_movs';",
    "DELETE FROM slice WHERE key = 'kivoFin_movs';",
  ];
  lines.push("INSERT INTO slice(key, whole) VALUES('kivoFin_movs', NULL);");
  movements(n).forEach((m, i) => {
    lines.push(`INSERT INTO slice_row(key, pos, json) VALUES('kivoFin_movs', ${i * 1024}, ${q(JSON.stringify(m))});`);
  });
  lines.push("COMMIT;");
  execFileSync("sqlite3", [file], { input: lines.join("\n") });
}
