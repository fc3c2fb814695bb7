// Reports in the real window: the month's movements exported as a spreadsheet file through the save
// dialog (answered by the test build with a path), and the file read back.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { APP, AppWindow, Driver, byText, journey, SHOTS_ROOT } from "./harness";

const SHOTS = SHOTS_ROOT;

describe.sequential("reports in the real window", () => {
  let driver: Driver;
  let win: AppWindow | null = null;
  let archivo = "";

  journey(
    {
      env: (inst) => {
        const fuera = join(inst.base, "hojas");
        mkdirSync(fuera);
        archivo = join(fuera, "diciembre.csv");
        return { KIVO_TEST_FILE_CHOICE: archivo };
      },
    },
    (j) => ({ driver } = j),
  );

  it("exports the month and the file reads back with its mark, separators and decimal commas", async () => {
    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    await win.clickText("Informes");
    await win.waitFor(byText("Dónde se fue el dinero: el mes que elijas y los doce anteriores."));
    // Every chart drawn by the chart library in this view, none left on its table alone.
    await win.waitFor('//*[@data-grafico="listo"]');
    const dibujados = async () =>
      win!.exec<[number, number, number]>(
        `return [document.querySelectorAll("[data-grafico]").length,
                 document.querySelectorAll('[data-grafico="listo"] canvas').length,
                 document.body.innerText.includes("No se pudo dibujar") ? 1 : 0]`,
      );
    let [graficos, lienzos, fallos] = await dibujados();
    for (let i = 0; i < 100 && lienzos < graficos && !fallos; i++) {
      await new Promise((r) => setTimeout(r, 100));
      [graficos, lienzos, fallos] = await dibujados();
    }
    expect(fallos).toBe(0);
    expect(graficos).toBeGreaterThan(3);
    expect(lienzos).toBe(graficos);
    mkdirSync(SHOTS, { recursive: true });
    win.screenshot(join(SHOTS, "informes.png"));
    await win.clickText("Exportar CSV");
    await win.waitFor(byText("Archivo CSV guardado ✓"));
    const bytes = readFileSync(archivo);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lineas = bytes.toString("utf8").slice(1).split("\r\n");
    expect(lineas[0]).toBe(
      "fecha;tipo;categoría;descripción;cuenta;moneda;monto;tasa;monto en $;tasa propia;cuenta destino;moneda destino;monto destino;precio en $",
    );
    // The example data of a first start: eight movements of the current month.
    expect(lineas).toHaveLength(10);
    expect(lineas).toContain("1 jul;Ingreso;Sueldo / quincena;Quincena;Zelle;$;180;;180;;;;;");
    expect(lineas).toContain("30 jun;Gasto;Transporte;Pasajes de la semana;Pago Móvil;Bs;640;92,47;6,92;;;;;");
  });
});
