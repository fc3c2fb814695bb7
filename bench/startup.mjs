// Start-up (exec → dashboard painted) and memory (PSS of the whole process tree 3 s after painting)
// of the app, side by side with the floor (a bare GTK 4 + WebKitGTK 6.0 window with a one-line page)
// and Debian's Chromium in --app mode on the same bundle. Run through bench/run-startup.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import {
  BENCH_BUILD,
  CHROMIUM,
  CHROMIUM_FLAGS,
  ROOT,
  fmtMiB,
  fmtMs,
  median,
  now,
  foreignEngines,
  pssOf,
  seedDatabase,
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

// MOVS=20000: the app once more, started on a profile whose database holds that many movements.
const MOVS = Number(process.env.MOVS ?? 20000);

// Each start resolves once the subject has painted: { s, ms, timing } where timing is what the page
// measured itself (relative to its navigation start), when it told.
// The host's own steps (bench/hooks.c prints them, epoch ms), printed before the page paints.
const MARKS = ["main", "bus-start", "bus", "db-start", "db", "load"];

async function viaStdout(s) {
  const { ms } = await s.waitLine(/^bench painted$/);
  const t = await s.waitLine(/^bench timing /, 2000).catch(() => null);
  const marks = {};
  for (const m of MARKS) {
    const seen = await s.waitLine(new RegExp(`^bench mark ${m} `), 1).catch(() => null);
    if (seen) marks[m] = Number(seen.line.split(" ")[3]) - s.wall0;
  }
  return { s, ms, marks, timing: t ? JSON.parse(t.line.slice("bench timing ".length)) : null };
}

const subjects = [
  {
    name: "app",
    label: "KIVO Vorediva",
    start: () =>
      viaStdout(
        startSubject(APP, [], {
          ...xdg("app"),
          LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
          // EXTRA_JS: more scripts for the page (colon-separated), e.g. a style that turns one
          // feature off, to see what it costs.
          KIVO_BENCH_JS: [join(ROOT, "bench", "painted.js"), process.env.EXTRA_JS].filter(Boolean).join(":"),
        }),
      ),
  },
  {
    name: "app-movs",
    label: `KIVO Vorediva, ${MOVS.toLocaleString("en")} movements`,
    start: () =>
      viaStdout(
        startSubject(APP, [], {
          ...xdg("app-movs"),
          LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
          KIVO_BENCH_JS: join(ROOT, "bench", "painted.js"),
        }),
      ),
    // After the warm-up start made its database.
    prepare: () => seedDatabase(xdg("app-movs").XDG_DATA_HOME, MOVS),
  },
  {
    name: "floor",
    label: "floor: GTK 4 + WebKitGTK 6.0, one line",
    start: () => viaStdout(startSubject(join(BENCH_BUILD, "floor"), [], xdg("floor"))),
  },
  {
    name: "chromium",
    label: "Chromium --app, same bundle",
    start: async () => {
      const since = now();
      const s = startSubject(
        CHROMIUM,
        [
          ...CHROMIUM_FLAGS,
          `--user-data-dir=${join(scratch, "chromium")}`,
          "--window-size=1100,720",
          `--app=${server.url}`,
        ],
        xdg("chromium"),
      );
      const exit = new Promise((_, fail) =>
        s.child.once("exit", (c) => fail(new Error(`chromium exited (${c})\n${s.stderr()}`))),
      );
      const b = await Promise.race([server.waitBeacon("painted", since), exit]);
      const t = await server.waitBeacon("timing ", since, 2000).catch(() => null);
      return { s, ms: b.at - s.t0, timing: t ? JSON.parse(t.text.slice("timing ".length)) : null };
    },
  },
];

// Each step's end, in ms since exec, from the host's marks and the page's own clock.
const STEPS = [
  ["main", "exec → main (the process and its libraries loaded)"],
  ["bus", "→ bus registration (the toolkit started, the one instance settled)"],
  ["db", "→ database open"],
  ["load", "→ document asked (theme read, web context, view and window made)"],
  ["nav", "→ web process (started, navigation begun)"],
  ["doc", "→ document received"],
  ["data", "→ data received (datos.json)"],
  ["scripts", "→ scripts run (DOM ready)"],
  ["render", "→ first render (content in #root)"],
  ["paint", "→ painted (a frame after it)"],
];

function breakdown(marks, timing, wall0, ms) {
  const nav = timing.origin - wall0;
  const out = {
    main: marks.main,
    bus: marks.bus,
    db: marks.db,
    load: marks.load,
    nav,
    doc: timing.response ? nav + timing.response : undefined,
    data: timing.data != null ? nav + timing.data : undefined,
    scripts: nav + timing.dcl,
    render: timing.mounted != null ? nav + timing.mounted : undefined,
    paint: ms,
  };
  if (marks["bus-start"] != null && marks.bus != null) out["bus alone"] = marks.bus - marks["bus-start"];
  return Object.fromEntries(Object.entries(out).filter(([, v]) => v != null && Number.isFinite(v)));
}

// KIVO_BEFORE=path: another build of the app (an earlier commit's) measured in the same rounds.
if (process.env.KIVO_BEFORE) {
  const before = (name, label, prepare) => ({
    name,
    label,
    prepare,
    start: () =>
      viaStdout(
        startSubject(process.env.KIVO_BEFORE, [], {
          ...xdg(name),
          LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
          KIVO_BENCH_JS: join(ROOT, "bench", "painted.js"),
        }),
      ),
  });
  subjects.splice(
    2,
    0,
    before("before", "earlier build"),
    before("before-movs", `earlier build, ${MOVS.toLocaleString("en")} movements`, () =>
      seedDatabase(xdg("before-movs").XDG_DATA_HOME, MOVS),
    ),
  );
}

const only = process.env.ONLY ? process.env.ONLY.split(",") : null;
const active = subjects.filter((x) => !only || only.includes(x.name));
const results = Object.fromEntries(
  active.map((x) => [
    x.name,
    { ms: [], pss: [], priv: [], load: [], toNav: [], toDcl: [], toMount: [], toPaint: [], steps: {}, parts: null },
  ]),
);

let noisy = 0;

async function once(subject, record) {
  const { s, ms, timing, marks = {} } = await subject.start();
  try {
    await sleep(settleMs);
    const tree = treePids(s.child.pid);
    const { total, priv, parts } = pssOf(tree);
    if (record) {
      if (foreignEngines(tree) > 0) noisy++;
      const r = results[subject.name];
      r.ms.push(ms);
      r.load.push(loadavg()[0]);
      r.pss.push(total);
      r.priv.push(priv);
      r.parts = parts;
      if (process.env.VERBOSE) {
        const who = parts.map((p) => `${p.name}:${Math.round(p.kib / 1024)}`).join(" ");
        console.error(subject.name, Math.round(ms), fmtMiB(total), fmtMiB(priv), who, JSON.stringify(timing));
      }
      if (timing) {
        r.toNav.push(timing.origin - s.wall0);
        r.toDcl.push(timing.dcl);
        if (timing.mounted != null) r.toMount.push(timing.mounted);
        r.toPaint.push(timing.painted - (timing.mounted ?? timing.dcl));
        for (const [step, at] of Object.entries(breakdown(marks, timing, s.wall0, ms))) {
          (r.steps[step] ??= []).push(at);
        }
      }
    }
  } finally {
    await s.stop();
  }
}

try {
  console.log(machine());
  console.log(`\n${runs} runs each after one warm-up run, interleaved; memory ${settleMs / 1000} s after painting\n`);
  for (const x of active) {
    await once(x, false);
    x.prepare?.();
  }
  for (let i = 0; i < runs; i++) {
    for (const x of active) await once(x, true);
    process.stderr.write(".");
  }
  process.stderr.write("\n");

  const row = (cells) => console.log(cells.map((c, i) => (i ? String(c).padStart(15) : String(c).padEnd(40))).join(""));
  const m = (xs) => (xs.length ? fmtMs(median(xs)) : "—");
  row(["subject", "start median", "min", "max", "PSS median", "private", "load (1 min)"]);
  for (const x of active) {
    const r = results[x.name];
    row([
      x.label,
      m(r.ms),
      fmtMs(Math.min(...r.ms)),
      fmtMs(Math.max(...r.ms)),
      fmtMiB(median(r.pss)),
      fmtMiB(median(r.priv)),
      median(r.load).toFixed(1),
    ]);
  }
  const ratio = (a, b, what) => {
    if (!results[a] || !results[b]) return;
    const t = median(results[a].ms) / median(results[b].ms);
    const p = median(results[a].pss) / median(results[b].pss);
    const u = median(results[a].priv) / median(results[b].priv);
    console.log(
      `${a.padEnd(8)} / ${what}: start-up ${t.toFixed(2)}×, memory ${p.toFixed(2)}× (private ${u.toFixed(2)}×)`,
    );
  };
  if (noisy) {
    console.log(
      `\n!! ${noisy} of ${runs * active.length} measurements had other WebKit/Chromium processes on the machine:`,
    );
    console.log("!! they share library pages with the subject and lower its PSS; measure on a quiet machine.");
  }
  console.log("");
  ratio("app", "floor", "floor   ");
  ratio("app", "chromium", "chromium");
  ratio("app-movs", "floor", "floor   ");
  ratio("before", "floor", "floor   ");
  ratio("before-movs", "floor", "floor   ");

  console.log("\nwhere the start-up goes (medians; the page's own clock from its navigation start):");
  console.log("(exec→nav: process, toolkit and web process start; nav→DOM ready: document and scripts loaded");
  console.log(" and run; nav→mounted: up to the app's first render; mounted→painted: style, layout, first paint)");
  row(["subject", "exec→nav", "nav→DOM ready", "nav→mounted", "mounted→paint"]);
  for (const x of active) {
    const r = results[x.name];
    row([x.label, m(r.toNav), m(r.toDcl), m(r.toMount), m(r.toPaint)]);
  }
  console.log("\nthe start-up step by step (medians, ms since exec; in brackets the step's own share):");
  const stepRow = (cells) =>
    console.log(cells.map((c, i) => (i ? String(c).padStart(18) : String(c).padEnd(72))).join(""));
  const shown = active.filter((x) => Object.keys(results[x.name].steps).length);
  stepRow(["step", ...shown.map((x) => x.name)]);
  // A step's own share is counted from the step that ended before it in that subject's own order
  // (the host's steps do not come in the same order in every build).
  const ends = Object.fromEntries(
    shown.map((x) => [
      x.name,
      STEPS.map(([step]) => [step, results[x.name].steps[step]?.length ? median(results[x.name].steps[step]) : null])
        .filter(([, at]) => at != null)
        .sort((a, b) => a[1] - b[1]),
    ]),
  );
  for (const [step, label] of STEPS) {
    stepRow([
      label,
      ...shown.map((x) => {
        const list = ends[x.name];
        const i = list.findIndex(([s]) => s === step);
        if (i < 0) return "—";
        const at = list[i][1];
        return `${Math.round(at)} (+${Math.round(at - (i > 0 ? list[i - 1][1] : 0))})`;
      }),
    ]);
  }
  stepRow([
    "   of which the session-bus registration alone",
    ...shown.map((x) =>
      results[x.name].steps["bus alone"]?.length ? fmtMs(median(results[x.name].steps["bus alone"])) : "—",
    ),
  ]);
  console.log("\nwhere the memory is (last run, by process: PSS / private):");
  for (const x of active) {
    const byName = new Map();
    for (const p of results[x.name].parts ?? []) {
      const v = byName.get(p.name) ?? { kib: 0, own: 0, n: 0 };
      byName.set(p.name, { kib: v.kib + p.kib, own: v.own + p.own, n: v.n + 1 });
    }
    const list = [...byName]
      .sort((a, b) => b[1].kib - a[1].kib)
      .map(([n, v]) => `${n}${v.n > 1 ? ` ×${v.n}` : ""} ${fmtMiB(v.kib)} / ${fmtMiB(v.own)}`);
    console.log(`  ${x.name}: ${list.join(", ")}`);
  }
} finally {
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
}
