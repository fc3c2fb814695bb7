// The undo message, in both layouts: it covers no control at the end of a screen, lets every click
// outside its button through, and on the desktop layout is centred on the content, not the window.
import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { SHOTS, test } from "./harness";

type Caja = { x: number; y: number; width: number; height: number };
const seCruzan = (a: Caja, b: Caja) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

async function caja(page: Page, sel: ReturnType<Page["locator"]>): Promise<Caja> {
  const c = await sel.boundingBox();
  expect(c).not.toBeNull();
  return c!;
}

describe("the undo message", () => {
  test.for<[string, number, number]>([
    ["desktop", 1100, 720],
    ["mobile", 390, 700],
  ])(
    "on the %s layout covers no control and takes no click but its button's",
    async ([layout, width, height], { openPage }) => {
      const { page } = await openPage({ width, height });
      await page.getByRole("button", { name: "Metas", exact: true }).click();
      await page.getByRole("button", { name: "\uFF0B Nueva meta" }).click();
      const crear = page.getByRole("button", { name: "Crear meta" });
      await crear.waitFor();
      await page.getByRole("button", { name: "+$20 a Teléfono nuevo" }).click();
      const mensaje = page.getByRole("status").getByText("Abono a la meta");
      await mensaje.waitFor();
      // At the end of the screen, where "Crear meta" is.
      await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
      const burbuja = mensaje.locator("xpath=..");
      await expect.poll(async () => seCruzan(await caja(page, burbuja), await caja(page, crear))).toBe(false);
      await page.screenshot({ path: `${SHOTS}deshacer-${layout}.png` });

      // A click on the message's text goes to what is under it, not to the message.
      const t = await caja(page, mensaje);
      const debajo = await page.evaluate(
        ([x, y]) => document.elementFromPoint(x, y)?.closest('[role="status"]') === null,
        [t.x + t.width / 2, t.y + t.height / 2],
      );
      expect(debajo).toBe(true);

      // "Crear meta" takes its click while the message shows.
      const c = await caja(page, crear);
      await page.mouse.click(c.x + c.width / 2, c.y + c.height / 2);
      await page.getByText("Ponle un nombre a la meta.").waitFor();

      if (layout === "desktop") {
        const contenido = await caja(page, page.locator("main > div"));
        const b = await caja(page, burbuja);
        expect(Math.abs(b.x + b.width / 2 - (contenido.x + contenido.width / 2))).toBeLessThan(1);
      }
    },
  );
});
