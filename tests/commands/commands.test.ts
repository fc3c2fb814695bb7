// The page's command table (comandos.ts) and the host's (host/src/bridge/commands.cpp, printed by
// kivo-command-table) name the same commands, with the same arguments and results: a command added,
// renamed or changed on one side only fails here.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { COMANDOS, RESULTADOS, type Comando } from "../../src/app/platform/comandos";

interface HostArg {
  name: string;
  type: string;
  optional: boolean;
}
interface HostRow {
  name: string;
  args: HostArg[];
  result: string;
  thread: "main" | "worker" | "reader";
  dialog: "none" | "save" | "open" | "print";
}

const printer =
  process.env.KIVO_COMMAND_TABLE ?? fileURLToPath(new URL("../../build/cmake/kivo-command-table", import.meta.url));

function hostTable(): HostRow[] {
  if (!existsSync(printer)) throw new Error(`${printer} is missing: build the host first (scripts/build)`);
  return JSON.parse(execFileSync(printer, { encoding: "utf8" })) as HostRow[];
}

/** The page's row in the host's shape: arguments in order, with their kinds. */
function pageRow(name: Comando) {
  const args = Object.entries(COMANDOS[name]).map(([n, a]) => ({ name: n, type: a.tipo, optional: !!a.opcional }));
  return { name, args, result: RESULTADOS[name] };
}

describe("the command tables of the page and the host", () => {
  const host = hostTable();

  it("name the same commands", () => {
    expect(host.map((r) => r.name).sort()).toEqual(Object.keys(COMANDOS).sort());
  });

  it("give each command the same arguments, kinds and result", () => {
    for (const row of host) {
      if (!(row.name in COMANDOS)) continue; // reported by the test above
      expect({ name: row.name, args: row.args, result: row.result }).toEqual(pageRow(row.name as Comando));
    }
  });

  it("run whatever touches the window on its main thread, and every file dialog before the file work", () => {
    for (const name of ["window_theme", "print_page"])
      expect(host.find((r) => r.name === name)?.thread, name).toBe("main");
    // A save dialog only answers a token on the main thread, with no contents to parse there; the
    // contents follow in a command of their own, on the worker. An open dialog's file is read there.
    for (const row of host.filter((r) => r.dialog === "save")) {
      expect(row.thread, row.name).toBe("main");
      expect(
        row.args.map((a) => a.name),
        row.name,
      ).toEqual(["name"]);
    }
    for (const row of host.filter((r) => r.dialog === "open")) expect(row.thread, row.name).toBe("worker");
  });
});
