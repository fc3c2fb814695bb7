// One paragraph naming the machine and the versions that the figures come from.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { cpus, totalmem, release } from "node:os";

function tryRun(cmd, args) {
  try {
    return execFileSync(cmd, args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
  } catch {
    return "?";
  }
}

export function machine() {
  const debian = (() => {
    try {
      return readFileSync("/etc/debian_version", "utf8").trim();
    } catch {
      return "?";
    }
  })();
  const pkg = (p) => tryRun("dpkg-query", ["-W", "-f=${Version}", p]);
  return [
    `machine: ${cpus()[0]?.model ?? "?"} × ${cpus().length}, ${(totalmem() / 2 ** 30).toFixed(1)} GiB RAM, Linux ${release()}, Debian ${debian}`,
    `versions: WebKitGTK ${pkg("libwebkitgtk-6.0-4")}, GTK ${pkg("libgtk-4-1")}, Chromium ${pkg("chromium")}, Xvfb ${pkg("xvfb")}`,
  ].join("\n");
}
