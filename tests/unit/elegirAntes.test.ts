// "Exportar CSV" and "Guardar una copia en…" ask for the file before they make it: a cancelled dialog
// makes nothing, and the text goes to the host with the token of the file chosen.
import { afterEach, describe, expect, it } from "vitest";
import { exportarCopia } from "../../src/app/platform/backupCopies";
import { guardarTexto } from "../../src/app/platform/exportar";
import { ELEGIDO_NO_VALE } from "../fake/FakeHost";
import { conHost, FakeHost, sinHost } from "../fake/enJsdom";

afterEach(sinHost);

describe("a spreadsheet is chosen before it is made", () => {
  it.each([
    ["saved", true, undefined, true, ["text_export_choose", "hacer", "text_export"]],
    ["cancelled: nothing made", false, undefined, false, ["text_export_choose"]],
    [
      "refused by the host",
      true,
      "No space left on device (os error 28)",
      "rechazo",
      ["text_export_choose", "hacer", "text_export"],
    ],
  ] as const)("%s", async (_caso, elige, falla, esperado, orden) => {
    const h = conHost(new FakeHost());
    h.guardarElige = elige;
    if (falla) h.falla.text_export = falla;
    const pasos: string[] = [];
    h.alLlamar = (c) => pasos.push(c);
    const hacer = async () => {
      pasos.push("hacer");
      return "fecha;tipo\r\n";
    };
    const r = guardarTexto("movimientos-diciembre-2026.csv", hacer).then(
      (ok) => ok,
      (e: unknown) => (e === falla ? "rechazo" : e),
    );
    expect(await r).toBe(esperado);
    expect(pasos).toEqual(orden);
    expect(h.exportados.get("movimientos-diciembre-2026.csv")).toBe(esperado === true ? "fecha;tipo\r\n" : undefined);
    expect(h.calls.find((c) => c[0] === "text_export_choose")?.[1]).toEqual({ name: "movimientos-diciembre-2026.csv" });
  });

  it("a token serves once: a second write with it is refused", async () => {
    const h = conHost(new FakeHost());
    await guardarTexto("a.csv", async () => "x");
    const token = h.calls.find((c) => c[0] === "text_export")![1]!.token;
    await expect(h.core.invoke("text_export", { token, contents: "y" })).rejects.toBe(ELEGIDO_NO_VALE);
    expect(h.exportados.get("a.csv")).toBe("x");
  });
});

describe("a backup saved elsewhere is chosen before it is made", () => {
  it("writes the data as it is once the file is chosen", async () => {
    const h = conHost(new FakeHost({ slices: { kivoFin_tasa: "40" } }));
    expect(await exportarCopia()).toBe(true);
    expect(h.calls.map((c) => c[0]).filter((c) => c.startsWith("backup_export"))).toEqual([
      "backup_export_choose",
      "backup_export",
    ]);
    const [[name, texto]] = [...h.exportados];
    expect(name).toMatch(/^kivo-finanzas-\d{8}-\d{6}\.json$/);
    expect(JSON.parse(texto)).toMatchObject({ app: "vorediva", data: { kivoFin_tasa: "40" } });
  });

  it("makes and sends nothing when the person cancels", async () => {
    const h = conHost(new FakeHost());
    h.guardarElige = false;
    expect(await exportarCopia()).toBe(false);
    expect(h.calls.map((c) => c[0])).not.toContain("backup_export");
    expect(h.exportados.size).toBe(0);
  });
});
