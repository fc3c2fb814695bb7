import { describe, expect, it } from "vitest";
import { backupData, backupName, backupText, isStampedName, sameDataKey, stampIn } from "./backupFormat";

describe("the backup file's form", () => {
  it("names a moment in local time, and reads the names back", () => {
    const nombre = backupName(new Date(2025, 0, 5, 9, 30, 7));
    expect(nombre).toBe("kivo-finanzas-20250105-093007.json");
    expect(isStampedName(nombre)).toBe(true);
    // The shape is what the listing looks for; a stamp naming no real day still has it.
    expect(
      ["kivo-finanzas-20251305-093007.json", "kivo-finanzas-20250105-0930.json", "otro.json"].map(isStampedName),
    ).toEqual([true, false, false]);
    expect(stampIn("copia kivo-finanzas-20250105-0930.json")).toEqual(["2025", "01", "05", "09", "30"]);
    expect(stampIn("kivo-finanzas-importado.json")).toBeNull();
  });

  it("wraps the data with the app, the version and the moment", () => {
    const t = new Date(2025, 0, 5);
    expect(JSON.parse(backupText({ kivoFin_tasa: "40" }, t))).toEqual({
      app: "vorediva",
      ver: 1,
      ts: t.getTime(),
      data: { kivoFin_tasa: "40" },
    });
    expect([{ data: [] }, { data: null }, null, "x", { data: { a: "1" } }].map(backupData)).toEqual([
      null,
      null,
      null,
      null,
      { a: "1" },
    ]);
  });

  it.each([
    ["in another order", { kivoFin_b: "2", kivoFin_a: "1" }, { kivoFin_a: "1", kivoFin_b: "2" }, true],
    ["with entries that are not ours", { kivoFin_a: "1", otra: "x" }, { kivoFin_a: "1" }, true],
    ["a number or its text", { kivoFin_tasa: 40 }, { kivoFin_tasa: "40" }, true],
    ["one slice different", { kivoFin_a: "1" }, { kivoFin_a: "2" }, false],
    ["one slice more", { kivoFin_a: "1" }, { kivoFin_a: "1", kivoFin_b: "[]" }, false],
    ["with no own accounts, or without the slice", { kivoFin_a: "1", kivoFin_cuentas: "[]" }, { kivoFin_a: "1" }, true],
    ["with own categories, or without the slice", { kivoFin_categorias: '[{"key":"k1"}]' }, {}, false],
  ])("two backups' data %s: same is %s", (_c, a, b, igual) => {
    expect(sameDataKey(a) === sameDataKey(b)).toBe(igual);
  });
});
