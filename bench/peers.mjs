// The app beside the floor and the finance programs a Linux household would install instead (HomeBank,
// GnuCash, KMyMoney, from Debian), each opening 20,000 transactions in its own file format, started in
// turn on one virtual display, ROUNDS times (default 5) interleaved. What is measured is what a person
// sees: the display's framebuffer (Xvfb -fbdir) is read every 10 ms; "first frame" is its first change
// after exec, "settled" the last change before 1.5 s without any; memory is the PSS of the process tree
// 3 s after settling. Run through bench/peers.
import { spawn } from "node:child_process";
import {
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readSync,
  rmSync,
  writeFileSync,
  fstatSync,
} from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { BENCH_BUILD, ROOT, fmtMiB, median, now, pssOf, seedDatabase, sleep, startSubject, treePids } from "./lib.mjs";
import { machine } from "./machine.mjs";
import { gnucash, homebank, kmymoney, transactions } from "./peerfiles.mjs";

const APP = process.env.KIVO_APP ?? join(ROOT, "build", "kivo-vorediva");
const ROUNDS = Number(process.env.ROUNDS ?? 5);
const N = Number(process.env.MOVS ?? 20000);
const QUIET_MS = 1500;
const MEMORY_AFTER_MS = 3000;
const scratch = mkdtempSync(join(tmpdir(), "kivo-peers-"));
const home = (name) => join(scratch, name);
const env = (name) => ({
  HOME: home(name),
  XDG_DATA_HOME: join(home(name), "data"),
  XDG_CACHE_HOME: join(home(name), "cache"),
  XDG_CONFIG_HOME: join(home(name), "config"),
});

// One virtual display for every subject, its framebuffer a file that is read as it is drawn.
const DISPLAY = `:${90 + (process.pid % 100)}`;
mkdirSync(join(scratch, "fb"));
const xvfb = spawn(
  "Xvfb",
  [DISPLAY, "-screen", "0", "1280x800x24", "-fbdir", join(scratch, "fb"), "-nolisten", "tcp"],
  {
    stdio: "ignore",
  },
);
const fbFile = join(scratch, "fb", "Xvfb_screen0");
for (let i = 0; i < 100 && !existsSync(fbFile); i++) await sleep(50);
const fb = openSync(fbFile, "r");
const size = fstatSync(fb).size;
const frames = [Buffer.alloc(size), Buffer.alloc(size)];
const readFrame = (into) => readSync(fb, into, 0, size, 0);

const files = { homebank: "casa.xhb", gnucash: "casa.gnucash", kmymoney: "casa.kmy" };
{
  const list = transactions(N);
  writeFileSync(join(scratch, files.homebank), homebank(list));
  writeFileSync(join(scratch, files.gnucash), gnucash(list));
  writeFileSync(join(scratch, files.kmymoney), kmymoney(list));
}

// Each subject's program; a peer opens a fresh copy of its file every run (GnuCash leaves a lock).
const peer = (name, program) => ({
  name,
  label: `${program} ${files[name]}`,
  start: () => {
    const dir = join(home(name), "run");
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    cpSync(join(scratch, files[name]), join(dir, files[name]));
    return startSubject(program, [join(dir, files[name])], { ...env(name), DISPLAY, QT_QPA_PLATFORM: "xcb" });
  },
});
const app = (name, label, extra = {}) => ({
  name,
  label,
  start: () => startSubject(APP, [], { ...env(name), DISPLAY, ...extra }),
});

const subjects = [
  app("app", "KIVO, example data"),
  { ...app("app-movs", `KIVO, ${N.toLocaleString("en")} movements`), prepare: () => seed("app-movs") },
  {
    ...app("app-quiet", `KIVO, ${N.toLocaleString("en")}, animations off`),
    prepare: () => {
      seed("app-quiet");
      // GTK's own setting, which the web view reports to the page as prefers-reduced-motion.
      mkdirSync(join(env("app-quiet").XDG_CONFIG_HOME, "gtk-4.0"), { recursive: true });
      writeFileSync(
        join(env("app-quiet").XDG_CONFIG_HOME, "gtk-4.0", "settings.ini"),
        "[Settings]\ngtk-enable-animations=0\n",
      );
    },
  },
  {
    name: "floor",
    label: "floor: GTK 4 + WebKitGTK, one line",
    start: () => startSubject(join(BENCH_BUILD, "floor"), [], { ...env("floor"), DISPLAY }),
  },
  peer("homebank", "homebank"),
  peer("gnucash", "gnucash"),
  peer("kmymoney", "kmymoney"),
];

function seed(name) {
  seedDatabase(env(name).XDG_DATA_HOME, N);
}

/** Starts a subject and watches the screen: first change, last change before QUIET_MS of none. */
async function once(subject) {
  // The screen as it is before the subject starts: the empty display.
  readFrame(frames[0]);
  let prev = 0;
  const s = subject.start();
  let first = null;
  let last = null;
  const limit = s.t0 + 60000;
  while (now() < limit) {
    const t = now();
    const cur = 1 - prev;
    readFrame(frames[cur]);
    if (!frames[cur].equals(frames[prev])) {
      first ??= t - s.t0;
      last = t - s.t0;
      prev = cur;
    }
    if (last !== null && t - s.t0 - last >= QUIET_MS) break;
    const wait = 10 - (now() - t);
    if (wait > 0) await sleep(wait);
  }
  await sleep(MEMORY_AFTER_MS - QUIET_MS);
  const { total, priv } = pssOf(treePids(s.child.pid));
  const load = loadavg()[0];
  await s.stop();
  // The display empty again before the next one.
  await sleep(300);
  return { first, settled: last, pss: total, priv, load };
}

const only = process.env.ONLY ? process.env.ONLY.split(",") : null;
const active = subjects.filter((x) => !only || only.includes(x.name));
const results = Object.fromEntries(active.map((x) => [x.name, []]));

try {
  console.log(machine());
  console.log(
    `\n${ROUNDS} rounds after one warm-up start each, interleaved; the screen read every 10 ms; memory ${MEMORY_AFTER_MS / 1000} s after settling`,
  );
  for (const x of active) {
    mkdirSync(home(x.name), { recursive: true });
    await once(x);
    x.prepare?.();
  }
  for (let r = 0; r < ROUNDS; r++) {
    for (const x of active) {
      const m = await once(x);
      results[x.name].push(m);
      if (process.env.VERBOSE) console.error(x.name, JSON.stringify(m));
    }
    process.stderr.write(".");
  }
  process.stderr.write("\n\n");

  const med = (name, k) => median(results[name].map((m) => m[k]).filter((v) => v != null));
  const cell = (c, i) => (i ? String(c).padStart(20) : String(c).padEnd(24));
  const row = (cells) => console.log(cells.map(cell).join(""));
  row(["", ...active.map((x) => x.name)]);
  row(["first frame", ...active.map((x) => `${Math.round(med(x.name, "first"))} ms`)]);
  row(["settled", ...active.map((x) => `${Math.round(med(x.name, "settled"))} ms`)]);
  row([
    "  range of settled",
    ...active.map((x) => {
      const xs = results[x.name].map((m) => m.settled).filter((v) => v != null);
      return `${Math.round(Math.min(...xs))}–${Math.round(Math.max(...xs))}`;
    }),
  ]);
  row([
    "total PSS · private",
    ...active.map((x) => `${fmtMiB(med(x.name, "pss")).replace(" MiB", "")} · ${fmtMiB(med(x.name, "priv"))}`),
  ]);
  row(["load average (1 min)", ...active.map((x) => med(x.name, "load").toFixed(1))]);
  console.log(`\n${active.map((x) => `${x.name}: ${x.label}`).join("\n")}\n`);

  const ratio = (a, b, k, what) => {
    if (!results[a]?.length || !results[b]?.length) return;
    console.log(`${what.padEnd(58)} ${(med(a, k) / med(b, k)).toFixed(2)}×`);
  };
  ratio("app", "floor", "first", "start-up (first frame), example data / floor");
  ratio("app-movs", "floor", "first", `start-up (first frame), ${N} movements / floor`);
  ratio("app", "floor", "pss", "memory, example data / floor");
  ratio("app-movs", "floor", "pss", `memory, ${N} movements / floor`);
  for (const p of ["homebank", "gnucash", "kmymoney"]) {
    ratio("app-movs", p, "settled", `settled, ${N} movements / ${p}`);
  }
  ratio("app-movs", "gnucash", "pss", `memory, ${N} movements / gnucash`);
} finally {
  xvfb.kill();
  rmSync(scratch, { recursive: true, force: true });
}
