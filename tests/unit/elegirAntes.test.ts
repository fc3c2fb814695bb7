// "Exportar CSV" and "Guardar una copia en…" ask for the file before they make it: a cancelled dialog
// makes nothing, and the text goes to the host with the token of the file chosen.
import { afterEach, describe, expect, it } from "vitest";
import { exportarCopia } from "../../src/app/platform/backupCopies";
import { guardarTexto } from "../../src/app/platform/exportar";
import { ELEGIDO_NO_VALE } from "../fake/FakeHost";
import { conHost, FakeHost, sinHost } from "../fake/enJsdom";

afterEach(sinHost);

describe("a spreadsheet is chosen before it is made, then sent in parts", () => {
  const PARTES = ["\ufefffecha;tipo\r\n", "01/12/2026;Gasto\r\n", "02/12/2026;Ingreso\r\n"];
  const DISCO_LLENO = "No space left on device (os error 28)";
  it.each([
    ["saved: every part in order, then closed", true, null, null, true, PARTES.join("")],
    ["cancelled: nothing made or sent", false, null, null, false, undefined],
    ["the disk full at the second part: its reason, nothing kept", true, 2, null, "rechazo", undefined],
    ["the disk full at the first part", true, 1, null, "rechazo", undefined],
    ["the close refused (the sync failed): its reason", true, null, "close", "rechazo", undefined],
    ["the making failed: what was sent is dropped", true, null, "hacer", "roto", undefined],
  ] as const)("%s", async (_caso, elige, parteQueFalla, falla, esperado, archivo) => {
    const h = conHost(new FakeHost());
    h.guardarElige = elige;
    if (parteQueFalla !== null) h.parteQueFalla = { n: parteQueFalla, error: DISCO_LLENO };
    if (falla === "close") h.cierreQueFalla = DISCO_LLENO;
    const pasos: string[] = [];
    h.alLlamar = (c) => pasos.push(c);
    const hacer = async (parte: (t: string) => void) => {
      pasos.push("hacer");
      for (const p of PARTES) {
        parte(p);
        // The page goes on making while the host writes.
        await new Promise((ok) => setTimeout(ok, 0));
      }
      if (falla === "hacer") throw "roto";
    };
    const r = await guardarTexto("movimientos-diciembre-2026.csv", hacer).then(
      (ok) => ok,
      (e: unknown) => (e === DISCO_LLENO ? "rechazo" : e),
    );
    expect(r).toBe(esperado);
    expect(h.exportados.get("movimientos-diciembre-2026.csv")).toBe(archivo);
    expect(h.enPartes.size).toBe(0);
    expect(h.calls.find((c) => c[0] === "text_export_choose")?.[1]).toEqual({ name: "movimientos-diciembre-2026.csv" });
    if (!elige) expect(pasos).toEqual(["text_export_choose"]);
    else {
      expect(pasos.slice(0, 2)).toEqual(["text_export_choose", "hacer"]);
      // Closed once, last; kept only when every part went in.
      const cierres = h.calls.filter((c) => c[0] === "text_export_close");
      expect(cierres.map((c) => c[1]!.keep)).toEqual([archivo !== undefined || falla === "close"]);
      expect(pasos[pasos.length - 1]).toBe("text_export_close");
    }
    if (elige && parteQueFalla === null)
      expect(h.calls.filter((c) => c[0] === "text_export_part").map((c) => c[1]!.contents)).toEqual(PARTES);
  });

  it("a token serves once: nothing more is written with it once closed", async () => {
    const h = conHost(new FakeHost());
    await guardarTexto("a.csv", async (parte) => parte("x"));
    const token = h.calls.find((c) => c[0] === "text_export_part")![1]!.token;
    for (const [command, args] of [
      ["text_export_part", { token, contents: "y" }],
      ["text_export_close", { token, keep: true }],
      ["text_export", { token, contents: "y" }],
    ] as const)
      await expect(h.core.invoke(command, args)).rejects.toBe(ELEGIDO_NO_VALE);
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
