// Which file may import or include what. Pure functions over paths and source text; the walk over the
// tree is in check-imports.mjs, the table of cases in check-imports.test.mjs.
import { posix } from "node:path";

// The UI's rooms under src/app/ and the rooms each may import from (besides npm packages and itself).
// state/ composes the screens and the frame, so it may reach them; nothing reaches back up into it.
export const ROOMS = {
  core: [],
  platform: ["core"],
  state: ["core", "platform", "ui", "screens"],
  ui: ["core"],
  screens: ["core", "ui"],
};

// Known imports against the rule, kept until they are mended; each is named so none slips in unseen.
export const KNOWN = new Set([
  // The backup panel calls the host itself instead of receiving its backup actions from App.
  "src/app/screens/ajustes/RespaldoDisco.tsx -> src/app/platform/backup",
  "src/app/screens/ajustes/RespaldoDisco.tsx -> src/app/platform/backupCopies",
]);

/** The room of a path under src/app/ ("main" for the entry file, "unknown" elsewhere), or null outside it. */
export function roomOf(file) {
  if (!file.startsWith("src/app/")) return null;
  if (file === "src/app/main.tsx") return "main";
  const parts = file.slice("src/app/".length).split("/");
  return parts.length > 1 && Object.hasOwn(ROOMS, parts[0]) ? parts[0] : "unknown";
}

/** Every module specifier a TypeScript source names: static, re-exports, side-effect and dynamic imports. */
export function specifiers(source) {
  const text = source.replace(/\/\*[\s\S]*?\*\//g, "").replace(/^\s*\/\/.*$/gm, "");
  const found = [];
  const patterns = [
    /\b(?:import|export)\s[^;"'`]*?\bfrom\s*["']([^"']+)["']/g,
    /\bimport\s*["']([^"']+)["']/g,
    /\bimport\s*\(\s*["']([^"']+)["']\s*\)/g,
    /\brequire\s*\(\s*["']([^"']+)["']\s*\)/g,
  ];
  for (const re of patterns) for (const m of text.matchAll(re)) found.push(m[1]);
  return found;
}

/** Why `file` may not import `importPath`, or null when it may. */
export function importViolation(file, importPath) {
  const from = roomOf(file);
  if (from === null || from === "main") return null;
  if (from === "unknown") return `${file} is in no room (core, platform, state, ui, screens)`;
  if (!importPath.startsWith(".")) return null; // an npm package
  const target = posix.normalize(posix.join(posix.dirname(file), importPath));
  if (KNOWN.has(`${file} -> ${target}`)) return null;
  const to = roomOf(target);
  if (to === null || to === "main" || to === "unknown") return `${file} imports ${importPath}, outside the UI's rooms`;
  if (to === from || ROOMS[from].includes(to)) return null;
  const may = ROOMS[from].length ? ROOMS[from].join(", ") : "nothing of ours";
  return `${file} (${from}) imports ${importPath} (${to}); ${from} may import ${may}`;
}

// The toolkit's headers: GTK and its GDK/GSK, WebKit and JavaScriptCore, GLib and GIO.
const TOOLKIT = /^\s*#\s*include\s*[<"]((?:gtk|gdk|gsk|webkit|jsc|glib|gio|gobject)[^>"]*)[>"]/gm;

/** Toolkit headers included by a host source outside host/src/shell/ (none allowed there). */
export function includeViolations(file, source) {
  if (file.startsWith("host/src/shell/")) return [];
  return [...source.matchAll(TOOLKIT)].map((m) => `${file} includes <${m[1]}>; only host/src/shell/ may`);
}
