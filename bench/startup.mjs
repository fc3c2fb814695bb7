// Start-up (exec → dashboard painted) and memory (PSS of the whole process tree 3 s after painting)
// of the app, side by side with the floor (a bare GTK 4 + WebKitGTK 6.0 window with a one-line page)
// and Debian's Chromium in --app mode on the same bundle. Run through bench/run-startup.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  BENCH_BUILD,
  CHROMIUM_FLAGS,
  ROOT,
  fmtMiB,
  fmtMs,
  median,
  now,
  pssOf,
  serveBundle,
  sleep,
  startSubject,
  treePids,
} from "./lib.mjs";
import { machine } from "./machine.mjs";

const APP = process.env.KIVO_APP ?? join(ROOT, "build", "kivo-vorediva");
const runs = Number(process.env.RUNS ?? 11);
const settleMs = 3000;
const painted = readFileSync(join(ROOT, "bench", "painted.js"), "utf8");
const scratch = mkdtempSync(join(tmpdir(), "kivo-bench-"));
const xdg = (name) => ({
  XDG_DATA_HOME: join(scratch, name, "data"),
  XDG_CACHE_HOME: join(scratch, name, "cache"),
  XDG_CONFIG_HOME: join(scratch, name, "config"),
});

const server = await serveBundle(painted);

const subjects = [
  {
    name: "app",
    label: "KIVO Vorediva",
    start: () => {
      const s = startSubject(APP, [], {
        ...xdg("app"),
        LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
        KIVO_BENCH_JS: join(ROOT, "bench", "painted.js"),
      });
      return s.waitLine(/^bench painted$/).then((r) => ({ s, ms: r.ms }));
    },
  },
  {
    name: "floor",
    label: "floor: GTK 4 + WebKitGTK 6.0, one line",
    start: () => {
      const s = startSubject(join(BENCH_BUILD, "floor"), [], xdg("floor"));
      return s.waitLine(/^bench painted$/).then((r) => ({ s, ms: r.ms }));
    },
  },
  {
    name: "chromium",
    label: "Chromium --app, same bundle",
    start: async () => {
      const since = now();
      const s = startSubject(
        "/usr/bin/chromium",
        [...CHROMIUM_FLAGS, `--user-data-dir=${join(scratch, "chromium")}`, "--window-size=1100,720", `--app=${server.url}`],
        xdg("chromium"),
      );
      const exit = new Promise((_, fail) => s.child.once("exit", (c) => fail(new Error(`chromium exited (${c})\n${s.stderr()}`))));
      const at = await Promise.race([server.waitBeacon("painted", since), exit]);
      return { s, ms: at - s.t0 };
    },
  },
];

const only = process.env.ONLY ? process.env.ONLY.split(",") : null;
const active = subjects.filter((x) => !only || only.includes(x.name));
const results = Object.fromEntries(active.map((x) => [x.name, { ms: [], pss: [], parts: null }]));

async function once(subject, record) {
  const { s, ms } = await subject.start();
  try {
    await sleep(settleMs);
    const { total, parts } = pssOf(treePids(s.child.pid));
    if (record) {
      results[subject.name].ms.push(ms);
      results[subject.name].pss.push(total);
      results[subject.name].parts = parts;
    }
  } finally {
    await s.stop();
  }
}

try {
  console.log(machine());
  console.log(`\n${runs} runs each after one warm-up run, interleaved; PSS ${settleMs / 1000} s after painting\n`);
  for (const x of active) await once(x, false);
  for (let i = 0; i < runs; i++) {
    for (const x of active) await once(x, true);
    process.stderr.write(".");
  }
  process.stderr.write("\n");

  const row = (cells) => console.log(cells.map((c, i) => (i ? String(c).padStart(14) : String(c).padEnd(40))).join(""));
  row(["subject", "start median", "start min", "start max", "PSS median"]);
  for (const x of active) {
    const r = results[x.name];
    row([x.label, fmtMs(median(r.ms)), fmtMs(Math.min(...r.ms)), fmtMs(Math.max(...r.ms)), fmtMiB(median(r.pss))]);
  }
  const ratio = (a, b, what) => {
    if (!results[a] || !results[b]) return;
    const t = median(results[a].ms) / median(results[b].ms);
    const m = median(results[a].pss) / median(results[b].pss);
    console.log(`app / ${what}: start-up ${t.toFixed(2)}×, memory ${m.toFixed(2)}×`);
  };
  console.log("");
  ratio("app", "floor", "floor   ");
  ratio("app", "chromium", "chromium");
  console.log("\nwhere the memory is (last run, PSS by process):");
  for (const x of active) {
    const byName = new Map();
    for (const p of results[x.name].parts ?? []) byName.set(p.name, (byName.get(p.name) ?? 0) + p.kib);
    const list = [...byName].sort((a, b) => b[1] - a[1]).map(([n, k]) => `${n} ${fmtMiB(k)}`);
    console.log(`  ${x.name}: ${list.join(", ")}`);
  }
} finally {
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
