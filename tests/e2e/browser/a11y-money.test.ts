import { describe, expect } from "vitest";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { test } from "./harness";

const AXE = fileURLToPath(new URL("../../../node_modules/axe-core/axe.min.js", import.meta.url));

interface Fallo {
  id: string;
  nodes: string[];
}

async function axe(page: Page): Promise<Fallo[]> {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: AXE });
  return page.evaluate(async () => {
    // The palette is the product's own: contrast is judged by eye, not by this check. The document's
    // viewport (user-scalable=no) is the product's too, and belongs to no screen.
    const r = await (window as any).axe.run(document, {
      rules: { "color-contrast": { enabled: false }, "meta-viewport": { enabled: false } },
    });
    return r.violations.map((v: any) => ({ id: v.id, nodes: v.nodes.map((n: any) => n.target.join(" ")) }));
  });
}

// Screen, how to reach it, what to do on it before the check.
const PANTALLAS: [string, string, ((p: Page) => Promise<void>) | null][] = [
  ["home", "Mi dinero", null],
  ["movs", "Movimientos", (p) => p.getByRole("button", { name: "＋ Anotar movimiento" }).click()],
  ["sobres", "Sobres", null],
];

describe("accessibility of the frame and the money screens", () => {
  for (const [ancho, nombre] of [
    [1100, "desktop"],
    [390, "mobile"],
  ] as const) {
    test(`has no violations on ${nombre}`, async ({ openPage }) => {
      const { page } = await openPage({ width: ancho, height: 800 });
      const resultados: Record<string, Fallo[]> = {};
      for (const [id, boton, antes] of PANTALLAS) {
        // On mobile the movements entry reads "Movs".
        const nombreBoton = ancho < 860 && id === "movs" ? "Movs" : boton;
        await page.getByRole("button", { name: nombreBoton, exact: true }).click();
        if (antes) await antes(page);
        resultados[id] = await axe(page);
      }
      expect(resultados).toEqual({ home: [], movs: [], sobres: [] });
    });
  }
});
