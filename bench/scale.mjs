// The UI at scale (N movements in the store, 20,000 by default): the scenario of bench/scale.js run
// in Chromium (playwright-core, the tests' stand-in host, keeping backup files in memory) and in the
// real web view (the shipped executable with bench/hooks.so preloaded, real backups on a temporary
// disk folder). Run through bench/run-scale.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { BENCH_BUILD, ROOT, launchChromium, median, serveBundle, startSubject } from "./lib.mjs";
import { machine } from "./machine.mjs";
import { fakeHostScript } from "../tests/fake/fakeHostScript.mjs";

const N = Number(process.env.N ?? 20000);
// Scheduled movements beside them (their due list is part of the dashboard), and a tenth of the
// movements recorded from one of them.
const P = Number(process.env.PROGRAMADOS ?? 200);
const REPEAT = Number(process.env.REPEAT ?? 5);
const LIMIT_MS = Number(process.env.LIMIT_S ?? 1800) * 1000;
const APP = process.env.KIVO_APP ?? join(ROOT, "build", "kivo-vorediva");
const only = process.env.ONLY ? process.env.ONLY.split(",") : ["chromium", "webview"];
const painted = join(ROOT, "bench", "painted.js");
const scale = join(ROOT, "bench", "scale.js");
// EXTRA_JS: more scripts for the page (colon-separated), e.g. a style to try before changing the UI.
const extra = (process.env.EXTRA_JS ?? "").split(":").filter(Boolean);
const STEPS = process.env.STEPS ?? "home,movs,search,mes,tasas,informes,informesMes,sobres,pronostico,csv,save,backup";
const params = `window.__kivoScaleN = ${N}; window.__kivoScaleRepeat = ${REPEAT}; window.__kivoScaleSteps = ${JSON.stringify(STEPS)}; window.__kivoScaleProgramados = ${P};`;

// The tests' stand-in host with only the backup commands, its files in memory; every backup_write
// is timed as the host would receive it.
const standInHost = [
  fakeHostScript({ soloBackups: true }),
  `window.__kivoBackupWrites = [];
  window.__FAKE_HOST__.alLlamar = (command, args) => {
    if (command === "backup_write")
      window.__kivoBackupWrites.push({ at: performance.now(), chars: String(args.contents).length });
  };`,
];

async function inChromium() {
  const server = await serveBundle();
  const browser = await launchChromium();
  try {
    const ctx = await browser.newContext({
      viewport: { width: 1100, height: 720 },
      locale: "es-VE",
      reducedMotion: "reduce",
    });
    let resolve;
    let reject;
    const done = new Promise((ok, fail) => ((resolve = ok), (reject = fail)));
    await ctx.exposeFunction("__kivoBenchSink", (text) => {
      if (text.startsWith("scale-step ")) process.stderr.write(`chromium ${text.slice(11)}\n`);
      else if (text.startsWith("scale ")) resolve(JSON.parse(text.slice(6)));
      else if (text.startsWith("scale-error ")) reject(new Error(text));
    });
    const scripts = [params, ...standInHost, ...[painted, scale, ...extra].map((f) => readFileSync(f, "utf8"))];
    for (const s of scripts) await ctx.addInitScript(s);
    const page = await ctx.newPage();
    page.on("pageerror", (e) => process.stderr.write(`chromium page error: ${e.message}\n`));
    await page.goto(server.url);
    return await withTimeout(done, LIMIT_MS, "chromium scenario");
  } finally {
    await browser.close();
    await server.close();
  }
}

async function inWebView() {
  const scratch = mkdtempSync(join(tmpdir(), "kivo-scale-"));
  const paramsFile = join(scratch, "params.js");
  writeFileSync(paramsFile, params);
  const s = startSubject(
    APP,
    [],
    {
      XDG_DATA_HOME: join(scratch, "data"),
      XDG_CACHE_HOME: join(scratch, "cache"),
      XDG_CONFIG_HOME: join(scratch, "config"),
      LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
      // The save dialog of "Exportar CSV" answered at once with this file (bench/hooks.c).
      KIVO_BENCH_FILE_CHOICE: join(scratch, "export.csv"),
      KIVO_BENCH_JS: [paramsFile, painted, scale, ...extra].join(":"),
    },
    { timeoutMs: LIMIT_MS },
  );
  s.child.stdout.on("data", (d) => {
    for (const l of String(d).split("\n"))
      if (l.startsWith("bench scale-step ")) process.stderr.write(`webview ${l.slice(17)}\n`);
  });
  try {
    const { line } = await s.waitLine(/^bench scale(-error)? /);
    if (line.startsWith("bench scale-error ")) throw new Error(line);
    const result = JSON.parse(line.slice("bench scale ".length));
    if (result.csv?.length) {
      // The export must land where the bench chose, not in the folder the dialog would start in.
      const csv = join(scratch, "export.csv");
      process.stderr.write(
        existsSync(csv)
          ? `webview CSV export written where asked: ${statSync(csv).size.toLocaleString("en")} bytes\n`
          : `!! webview CSV export not found at ${csv}\n`,
      );
    }
    return result;
  } finally {
    await s.stop();
    rmSync(scratch, { recursive: true, force: true });
  }
}

function withTimeout(p, ms, what) {
  let timer;
  const late = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: no result in ${ms} ms`)), ms);
  });
  // Cleared once answered: a pending timer would keep node running for the whole limit.
  return Promise.race([p, late]).finally(() => clearTimeout(timer));
}

const results = {};
console.log(machine());
console.log(
  `\n${N} movements and ${P} schedules in the store; each figure the median of ${REPEAT} (min–max), click → painted`,
);
for (const e of only) {
  try {
    const loads = [loadavg()[0]];
    const sampler = setInterval(() => loads.push(loadavg()[0]), 5000);
    try {
      results[e] = e === "chromium" ? await inChromium() : await inWebView();
    } finally {
      clearInterval(sampler);
    }
    results[e].load = [Math.min(...loads, loadavg()[0]), Math.max(...loads, loadavg()[0])];
    table({ [e]: results[e] });
  } catch (err) {
    console.log(`\n${e}: ${err.message.split("\n")[0]}`);
    process.stderr.write(err.message.split("\n").slice(1).join("\n").slice(-4000) + "\n");
  }
}
if (Object.keys(results).length > 1) table(results);

function table(results) {
  const engines = Object.keys(results);
  const ms = (x) => (x == null || Number.isNaN(x) ? "—" : `${x.toFixed(1)} ms`);
  // A step whose store write was refused has no figure (NaN, null once through JSON).
  const spread = (all) => {
    const xs = (all ?? []).filter((x) => typeof x === "number" && !Number.isNaN(x));
    if (!xs.length) return all?.length ? "— (no store write)" : "—";
    return `${ms(median(xs))} (${ms(Math.min(...xs))}–${ms(Math.max(...xs))})`;
  };
  const rows = [
    ["drawing the dashboard", "≤ 50 ms", (r) => r.home],
    ["opening the Movements screen", "≤ 300 ms", (r) => r.movs],
    ["opening an account's register", "≤ 150 ms", (r) => r.registro],
    ["search: keystroke → results", "≤ 50 ms", (r) => r.search],
    ["  first keystroke, 0.5 s after focus", "", (r) => r.searchFirst],
    ["a month switch (dashboard)", "≤ 50 ms", (r) => r.mes],
    ["opening the rate history", "≤ 100 ms", (r) => r.tasas],
    ["saving one movement", "≤ 100 ms", (r) => r.save],
    ["  of which: row in the DOM", "", (r) => r.saveRow],
    ["  of which: store written", "", (r) => r.saveStore],
    ["  of which: commit sent to the host", "", (r) => r.saveSent],
    ["opening Informes, charts drawn", "≤ 200 ms", (r) => r.informes],
    ["a month switch (Informes)", "≤ 100 ms", (r) => r.informesMes],
    ["opening Sobres, with rollover", "≤ 50 ms", (r) => r.sobres],
    ["a month switch (Sobres)", "≤ 50 ms", (r) => r.sobresMes],
    ["opening ¿Me alcanza?, chart drawn", "≤ 100 ms", (r) => r.pronostico],
    ["  its horizon switched to 90 days", "≤ 100 ms", (r) => r.pronosticoDias],
    ["CSV export of every movement", "≤ 2 s", (r) => r.csv],
    ["  of which: file handed to host", "", (r) => r.csvSent],
    ["  host's answer to text_export (or its close)", "", (r) => r.csvHost],
    ["backup of the whole store", "≤ 200 ms", (r) => r.backup],
    ["  of which: file handed to host", "", (r) => r.backupHost],
    ["  host's answer to backup_write", "", (r) => r.backupWrite],
  ];
  const engineName = { chromium: "Chromium (headless)", webview: "real web view" };

  console.log("");
  const pad = (s, n) => String(s).padEnd(n);
  console.log(pad("", 34) + pad("target", 10) + engines.map((e) => pad(engineName[e], 34)).join(""));
  for (const [label, target, get] of rows) {
    console.log(pad(label, 34) + pad(target, 10) + engines.map((e) => pad(spread(get(results[e])), 34)).join(""));
  }
  console.log("");
  for (const e of engines) {
    const r = results[e];
    console.log(
      `${engineName[e]}: store ${(r.storeChars / 1e6).toFixed(2)} M chars of movements, first paint after load ${ms(r.startPaintedMs)}, ` +
        (r.movsComplete === undefined ? "" : `every movement listed: ${r.movsComplete ? "yes" : "NO"}`) +
        (r.searchFound ? `, "panaderia" finds ${r.searchFound}` : "") +
        (r.registroN ? `, Zelle's register holds ${r.registroN} movements` : "") +
        (r.sobresOrigen == null ? "" : `, envelopes say what they carried: ${r.sobresOrigen ? "yes" : "NO"}`) +
        (r.backupBytes ? `, backup file ${(r.backupBytes / 1e6).toFixed(2)} M chars` : "") +
        (r.csvChars ? `, CSV handed to the host ${(r.csvChars / 1e6).toFixed(2)} M chars` : "") +
        (r.csvProgress == null ? "" : `, progress shown during the export: ${r.csvProgress ? "yes" : "NO"}`) +
        (r.load ? `; machine load (1 min) ${r.load[0].toFixed(1)}–${r.load[1].toFixed(1)} during it` : ""),
    );
    if (r.refused?.length) console.log(`  !! the store refused ${r.refused.length} writes, e.g. ${r.refused[0]}`);
    for (const a of new Set(r.alerts ?? [])) console.log(`  !! alert: ${a}`);
  }
}
