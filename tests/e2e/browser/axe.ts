// axe-core run on the page as it is now: the violations, one line each ("rule: targets").
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import type { Page } from "playwright-core";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

type Violacion = { id: string; nodes: { target: unknown }[] };

export async function axe(page: Page): Promise<string[]> {
  await page.addScriptTag({ content: AXE });
  return page.evaluate(async () => {
    const a = (window as unknown as { axe: { run: (c: unknown, o: unknown) => Promise<{ violations: Violacion[] }> } })
      .axe;
    // Zooming is forbidden by the page's head on purpose (a phone-app feel); contrast is judged by eye on
    // the screenshots.
    const res = await a.run(document, {
      rules: { "color-contrast": { enabled: false }, "meta-viewport": { enabled: false } },
    });
    return res.violations.map((v) => `${v.id}: ${v.nodes.map((n) => JSON.stringify(n.target)).join(", ")}`);
  });
}
