// "Importar CSV" of the largest files a person can choose, in headless Chromium with the stand-in host:
// exactly 32 MiB of Windows-1252 text (a bank's export saved by a spreadsheet on Windows, ~410,000 rows)
// and a file with one 10 MB field. The host's text_import answers the file's text (decoded, as the
// host does), put into the page before the measure starts. From the click on "Importar CSV" to the
// preview's summary on screen: how long it took, the longest the page was kept busy in one go (long
// tasks), the web process's memory at its highest (PSS of Chromium's renderer, sampled every 100 ms;
// "before" already holds the file's text) and the script heap at the end.
//   node bench/importar-grande.mjs          ONLY=campo node bench/importar-grande.mjs   (LT=1: every long task)
import { readFileSync } from "node:fs";
import { existsSync } from "node:fs";
import { loadavg } from "node:os";
import { BUNDLE, fmtMiB, fmtMs, launchChromium, pssOf, serveBundle, treePids } from "./lib.mjs";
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
console.log(`load average ${loadavg()[0].toFixed(1)}`);
