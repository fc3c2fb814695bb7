// The .deb as a user gets it: built by CPack, installed with dpkg on this machine, its binary started
// from /usr/bin under a virtual display. Removed again with dpkg -r at the end. Runs only as root, and
// leaves alone a machine where the package is already installed.
import { execFile, execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { hogarNuevo } from "../comun/hogar";
import { identity } from "../identity";

const root = fileURLToPath(new URL("../../..", import.meta.url));
const BUILD = process.env.KIVO_BUILD_DIR ?? join(root, "build/cmake");
const SHOTS = join(root, "build/package-shots");
const PKG = identity.pkg;
const ID = identity.id;
const BIN = `/usr/bin/${identity.exe}`;
const SIZES = [16, 32, 48, 64, 128, 256];
// lintian tags of severity error or warning this package may carry (none today).
const ACCEPTED_LINTIAN = new Set<string>([]);

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const run = (cmd: string, args: string[], opts: { cwd?: string } = {}) =>
  execFileSync(cmd, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], ...opts });
const has = (tool: string) => {
  try {
    run("sh", ["-c", `command -v ${tool}`]);
    return true;
  } catch {
    return false;
  }
};
const installed = () => {
  try {
    return run("dpkg-query", ["-W", "-f=${Status}", PKG]).includes("install ok installed");
  } catch {
    return false;
  }
};

const whyNot =
  process.getuid?.() !== 0
    ? "not root"
    : !has("dpkg") || !has("cpack")
      ? "no dpkg or cpack"
      : installed()
        ? `${PKG} is already installed here`
        : !process.env.DISPLAY
          ? "no display (ctest runs this under xvfb-run)"
          : "";
if (whyNot) console.warn(`package test skipped: ${whyNot}`);

describe.skipIf(whyNot !== "")(".deb installed on this machine", () => {
  let work = "";
  let deb = "";
  let weInstalled = false;

  beforeAll(async () => {
    work = mkdtempSync(join(tmpdir(), "kivo-deb-"));
    run("cpack", ["-G", "DEB", "-B", join(work, "out")], { cwd: BUILD });
    const found = readdirSync(join(work, "out")).filter((f) => f.endsWith(".deb"));
    expect(found).toHaveLength(1);
    deb = join(work, "out", found[0]);
    weInstalled = true;
    await dpkg(["-i", deb]);
  });

  afterAll(async () => {
    if (weInstalled && installed()) await dpkg(["-r", PKG]);
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("passes lintian --pedantic with no error or warning", async () => {
    expect(has("lintian"), "lintian is missing: run scripts/deps").toBe(true);
    // Exit status aside (--fail-on none): the tags decide, and information-level ones are only listed.
    // Run without blocking: lintian takes a while, and the test worker must keep answering vitest.
    const lintian = ["--pedantic", "--fail-on", "none", "--tag-display-limit", "0", deb];
    const { stdout: report } = await promisify(execFile)("lintian", lintian, { encoding: "utf8" });
    const tags = [...report.matchAll(/^([EWIPXO]): \S+: (\S+)(.*)$/gm)].map(([, level, tag, rest]) => ({
      level,
      tag,
      rest,
    }));
    const failing = tags.filter((t) => (t.level === "E" || t.level === "W") && !ACCEPTED_LINTIAN.has(t.tag));
    expect(
      failing.map((t) => `${t.level}: ${t.tag}${t.rest}`),
      report,
    ).toEqual([]);
  });

  it("ships a binary hardened as Debian builds them: PIE, full RELRO, stack protector, fortified calls", () => {
    expect(run("readelf", ["-h", BIN])).toMatch(/Type:\s+DYN/);
    expect(run("readelf", ["-lW", BIN])).toContain("GNU_RELRO");
    expect(run("readelf", ["-dW", BIN])).toMatch(/\(FLAGS(_1)?\)\s+Flags:.*\bNOW\b/);
    const symbols = run("readelf", ["--dyn-syms", "-W", BIN]);
    expect(symbols).toContain("__stack_chk_fail");
    expect(symbols).toMatch(/\b__\w+_chk\b/);
  });

  it("names itself and recommends the emoji font", () => {
    const field = (f: string) => run("dpkg-deb", ["-f", deb, f]).trim();
    expect(field("Package")).toBe(PKG);
    expect(field("Version")).toBe(identity.version);
    expect(field("Description").split("\n")[0]).toBe(identity.description);
    expect(field("Recommends")).toContain("fonts-noto-color-emoji");
  });

  it("depends on the package of every library the binary links against", () => {
    const depends = new Set(
      run("dpkg-deb", ["-f", deb, "Depends"])
        .split(",")
        .map((d) => d.trim().split(/[\s(]/)[0]),
    );
    const needed = [...run("objdump", ["-p", BIN]).matchAll(/^\s*NEEDED\s+(\S+)$/gm)].map((m) => m[1]);
    expect(needed).toEqual(expect.arrayContaining(["libgtk-4.so.1", "libwebkitgtk-6.0.so.4"]));
    const where = new Map(
      [...run("ldd", [BIN]).matchAll(/^\s*(\S+) => (\S+) \(/gm)].map((m) => [m[1], m[2]] as [string, string]),
    );
    const owners = needed.map((lib) => {
      const path = where.get(lib);
      if (!path) return { lib, owner: "(not found)" };
      // Debian 12 is merged-/usr: dpkg may know the file under /lib or /usr/lib, by link or target.
      const candidates = [path, realpathSync(path)].flatMap((p) => [
        p,
        p.startsWith("/usr/") ? p.slice(4) : `/usr${p}`,
      ]);
      for (const c of candidates) {
        try {
          return { lib, owner: run("dpkg", ["-S", c]).split(":")[0] };
        } catch {
          // not under this name
        }
      }
      return { lib, owner: "(no package)" };
    });
    expect(owners.filter((o) => !depends.has(o.owner))).toEqual([]);
  });

  it("installs the icon in every size, the desktop entry and the metainfo", () => {
    for (const size of SIZES) {
      const png = readFileSync(`/usr/share/icons/hicolor/${size}x${size}/apps/${ID}.png`);
      // PNG signature, then the IHDR chunk: width and height as 32-bit big-endian, 8-bit RGBA.
      expect(png.subarray(1, 4).toString("latin1")).toBe("PNG");
      expect([png.readUInt32BE(16), png.readUInt32BE(20), png[24], png[25]]).toEqual([size, size, 8, 6]);
    }
    expect(readFileSync(`/usr/share/icons/hicolor/scalable/apps/${ID}.svg`, "utf8")).toContain("<path");

    const desktop = `/usr/share/applications/${ID}.desktop`;
    const entry = Object.fromEntries(
      readFileSync(desktop, "utf8")
        .split("\n")
        .filter((l) => l.includes("="))
        .map((l) => [l.slice(0, l.indexOf("=")), l.slice(l.indexOf("=") + 1)]),
    );
    expect(entry).toMatchObject({
      Type: "Application",
      Name: identity.product,
      Comment: identity.description,
      Exec: identity.exe,
      Icon: ID,
      Categories: "Office;Finance;",
      StartupWMClass: ID,
    });
    const metainfo = readFileSync(`/usr/share/metainfo/${ID}.metainfo.xml`, "utf8");
    expect(metainfo).toContain(`<id>${ID}</id>`);
    expect(metainfo).toContain(`<release version="${identity.version}"`);
    expect(metainfo).toContain(`<launchable type="desktop-id">${ID}.desktop</launchable>`);

    if (has("desktop-file-validate")) run("desktop-file-validate", [desktop]);
    if (has("appstreamcli")) run("appstreamcli", ["validate", "--no-net", `/usr/share/metainfo/${ID}.metainfo.xml`]);
  });

  it("starts from /usr/bin: its window with the desktop entry's class and the installed icon, then a first backup", async () => {
    const hogar = hogarNuevo("home-", work);
    const env = {
      ...hogar.env,
      GSK_RENDERER: "cairo",
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
      GTK_A11Y: "none",
    };
    const child: ChildProcess = spawn(identity.exe, [], { env, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr!.on("data", (d) => (stderr += d));
    try {
      const window = await poll(30_000, child, () => {
        const line = run("xwininfo", ["-root", "-tree"])
          .split("\n")
          .find((l) => l.includes('"KIVO Vorediva"') && /\b1100x720\b/.test(l));
        return line?.trim().split(/\s+/)[0];
      });
      const props = run("xprop", ["-id", window, "WM_CLASS", "_NET_WM_ICON"]);
      expect(props).toContain(`WM_CLASS(STRING) = "${ID}", "${ID}"`);
      // GTK puts the icon on the window only when the icon theme has the name the app asks for.
      expect(props).toMatch(/_NET_WM_ICON\(CARDINAL\) =\s+Icon \(16 x 16\)/);

      // The page ran with the bridge: four seconds after the first drawing a backup file lands.
      const backups = hogar.copias;
      const first = await poll(30_000, child, () =>
        existsSync(backups) ? readdirSync(backups).find((f) => /^kivo-finanzas-\d{8}-\d{6}\.json$/.test(f)) : undefined,
      );
      expect(JSON.parse(readFileSync(join(backups, first), "utf8")).app).toBeTruthy();

      mkdirSync(SHOTS, { recursive: true });
      const shot = join(SHOTS, "installed.png");
      run("import", ["-window", "root", shot]);
      const colours = Number(run("convert", [shot, "-format", "%k", "info:"]).trim());
      expect(colours).toBeGreaterThan(50);
    } catch (e) {
      throw new Error(`${(e as Error).message}\n--- app stderr ---\n${stderr.slice(-3000)}`);
    } finally {
      child.kill("SIGTERM");
      await Promise.race([new Promise((r) => child.once("exit", r)), sleep(10_000)]);
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    }
  });
});

/** dpkg, waiting while another install on this machine holds dpkg's lock (up to four minutes). */
async function dpkg(args: string[]): Promise<void> {
  const env = { ...process.env, DEBIAN_FRONTEND: "noninteractive" };
  for (let waited = 0; ; waited += 2_000) {
    try {
      await promisify(execFile)("dpkg", args, { env });
      return;
    } catch (e) {
      const stderr = String((e as { stderr?: string }).stderr ?? "");
      if (!/lock/i.test(stderr) || waited >= 240_000) throw e;
      await sleep(2_000);
    }
  }
}

async function poll<T>(ms: number, child: ChildProcess, probe: () => T | undefined): Promise<T> {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`${identity.exe} ended with status ${child.exitCode}`);
    const v = probe();
    if (v !== undefined) return v;
    await sleep(250);
  }
  throw new Error(`nothing after ${ms} ms`);
}
