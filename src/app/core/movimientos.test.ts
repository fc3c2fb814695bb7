import { describe, expect, it } from "vitest";
import { lados, montoValido, transferencia } from "./movimientos";

describe("the two sides of a transfer", () => {
  const casos: [
    string,
    string,
    string,
    [string, string, string],
    { sale: number | null; entra: number | null; tasa: number | null },
  ][] = [
    ["one currency: what leaves arrives", "USD", "USD", ["20", "", ""], { sale: 20, entra: 20, tasa: null }],
    ["both amounts typed", "USD", "BS", ["10", "400", ""], { sale: 10, entra: 400, tasa: 40 }],
    ["dollars out and the rate", "USD", "BS", ["10", "", "40"], { sale: 10, entra: 400, tasa: 40 }],
    ["bolívares out and the rate", "BS", "USD", ["400", "", "40"], { sale: 400, entra: 10, tasa: 40 }],
    ["what arrives in dollars and the rate", "BS", "USD", ["", "10", "40"], { sale: 400, entra: 10, tasa: 40 }],
    ["what arrives in bolívares and the rate", "USD", "BS", ["", "400", "40"], { sale: 10, entra: 400, tasa: 40 }],
    ["one amount without the rate", "USD", "BS", ["10", "", ""], { sale: 10, entra: null, tasa: null }],
    ["a negative amount is none", "USD", "USD", ["-5", "", ""], { sale: null, entra: null, tasa: null }],
  ];
  it.each(casos)("%s", (_c, de, a, [monto, montoDestino, tasaOp], esperado) => {
    expect(lados(de, a, { monto, montoDestino, tasaOp })).toEqual(esperado);
  });

  it("reads amounts the person typed, refusing what is no positive number", () => {
    expect(["12,5", "0", "", "abc", "-3"].map(montoValido)).toEqual([12.5, null, null, null, null]);
  });

  it("records the operation's rate only between currencies, and an undated one without ts", () => {
    const base = { id: 1, desc: " ", cuenta: "zelle" as const, destino: "pm" as const };
    expect(transferencia(base, { fecha: "16 dic", ts: 5 }, { sale: 10, entra: 400, tasa: 40 })).toEqual({
      id: 1,
      tipo: "transferencia",
      cat: "transferencia",
      desc: "Transferencia",
      monto: 10,
      cur: "USD",
      cuenta: "zelle",
      fecha: "16 dic",
      ts: 5,
      destino: "pm",
      montoDestino: 400,
      curDestino: "BS",
      tasa: 40,
    });
    const mismo = transferencia({ ...base, destino: "binance" }, { fecha: "" }, { sale: 3, entra: 3, tasa: null });
    expect(mismo).not.toHaveProperty("tasa");
    expect(mismo).not.toHaveProperty("ts");
  });
});
