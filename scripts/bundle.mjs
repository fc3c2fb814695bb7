// Assembles build/bundle/: the sixteen files the host serves, under their served paths.
import { build } from "esbuild";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const out = join(root, "build", "bundle");
const nm = join(root, "node_modules");

rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, "vendor"), { recursive: true });
mkdirSync(join(out, "fonts"), { recursive: true });

copyFileSync(join(root, "src", "index.html"), join(out, "index.html"));
// Asks for the stored data (./datos.json, answered by the desktop host) as soon as the page loads.
copyFileSync(join(root, "src", "datos.js"), join(out, "datos.js"));
copyFileSync(join(nm, "react", "umd", "react.production.min.js"), join(out, "vendor", "react.js"));
copyFileSync(join(nm, "react-dom", "umd", "react-dom.production.min.js"), join(out, "vendor", "react-dom.js"));
// The charts' library: not part of app.js, the reports screen adds it to the page when it opens.
copyFileSync(join(nm, "uplot", "dist", "uPlot.iife.min.js"), join(out, "vendor", "uplot.js"));
copyFileSync(join(nm, "uplot", "dist", "uPlot.min.css"), join(out, "vendor", "uplot.css"));
// The CSV parser: not part of app.js either, "Importar CSV" adds it to the page when a file is read.
copyFileSync(join(nm, "papaparse", "papaparse.min.js"), join(out, "vendor", "papaparse.js"));
for (const w of [400, 700, 800, 900]) {
  const f = `outfit-latin-${w}-normal.woff2`;
  copyFileSync(join(nm, "@fontsource", "outfit", "files", f), join(out, "fonts", f));
}
for (const w of [400, 500, 600, 700]) {
  const f = `dm-sans-latin-${w}-normal.woff2`;
  copyFileSync(join(nm, "@fontsource", "dm-sans", "files", f), join(out, "fonts", f));
}

// The signs that neither text face has ("＋", "✕", "✓"...), drawn by our own script. Debian's
// python3-fonttools lives in the system interpreter, whatever python3 comes first on the PATH.
const python = existsSync("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
execFileSync(python, [join(root, "scripts", "signos.py"), join(out, "fonts", "kivo-signos.woff2")], {
  stdio: "inherit",
});

// React and ReactDOM are the page's globals, loaded by the document before app.js.
const globals = {
  name: "page-globals",
  setup(b) {
    b.onResolve({ filter: /^react(-dom)?(\/client)?$/ }, (a) => ({ path: a.path, namespace: "page-global" }));
    b.onLoad({ filter: /.*/, namespace: "page-global" }, (a) => ({
      contents: `module.exports = ${a.path.startsWith("react-dom") ? "ReactDOM" : "React"};`,
      loader: "js",
    }));
  },
};

await build({
  entryPoints: [join(root, "src", "app", "main.tsx")],
  outfile: join(out, "app.js"),
  bundle: true,
  format: "iife",
  target: "es2020",
  minify: true,
  charset: "utf8",
  legalComments: "none",
  jsx: "transform",
  jsxFactory: "React.createElement",
  jsxFragment: "React.Fragment",
  plugins: [globals],
  logLevel: "warning",
});
