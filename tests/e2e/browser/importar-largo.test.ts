// "Importar CSV" of a long file in Chromium (a plain browser's file input): split and read a piece at
// a time, the preview comes with every row, and a row with a field too long to show is refused with
// the reason instead of reaching the screen whole.
import { describe, expect } from "vitest";
import { test } from "./harness";

const AHORA = new Date(2026, 11, 16, 10, 0);
const FILAS = 30000;

function archivo(): string {
  const lineas = ["fecha;descripción;monto"];
  for (let i = 0; i < FILAS; i++)
    lineas.push(`${String(1 + (i % 28)).padStart(2, "0")}/11/2026;Compra ${i};-${10 + (i % 50)},50`);
  // The third row: a quoted field of a hundred thousand characters, with line breaks in it.
  lineas[3] = `03/11/2026;"${"Nota larga\r\n".repeat(10000)}";-1,00`;
  return lineas.join("\r\n") + "\r\n";
}

describe("a long spreadsheet", () => {
  test("is read whole, its huge field refused with the reason", async ({ openPage }) => {
    const { page } = await openPage({ prepare: (p) => p.clock.setFixedTime(AHORA) });
    await page.getByRole("button", { name: "Movimientos", exact: true }).click();
    const eleccion = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Importar CSV" }).click();
    await (await eleccion).setFiles({ name: "banco.csv", mimeType: "text/csv", buffer: Buffer.from(archivo()) });
    const resumen = page.getByText(/^\d+ filas: /);
    await resumen.waitFor({ timeout: 60000 });
    // The file names no account: nothing is ticked until the person chooses one, and the rows are read again.
    await page
      .getByRole("group", { name: "Columnas del archivo" })
      .getByLabel("Cuenta si no dice")
      .selectOption({ label: "Pago Móvil" });
    await expect.poll(() => resumen.innerText(), { timeout: 60000 }).toContain(`${FILAS - 1} para importar`);
    expect(await resumen.innerText()).toBe(
      `${FILAS} filas: ${FILAS - 1} para importar · 1 con problemas · 0 posibles duplicados`,
    );
    await page.getByText("Un dato de esta línea es demasiado largo (más de 2.000 caracteres).").waitFor();
    const fila = page.getByRole("listitem").filter({ hasText: "demasiado largo" });
    expect((await fila.innerText()).length).toBeLessThan(2200);
    expect(await page.getByRole("button", { name: `Importar ${FILAS - 1} movimientos` }).isEnabled()).toBe(true);
  });
});
