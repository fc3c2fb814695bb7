// "Importar CSV" at size, in headless Chromium: a file of ROWS rows (default 10,000, es-VE numbers,
// a tenth of them repeating a stored movement) chosen on Movements with STORED movements already
// kept (default 20,000); from the file input's change to the preview's summary on screen: the file
// read, the parser loaded (first run) and run, every row read and checked, the first rows drawn.
//   node bench/importar.mjs          ROWS=50000 STORED=200000 REPEAT=3 node bench/importar.mjs
import { BUNDLE, launchChromium, median, fmtMs, serveBundle } from "./lib.mjs";
import { existsSync } from "node:fs";
import { loadavg } from "node:os";

const ROWS = Number(process.env.ROWS ?? 10000);
const STORED = Number(process.env.STORED ?? 20000);
const REPEAT = Number(process.env.REPEAT ?? 5);
if (!existsSync(BUNDLE)) throw new Error("no build/bundle: run scripts/build first");

// Days before today: the page runs on the real clock (a test clock would slow every Date it makes).
const HOY = new Date();
const dia = (i) => new Date(HOY.getFullYear(), HOY.getMonth(), HOY.getDate() - 1 - (i % 1500), 12);
const ddmmyyyy = (d) =>
  `${String(d.getDate()).padStart(2, "0")}/${String(d.getMonth() + 1).padStart(2, "0")}/${d.getFullYear()}`;
const CUENTAS = ["efectivo", "zelle", "pm"];
const NOMBRES = { efectivo: "Efectivo $", zelle: "Zelle", pm: "Pago Móvil" };

const movs = Array.from({ length: STORED }, (_, i) => {
  const cuenta = CUENTAS[i % 3];
  return {
    id: i + 1,
    tipo: "gasto",
    cat: "comida",
    desc: `Compra ${i}`,
    monto: 1000 + (i % 97) + 0.5,
    cur: cuenta === "pm" ? "BS" : "USD",
    cuenta,
    fecha: "",
    ts: dia(i).getTime(),
  };
});
const lineas = ["fecha;descripción;monto;cuenta;categoría"];
for (let i = 0; i < ROWS; i++) {
  // Every tenth row is a stored movement again.
  const j = i % 10 === 0 ? i : STORED + i;
  const cuenta = CUENTAS[j % 3];
  lineas.push(
    `${ddmmyyyy(dia(j))};Compra ${j};${(1000 + (j % 97)).toLocaleString("es-VE")},50;${NOMBRES[cuenta]};Comida`,
  );
}
const archivo = Buffer.from("\uFEFF" + lineas.join("\r\n") + "\r\n");

const server = await serveBundle();
const browser = await launchChromium();
const tiempos = [];
try {
  for (let r = 0; r < REPEAT; r++) {
    const ctx = await browser.newContext({ viewport: { width: 1100, height: 720 }, locale: "es-VE" });
    await ctx.addInitScript(`localStorage.setItem("kivoFin_movs", ${JSON.stringify(JSON.stringify(movs))});
      document.addEventListener("change", (e) => { if (e.target.type === "file") window.__desde = performance.now(); }, true);`);
    const page = await ctx.newPage();
    await page.goto(server.url);
    await page.getByRole("button", { name: "Movimientos", exact: true }).click();
    const eleccion = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Importar CSV" }).click();
    await (await eleccion).setFiles({ name: "banco.csv", mimeType: "text/csv", buffer: archivo });
    const hasta = await page.waitForFunction(
      () => {
        const p = [...document.querySelectorAll("p")].find((e) => /filas: /.test(e.textContent ?? ""));
        return p ? performance.now() : false;
      },
      null,
      { polling: "raf", timeout: 60000 },
    );
    const ms = (await hasta.jsonValue()) - (await page.evaluate(() => window.__desde));
    const resumen = await page.evaluate(
      () => [...document.querySelectorAll("p")].find((e) => /filas: /.test(e.textContent ?? ""))?.textContent,
    );
    if (r === 0) console.log(resumen);
    tiempos.push(ms);
    await ctx.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(
  `import preview, ${ROWS.toLocaleString("en")} rows over ${STORED.toLocaleString("en")} stored (Chromium): ` +
    `median ${fmtMs(median(tiempos))} of ${REPEAT} (${tiempos.map((t) => fmtMs(t)).join(", ")}), target ≤ 1 s; ` +
    `load average ${loadavg()[0].toFixed(1)}`,
);
