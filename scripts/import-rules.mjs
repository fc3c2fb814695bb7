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

// The host's rooms under host/src/, each a folder that owns one concept (its main header says what),
// and the rooms each may include (besides itself and outside libraries). The direction is one way:
// base under everything, the stored data under its backups, the bridge over the core, the shell on top.
// Two of them alone may reach past the C++ standard library and our own libraries: shell/ includes the
// toolkit, os/ the operating system.
export const HOST_MAY_USE = {
  base: [],
  os: ["base"],
  bundle: ["base"],
  profile: ["base", "os"],
  store: ["base", "os"],
  backup: ["base", "os", "store"],
  bridge: ["base", "os", "bundle", "profile", "store", "backup"],
  shell: ["base", "os", "bundle", "profile", "store", "backup", "bridge"],
};
export const HOST_ROOMS = Object.keys(HOST_MAY_USE);
// The files of host/src/ outside any room: the start-up and the entry point.
export const HOST_LOOSE = new Set(["host/src/app.cpp", "host/src/app.hpp", "host/src/main.cpp"]);

// The toolkit's headers: GTK and its GDK/GSK, WebKit and JavaScriptCore, GLib and GIO.
const TOOLKIT = /^\s*#\s*include\s*[<"]((?:gtk|gdk|gsk|webkit|jsc|glib|gio|gobject)[^>"]*)[>"]/gm;
// The operating system's own headers: POSIX and Linux (unistd.h, fcntl.h, sys/…, dirent.h, …), then Windows'.
const SYSTEM =
  /^\s*#\s*include\s*<((?:unistd|fcntl|dirent|signal|pwd|grp|utime|poll|termios|dlfcn|spawn|syslog|libgen|glob|fnmatch|sched|semaphore|pthread)\.h|(?:sys|linux|asm|netinet|arpa)\/[^>]*)>/gm;

// Windows' own: windows.h and what it gathers (winbase.h, fileapi.h, …), the shell's known folders and the
// C runtime's system parts (io.h, direct.h, process.h).
const WINDOWS =
  /^\s*#\s*include\s*<((?:windows|win[a-z0-9_]*|[a-z0-9_]+api|shlobj[a-z_]*|knownfolders|shellapi|objbase|io|direct|process|share)\.h)>/gim;

/** The room of a host file under host/src/ (null outside it; "loose" for the start-up files, "unknown" elsewhere). */
export function hostRoomOf(file) {
  if (!file.startsWith("host/src/")) return null;
  if (HOST_LOOSE.has(file)) return "loose";
  const parts = file.slice("host/src/".length).split("/");
  return parts.length > 1 && HOST_ROOMS.includes(parts[0]) ? parts[0] : "unknown";
}

// Our own headers, named from host/src/: "store/database.hpp", or the start-up's "app.hpp".
const OWN = /^\s*#\s*include\s*"([^"]+)"/gm;

/**
 * What a host source includes against the rooms: a room it may not use, the start-up, the toolkit
 * outside shell/, the system outside os/.
 */
export function includeViolations(file, source) {
  const room = hostRoomOf(file);
  if (room === null) return []; // tests and tools may use what they need
  const problems = [];
  if (room === "unknown") problems.push(`${file} is in no room of host/src (${HOST_ROOMS.join(", ")})`);
  if (room !== "loose" && room !== "unknown") {
    for (const m of source.matchAll(OWN)) {
      const target = m[1];
      if (HOST_LOOSE.has(`host/src/${target}`)) {
        problems.push(`${file} includes "${target}"; nothing includes the start-up`);
        continue;
      }
      const to = target.split("/")[0];
      if (!target.includes("/") || !Object.hasOwn(HOST_MAY_USE, to) || to === room) continue;
      if (HOST_MAY_USE[room].includes(to)) continue;
      const may = HOST_MAY_USE[room].length ? HOST_MAY_USE[room].join(", ") : "no other room";
      problems.push(`${file} (${room}) includes "${target}" (${to}); ${room} may use ${may}`);
    }
  }
  if (room !== "shell") {
    for (const m of source.matchAll(TOOLKIT)) problems.push(`${file} includes <${m[1]}>; only host/src/shell/ may`);
  }
  if (room !== "os") {
    for (const re of [SYSTEM, WINDOWS]) {
      for (const m of source.matchAll(re)) problems.push(`${file} includes <${m[1]}>; only host/src/os/ may`);
    }
  }
  return problems;
}
