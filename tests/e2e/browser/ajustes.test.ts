import { describe, expect } from "vitest";
import type { Page } from "playwright-core";
import { test } from "./harness";
import { tienda } from "./paginaConFake";

const campo = (page: Page) => page.getByRole("textbox", { name: "💱 Tasa BCV (Bs por $)" });
const tasaGuardada = async (page: Page) => (await tienda(page)).kivoFin_tasa;

describe("settings screen in the browser", () => {
  test("keeps what is typed, stores only rates above 0, and shows the stored rate on leaving the field", async ({
    openPage,
  }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    const f = campo(page);
    await expect.poll(() => f.inputValue()).toBe("92,47");
    expect(await f.getAttribute("inputmode")).toBe("decimal");

    // Refused while typing: the text stays as typed, the stored rate does not move.
    for (const refused of ["", "0", "-4", "abc"]) {
      await f.fill(refused);
      expect(await f.inputValue()).toBe(refused);
      expect(await tasaGuardada(page)).toBe("92.47");
    }
    await f.blur();
    expect(await f.inputValue()).toBe("92,47");

    await f.selectText();
    await page.keyboard.type("36,", { delay: 20 });
    await expect.poll(() => tasaGuardada(page)).toBe("36");
    // Had the field put "36" back over the half-typed "36,", this would read 365.
    expect(await f.inputValue()).toBe("36,");
    await page.keyboard.type("5");
    expect(await f.inputValue()).toBe("36,5");
    await expect.poll(() => tasaGuardada(page)).toBe("36.5");
    await f.blur();
    expect(await f.inputValue()).toBe("36,50");

    // The dashboard follows the new rate.
    await page.getByRole("button", { name: "Mi dinero", exact: true }).click();
    await expect.poll(() => page.locator("#root").innerText()).toContain("Tasa BCV: Bs 36,50");
  });

  test.for<[string, boolean]>([
    ["declined", false],
    ["accepted", true],
  ])("reset %s", async ([, acepta], { openPage }) => {
    const { page } = await openPage();
    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    await campo(page).waitFor();
    const antes = await tienda(page);
    const textos: string[] = [];
    page.once("dialog", (d) => {
      textos.push(d.message());
      void (acepta ? d.accept() : d.dismiss());
    });
    await page.getByRole("button", { name: "Borrar todo" }).click();
    await expect.poll(() => textos).toEqual(["¿Seguro? Se borran todos los datos de este equipo."]);
    // The settings screen stays in both cases.
    await campo(page).waitFor();
    const despues = await tienda(page);
    if (!acepta) {
      expect(despues).toEqual(antes);
    } else {
      await expect.poll(async () => (await tienda(page)).kivoFin_movs).toBe("[]");
      const d = await tienda(page);
      expect(JSON.parse(d.kivoFin_metas)).toEqual([
        { id: 1, name: "Fondo de emergencia", emoji: "🛟", target: 300, saved: 0, fija: true },
      ]);
      expect(d.kivoFin_vales).toBe("[]");
      expect(d.kivoFin_tasa).toBe(antes.kivoFin_tasa);
    }
  });
});
