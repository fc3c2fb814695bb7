import { _olvidarResumenes, resumenDeBackup, resumirBackup } from "../../src/app/platform/backupCopies";
import { conHost, FakeHost, sinHost } from "../fake/enJsdom";

const copia = (data: Record<string, string>) => JSON.stringify({ app: "vorediva", ver: 1, ts: 0, data });
const saldos = JSON.stringify({ efectivo: 120, zelle: 260, binance: 85, pm: 3900, bsBanco: 1850 });

afterEach(() => {
  _olvidarResumenes();
  sinHost();
});

describe("what a backup holds", () => {
  it.each([
    [
      "movements and balances at the file's rate",
      { kivoFin_movs: "[{},{},{}]", kivoFin_saldos: saldos, kivoFin_tasa: "57.5" },
      3,
      465 + 5750 / 57.5,
    ],
    [
      "a rate of 0 counts at the first rate",
      { kivoFin_saldos: JSON.stringify({ pm: 92.47 }), kivoFin_tasa: "0" },
      0,
      1,
    ],
    ["texts that are not JSON count as nothing", { kivoFin_movs: "[1,", kivoFin_saldos: "{", kivoFin_tasa: "x" }, 0, 0],
    ["no entries", {}, 0, 0],
  ])("%s", async (_caso, data, movimientos, total) => {
    const local = resumirBackup(JSON.parse(copia(data)));
    expect(local?.movimientos).toBe(movimientos);
    expect(local?.totalUSD).toBeCloseTo(total, 9);
    // The host's few figures give the same summary as the whole file.
    const h = conHost(new FakeHost());
    h.files.set("kivo-finanzas-20250105-093007.json", copia(data));
    expect(await resumenDeBackup("kivo-finanzas-20250105-093007.json")).toEqual(local);
  });

  it("is no summary for a file without data, nor for one the host cannot read", async () => {
    expect(resumirBackup({ app: "vorediva" })).toBeNull();
    expect(resumirBackup("texto")).toBeNull();
    conHost(new FakeHost());
    expect(await resumenDeBackup("nada.json")).toBeNull();
  });
});
