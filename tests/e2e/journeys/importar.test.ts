// "Importar CSV" in the real window: a small spreadsheet file with one bad row and one likely
// duplicate, chosen in the open dialog (answered by the test build with a path); the preview says
// what each row is, the chosen rows are imported into the database as one change, and one "Deshacer"
// takes them all out again.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import {
  APP,
  AppWindow,
  Driver,
  byText,
  seedSlices,
  storedText,
  until,
  type Installation,
  journey,
  SHOTS_ROOT,
} from "./harness";

const SHOTS = SHOTS_ROOT;

const dos = (n: number) => String(n).padStart(2, "0");
const ahora = new Date();
// Days of the last week, whatever today is.
const dia = (atras: number) => new Date(ahora.getFullYear(), ahora.getMonth(), ahora.getDate() - atras, 12);
const escrito = (f: Date) => `${dos(f.getDate())}/${dos(f.getMonth() + 1)}/${f.getFullYear()}`;
const iso = (f: Date) => `${f.getFullYear()}-${dos(f.getMonth() + 1)}-${dos(f.getDate())}`;

// A spreadsheet set to Spanish saves this: a byte-order mark, ";", decimal commas, es-VE thousands.
const ARCHIVO =
  "\uFEFFfecha;descripción;monto;moneda;cuenta;categoría\r\n" +
  `${escrito(dia(2))};Mercado del sábado;-1.234,56;Bs;Pago Móvil;Comida y mercado\r\n` +
  `${iso(dia(3))};Gasolina;-8,50;$;Efectivo $;Transporte\r\n` +
  `${escrito(dia(4))};Farmacia;-doce;$;Efectivo $;Salud\r\n` +
  `${escrito(dia(5))};Panadería;-2,50;$;Efectivo $;\r\n`;

describe.sequential("importing a spreadsheet in the real window", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow | null = null;
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");

  journey(
    {
      env: (inst) => {
        const archivo = join(inst.base, "banco.csv");
        writeFileSync(archivo, ARCHIVO);
        return { KIVO_TEST_FILE_CHOICE: archivo };
      },
    },
    (j) => ({ inst, driver } = j),
  );

  it("previews one bad row and one duplicate, imports the rest as one change, and one undo removes them all", async () => {
    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    await seedSlices(win, {
      tasa: 40,
      saldos: { efectivo: 100, zelle: 0, binance: 0, pm: 10000, bsBanco: 0 },
      movs: [
        {
          id: 1,
          tipo: "gasto",
          cat: "comida",
          desc: "Panadería",
          monto: 2.5,
          cur: "USD",
          cuenta: "efectivo",
          fecha: "",
          ts: dia(5).getTime() - 3 * 3600_000,
        },
      ],
    });
    await win.clickText("Movimientos");
    await win.clickText("Importar CSV");
    await win.waitFor(byText("4 filas: 2 para importar · 1 con problemas · 1 posible duplicado"));
    const pagina = await win.pageText();
    expect(pagina).toContain("No se entiende el monto «-doce».");
    expect(pagina).toContain("Posible duplicado");
    expect(pagina).toContain("−Bs 1.234,56");
    expect(pagina).toContain("Importar 2 movimientos");
    win.screenshot(join(SHOTS, "importar-escritorio.png"));
    // Cancelled, nothing changes; at phone width (the layout switch starts the screen afresh) the file
    // is chosen again and imported from there.
    await win.clickText("Cancelar");
    await win.waitGone(byText("Importar 2 movimientos"));
    expect(stored("movs")).toHaveLength(1);
    await win.resize(420, 800);
    await win.clickText("Importar CSV");
    await win.waitFor(byText("4 filas: 2 para importar · 1 con problemas · 1 posible duplicado"));
    // The rows, below the columns at this width.
    await win.exec(
      `[...document.querySelectorAll("p")].find((p) => p.textContent.startsWith("4 filas"))?.scrollIntoView({ block: "start" })`,
    );
    win.screenshot(join(SHOTS, "importar-movil.png"));

    await win.clickText("Importar 2 movimientos");
    await win.waitFor(byText("Movimientos importados"));
    await until("the import in the database", async () => stored("movs")?.length === 3);
    const movs = stored("movs") as { desc: string; monto: number; cuenta: string; tasa?: number }[];
    expect(movs.map((m) => m.desc).sort()).toEqual(["Gasolina", "Mercado del sábado", "Panadería"]);
    // A bolívar row the file gave no rate follows the history: no copy of the day's rate is stored.
    const mercado = movs.find((m) => m.desc === "Mercado del sábado");
    expect(mercado).toEqual(expect.objectContaining({ monto: 1234.56, cuenta: "pm" }));
    expect(mercado?.tasa).toBeUndefined();
    expect(stored("saldos")).toEqual(expect.objectContaining({ efectivo: 91.5, pm: 10000 - 1234.56 }));
    // The columns are remembered for the next import, with the same commit.
    expect(stored("columnasCsv")).toEqual(
      expect.objectContaining({ nombres: expect.objectContaining({ monto: "monto" }) }),
    );
    const texto = await win.pageText();
    expect(texto).toContain("Mercado del sábado");
    expect(texto).toContain("Gasolina");

    await win.clickText("Deshacer");
    await until("the undo in the database", async () => stored("movs")?.length === 1);
    expect(stored("saldos")).toEqual(expect.objectContaining({ efectivo: 100, pm: 10000 }));
    expect(await win.pageText()).not.toContain("Gasolina");
    // Closed as the user does, so that no process of the view still writes into the installation
    // while it is removed.
    await win.close();
    win = null;
  });
});
