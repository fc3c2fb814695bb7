// The page's slice catalogue (core/slices.ts) and the host's (host/src/backup/slices.hpp, printed by
// kivo-slice-table) name the same slices, with the same shapes and the same texts: a backup the page
// would refuse the host restores (or the other way round) when they differ.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { KIVO_PREFIX, VACIAS_SI_FALTAN } from "../../src/app/core/backupFormat";
import { SLICES, type Forma } from "../../src/app/core/slices";

interface HostSlice {
  key: string;
  kind: "s" | "n" | "o" | "a";
  subject: string;
  predicate: string;
  /** Restored empty from a backup that lacks it, and the same data held empty as missing. */
  emptyWhenMissing: boolean;
}

const KIND: Record<Forma, HostSlice["kind"]> = { texto: "s", numero: "n", objeto: "o", lista: "a" };

const printer =
  process.env.KIVO_SLICE_TABLE ?? fileURLToPath(new URL("../../build/cmake/kivo-slice-table", import.meta.url));

function hostSlices(): HostSlice[] {
  if (!existsSync(printer)) throw new Error(`${printer} is missing: build the host first (scripts/build)`);
  return JSON.parse(execFileSync(printer, { encoding: "utf8" })) as HostSlice[];
}

describe("the slice catalogues of the page and the host", () => {
  it("list the same slices in the same order, each with its shape, its texts and whether missing is empty", () => {
    const page = Object.entries(SLICES).map(([nombre, s]) => ({
      key: KIVO_PREFIX + nombre,
      kind: KIND[s.forma],
      subject: s.sujeto,
      predicate: s.predicado,
      emptyWhenMissing: VACIAS_SI_FALTAN.includes(KIVO_PREFIX + nombre),
    }));
    expect(hostSlices()).toEqual(page);
  });
});
