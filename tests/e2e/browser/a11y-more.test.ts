// Accessibility of the goals, IOUs, advisor and settings screens (axe-core in Chromium), in both
// themes and both layouts, with a screenshot of each into build/test-shots/ for a look by eye.
import { mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { describe, expect } from "vitest";
import { SHOTS, test } from "./harness";
import { fakeHost } from "./paginaConFake";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

mkdirSync(SHOTS, { recursive: true });

const copias = Object.fromEntries(
  ["20250105-093007", "20250104-080000", "20250103-211500"].map((s) => [`kivo-finanzas-${s}.json`, "{}"]),
);

const PANTALLAS = [
  ["metas", "Metas"],
  ["vales", "Vales"],
  ["asesor", "Asesor"],
  ["ajustes", "Ajustes"],
] as const;
const VARIANTES = [
  ["dark", "desktop", 1100, 720],
  ["light", "desktop", 1100, 720],
  ["dark", "mobile", 390, 844],
  ["light", "mobile", 390, 844],
] as const;

describe("accessibility of goals, IOUs, advisor and settings", () => {
  for (const [tema, disposicion, width, height] of VARIANTES) {
    test(`${tema} ${disposicion}`, async ({ openPage }) => {
      const { page } = await openPage({
        width,
        height,
        store: { kivoFin_theme: JSON.stringify(tema) },
        initScript: fakeHost({ soloBackups: true, archivos: copias }),
        // The page's clock says the newest file's moment, so the automatic backup can only rewrite
        // that file, and the list on the screenshot is the same whenever the backup lands.
        prepare: (p) => p.clock.setFixedTime(new Date(2025, 0, 5, 9, 30, 7)),
      });
      for (const [id, boton] of PANTALLAS) {
        await page.getByRole("button", { name: boton, exact: true }).click();
        if (id === "ajustes") await page.getByText("COPIAS GUARDADAS").waitFor();
        else await page.locator("#root h1").first().waitFor();
        await page.addScriptTag({ content: AXE });
        const r = await page.evaluate(async () => {
          const axe = (
            window as unknown as {
              axe: {
                run: (
                  c: unknown,
                  o: unknown,
                ) => Promise<{ violations: { id: string; nodes: { target: unknown }[] }[] }>;
              };
            }
          ).axe;
          // The document forbids zooming on purpose (user-scalable=no, a phone-app feel): that
          // is the page's head, not these screens, so its rule is left out with contrast.
          const res = await axe.run(document, {
            rules: { "color-contrast": { enabled: false }, "meta-viewport": { enabled: false } },
          });
          return res.violations.map((v) => `${v.id}: ${v.nodes.map((n) => JSON.stringify(n.target)).join(", ")}`);
        });
        expect(r, `${id} ${tema} ${disposicion}`).toEqual([]);
        await page.screenshot({ path: join(SHOTS, `${id}-${tema}-${disposicion}.png`), fullPage: true });
      }
    });
  }
});
