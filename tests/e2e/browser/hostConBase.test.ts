import { describe, expect } from "vitest";
import { test } from "./harness";
import { archivos, baseDeDatos, fakeHost, llamadas, tienda } from "./paginaConFake";

// A host with its own database: the slices come from it, every change goes back to it.
describe("a host with a database, in the browser", () => {
  test("shows its slices, commits a change to it, gets it back after a reload and backs it up", async ({
    openPage,
  }) => {
    const { page } = await openPage({ initScript: fakeHost({ slices: { kivoFin_tasa: "50" } }) });
    const raiz = page.locator("#root");
    await expect.poll(() => raiz.innerText()).toContain("Tasa BCV: Bs 50,00");

    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    const campo = page.getByRole("textbox", { name: "💱 Tasa BCV (Bs por $)" });
    await campo.fill("36,5");
    await campo.blur();
    await expect.poll(async () => (await baseDeDatos(page)).kivoFin_tasa).toBe("36.5");
    expect(await llamadas(page)).toContain("store_commit");
    expect((await tienda(page)).kivoFin_tasa).toBeUndefined();

    await page.reload();
    await expect.poll(() => raiz.innerText()).toContain("Tasa BCV: Bs 36,50");

    await page.getByRole("button", { name: "Ajustes", exact: true }).click();
    await page.getByRole("button", { name: "Respaldar ahora" }).click();
    await page.getByText("Copia guardada en disco ✓").waitFor();
    expect((await llamadas(page)).some((c) => c.startsWith("store_backup "))).toBe(true);
    expect((await llamadas(page)).some((c) => c.startsWith("backup_write "))).toBe(false);
    const copias = Object.values(await archivos(page)).map((t) => JSON.parse(t).data);
    expect(copias).toContainEqual(expect.objectContaining({ kivoFin_tasa: "36.5" }));
  });
});
