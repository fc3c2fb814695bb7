// "Importar CSV" of the largest files a person can choose, in headless Chromium with the stand-in host:
// exactly 32 MiB of Windows-1252 text (a bank's export saved by a spreadsheet on Windows, ~410,000 rows)
// and a file with one 10 MB field. The host's text_import answers the file's text (decoded, as the
// host does), put into the page before the measure starts. From the click on "Importar CSV" to the
// preview's summary on screen: how long it took, the longest the page was kept busy in one go (long
// tasks), the web process's memory at its highest (PSS of Chromium's renderer, sampled every 100 ms;
// "before" already holds the file's text) and the script heap at the end.
// ENGINE=webview: the same in the real app (its web view, the host's own text_import reading the file
// through the open dialog, which the test build answers itself), under a virtual display: the longest busy
// stretch is then the longest gap of a 10 ms timer, and the memory the web process's PSS.
//   node bench/importar-grande.mjs          ONLY=campo node bench/importar-grande.mjs   (LT=1: every long task)
//   bench/prepare && ENGINE=webview xvfb-run -a -s "-screen 0 1280x800x24" node bench/importar-grande.mjs
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import {
  BENCH_BUILD,
  BUNDLE,
  ROOT,
  fmtMiB,
  fmtMs,
  launchChromium,
  pssOf,
  serveBundle,
  startSubject,
  treePids,
} from "./lib.mjs";
import { fakeHostScript } from "../tests/fake/fakeHostScript.mjs";

if (!existsSync(BUNDLE)) throw new Error("no build/bundle: run scripts/build first");
const MiB = 1024 * 1024;

/** Exactly `bytes` of CSV rows in Windows-1252 ("ñ", "á" and "€" are not UTF-8 there). */
function windows1252(bytes) {
  const cabecera = "fecha;descripción;monto;cuenta;categoría\r\n";
  const partes = [cabecera];
  let largo = cabecera.length;
  for (let i = 0; largo < bytes; i++) {
    const l = `${String(1 + (i % 28)).padStart(2, "0")}/11/2026;Compra ${i} en la panadería de la señora;-${1000 + (i % 97)},50;Pago Móvil;Comida\r\n`;
    partes.push(l);
    largo += l.length;
  }
  const texto = partes.join("").slice(0, bytes);
  // Every character here is in Latin-1, which Windows-1252 writes byte for byte; the host reads such
  // a file (not UTF-8) as Windows-1252 and hands the page its text.
  return { bytes: texto.length, texto };
}

function campoEnorme() {
  const texto =
    "fecha;descripción;monto\r\n15/11/2026;Pan;-2,50\r\n" +
    `16/11/2026;"${"Nota muy larga ".repeat(Math.ceil((10 * 1000 * 1000) / 15)).slice(0, 10 * 1000 * 1000)}";-3,00\r\n` +
    "17/11/2026;Café;-1,50\r\n";
  return { bytes: Buffer.byteLength(texto), texto };
}

const CASOS = [
  ["32 MiB of Windows-1252", "w1252", () => windows1252(32 * MiB)],
  ["one 10 MB field", "campo", () => campoEnorme()],
].filter(([, id]) => !process.env.ONLY || process.env.ONLY === id);

/** The renderers among this process's descendants (Chromium's web processes). */
function renderers() {
  return treePids(process.pid).filter((p) => {
    try {
      return readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--type=renderer");
    } catch {
      return false;
    }
  });
}

async function enChromium() {
  const server = await serveBundle();
  const browser = await launchChromium();
  try {
    for (const [nombre, , hacer] of CASOS) {
      const archivo = hacer();
      const ctx = await browser.newContext({ viewport: { width: 1100, height: 720 }, locale: "es-VE" });
      await ctx.addInitScript(fakeHostScript());
      await ctx.addInitScript(`window.__largas = 0;
        new PerformanceObserver((l) => { for (const e of l.getEntries()) { window.__largas = Math.max(window.__largas, e.duration); (window.__lt ??= []).push([Math.round(e.startTime - (window.__desde ?? 0)), Math.round(e.duration)]); } })
          .observe({ type: "longtask", buffered: true });
        document.addEventListener("click", (e) => { if (e.target.textContent === "Importar CSV") { window.__desde = performance.now(); window.__largas = 0; window.__lt = []; } }, true);`);
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.getByRole("button", { name: "Movimientos", exact: true }).click();
      await page.evaluate((t) => (window.__FAKE_HOST__.elegidoTexto = t), archivo.texto);
      await page.waitForTimeout(500);
      const antes = pssOf(renderers()).total;
      let pico = antes;
      const muestreo = setInterval(() => (pico = Math.max(pico, pssOf(renderers()).total)), 100);
      await page.getByRole("button", { name: "Importar CSV" }).click();
      const hasta = await page.waitForFunction(
        () => {
          const p = [...document.querySelectorAll("p")].find((e) => /\bfilas?: /.test(e.textContent ?? ""));
          return p ? performance.now() : false;
        },
        null,
        { polling: 100, timeout: 180000 },
      );
      const ms = (await hasta.jsonValue()) - (await page.evaluate(() => window.__desde));
      await page.waitForTimeout(300);
      clearInterval(muestreo);
      const { resumen, larga, heap, lt } = await page.evaluate(() => ({
        resumen: [...document.querySelectorAll("p")].find((e) => /\bfilas?: /.test(e.textContent ?? ""))?.textContent,
        larga: window.__largas,
        heap: performance.memory?.usedJSHeapSize ?? 0,
        lt: JSON.stringify(window.__lt),
      }));
      console.log(
        `${nombre} (${(archivo.bytes / MiB).toFixed(1)} MiB): preview in ${fmtMs(ms)}; longest busy stretch ` +
          `${fmtMs(larga)}; web process ${fmtMiB(antes)} before, ${fmtMiB(pico)} at most (target well under 1024 MiB); ` +
          `script heap ${(heap / MiB).toFixed(0)} MiB after; "${resumen}"`,
      );
      if (process.env.LT) console.log(lt);
      await ctx.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

/** In the real app: the file chosen through the host's dialog, read by its text_import. */
async function enWebView() {
  // The test build answers its open dialog with KIVO_TEST_FILE_CHOICE (the hooks answer only save
  // dialogs: an open chooser that was never shown gives no file).
  const APP = process.env.KIVO_AUTOMATION_APP ?? join(ROOT, "build", "cmake", "kivo-vorediva-automation");
  const painted = join(ROOT, "bench", "painted.js");
  for (const [nombre, , hacer] of CASOS) {
    const archivo = hacer();
    const scratch = mkdtempSync(join(tmpdir(), "kivo-importar-"));
    const csv = join(scratch, "banco.csv");
    // The host reads a file that is not UTF-8 as Windows-1252: Latin-1 bytes are that text.
    writeFileSync(csv, Buffer.from(archivo.texto, nombre.includes("1252") ? "latin1" : "utf8"));
    const guion = join(scratch, "importar.js");
    writeFileSync(guion, GUION_WEBVIEW);
    const s = startSubject(
      APP,
      [],
      {
        XDG_DATA_HOME: join(scratch, "data"),
        XDG_CACHE_HOME: join(scratch, "cache"),
        XDG_CONFIG_HOME: join(scratch, "config"),
        LD_PRELOAD: join(BENCH_BUILD, "hooks.so"),
        KIVO_TEST_FILE_CHOICE: csv,
        KIVO_BENCH_JS: [painted, guion].join(":"),
      },
      { timeoutMs: 180000 },
    );
    try {
      await s.waitLine(/^bench importar-desde/);
      const web = () =>
        treePids(s.child.pid).filter((p) => {
          try {
            return readFileSync(`/proc/${p}/comm`, "utf8").trim() === "WebKitWebProces";
          } catch {
            return false;
          }
        });
      const antes = pssOf(web()).total;
      let pico = antes;
      const muestreo = setInterval(() => (pico = Math.max(pico, pssOf(web()).total)), 100);
      const { line } = await s.waitLine(/^bench importar(-error)? /);
      clearInterval(muestreo);
      if (line.startsWith("bench importar-error ")) throw new Error(line);
      const r = JSON.parse(line.slice("bench importar ".length));
      console.log(
        `${nombre} (${(archivo.bytes / MiB).toFixed(1)} MiB), real web view: preview in ${fmtMs(r.ms)}; longest busy ` +
          `stretch ${fmtMs(r.hueco)}; web process ${fmtMiB(antes)} before, ${fmtMiB(pico)} at most (target well under ` +
          `1024 MiB); "${r.resumen}"`,
      );
    } finally {
      await s.stop();
      rmSync(scratch, { recursive: true, force: true });
    }
  }
}

// In the real web view, after the dashboard is painted: Movements, then "Importar CSV" (the host's
// dialog answered by the hooks); a 10 ms timer's longest gap until the preview's summary is drawn.
const GUION_WEBVIEW = `(function () {
  var report = window.__kivoBenchReport;
  function boton(texto) {
    return Array.prototype.find.call(document.querySelectorAll("button"), function (b) {
      return b.textContent.trim().replace(/^\\W+/u, "") === texto || b.textContent.trim() === texto;
    });
  }
  function cuando(cond, luego) {
    var t = setInterval(function () { var v = cond(); if (v) { clearInterval(t); luego(v); } }, 20);
  }
  var mo = new MutationObserver(function () {
    if (!boton("Movimientos")) return;
    mo.disconnect();
    setTimeout(function () {
      boton("Movimientos").click();
      cuando(function () { return boton("Importar CSV"); }, function (b) {
        setTimeout(function () {
          report("importar-desde");
          setTimeout(function () {
            var ultimo = performance.now(), hueco = 0;
            var latido = setInterval(function () { var t = performance.now(); hueco = Math.max(hueco, t - ultimo); ultimo = t; }, 10);
            var desde = performance.now();
            b.click();
            cuando(function () {
              return Array.prototype.find.call(document.querySelectorAll("p"), function (p) { return /\\bfilas?: /.test(p.textContent); });
            }, function (p) {
              var ms = performance.now() - desde;
              clearInterval(latido);
              report("importar " + JSON.stringify({ ms: ms, hueco: hueco, resumen: p.textContent }));
            });
          }, 500);
        }, 1000);
      });
    }, 1000);
  });
  document.addEventListener("DOMContentLoaded", function () { mo.observe(document.body, { childList: true, subtree: true }); });
})();`;

if (process.env.ENGINE === "webview") await enWebView();
else await enChromium();
console.log(`load average ${loadavg()[0].toFixed(1)}`);
