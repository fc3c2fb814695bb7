// Fails when a UI file imports against the rooms' direction, when a host file stands in no room of
// host/src/, includes a room its own may not use, or includes the toolkit (GTK, WebKit, GLib) outside
// host/src/shell/ or the operating system's headers (unistd.h, fcntl.h, sys/…) outside host/src/os/.
// Run by ctest as `imports`.
import { readFileSync, readdirSync } from "node:fs";
import { join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { importViolation, includeViolations, specifiers } from "./import-rules.mjs";

const root = fileURLToPath(new URL("..", import.meta.url));

function* walk(dir) {
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) yield* walk(p);
    else yield relative(root, p).split(sep).join("/");
  }
}

const problems = [];
for (const file of walk(join(root, "src", "app"))) {
  // Tests may reach into any room to set up what they check.
  if (!/\.(ts|tsx)$/.test(file) || /\.test\.tsx?$/.test(file)) continue;
  for (const importPath of specifiers(readFileSync(join(root, file), "utf8"))) {
    const why = importViolation(file, importPath);
    if (why) problems.push(why);
  }
}
for (const file of walk(join(root, "host"))) {
  if (!/\.(c|cc|cpp|h|hh|hpp|in)$/.test(file)) continue;
  problems.push(...includeViolations(file, readFileSync(join(root, file), "utf8")));
}

if (problems.length) {
  console.error(problems.join("\n"));
  process.exit(1);
}
console.log(
  "imports: every UI import follows the rooms' direction; every host file has its room and includes only the rooms it may use, only host/src/shell/ the toolkit and only host/src/os/ the system",
);
