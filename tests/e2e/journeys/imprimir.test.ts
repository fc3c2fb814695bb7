// The printed month in the real window: "Imprimir" on Informes and Ctrl+P from another screen, printed
// by the test build straight to a PDF file (no dialog), on A4 and on Letter. The PDF's text must hold
// the month's figures and "Página n de m" on each of its m pages, and nothing of the app's frame; its
// pages are rendered to images, kept beside the other journey screenshots, and must be light.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import {
  APP,
  AppWindow,
  Driver,
  WEBDRIVER,
  byText,
  freshInstallation,
  seedSlices,
  until,
  type Installation,
  SHOTS_ROOT,
} from "./harness";
import { nombreMes } from "../../../src/app/core/meses";

const SHOTS = SHOTS_ROOT;

interface Abierta {
  inst: Installation;
  driver: Driver;
  win: AppWindow;
  pdf: string;
}

let abierta: Abierta | null = null;

afterEach(async () => {
  if (!abierta) return;
  await abierta.driver.end();
  if (!process.env.KIVO_KEEP)
    rmSync(abierta.inst.base, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  abierta = null;
});

async function abrir(papel: string): Promise<Abierta> {
  expect(process.env.DISPLAY, "run under xvfb-run").toBeTruthy();
  const inst = freshInstallation();
  const fuera = join(inst.base, "impresos");
  mkdirSync(fuera);
  const pdf = join(fuera, "informe.pdf");
  const driver = await Driver.start(WEBDRIVER, {
    ...inst.env,
    KIVO_TEST_PRINT_FILE: pdf,
    KIVO_TEST_PRINT_PAPER: papel,
  });
  abierta = { inst, driver, win: await driver.open(APP), pdf };
  await abierta.win.waitFor(byText("Mi dinero"));
  return abierta;
}

/** Waits for the printed file, whole (its text readable), and for the page to have put its report away. */
async function impreso(a: Abierta): Promise<{ paginas: string[]; cuantas: number }> {
  await until("the printed PDF", async () => existsSync(a.pdf) && statSync(a.pdf).size > 0, 30_000);
  const texto = await until("the PDF to be readable", async () => {
    try {
      return execFileSync("pdftotext", ["-layout", a.pdf, "-"], { encoding: "utf8" });
    } catch {
      return null;
    }
  });
  await until("the printed report to leave the page", async () =>
    a.win.exec<boolean>(`return !document.getElementById("impreso")`),
  );
  const cuantas = Number(/^Pages:\s+(\d+)/m.exec(execFileSync("pdfinfo", [a.pdf], { encoding: "utf8" }))![1]);
  // pdftotext ends each page with a form feed.
  return { paginas: texto.split("\f").slice(0, cuantas), cuantas };
}

/** Every page numbered "Página n de m" with m the PDF's own count: no sheet ran over onto two pages. */
function numeradas(paginas: string[], cuantas: number) {
  paginas.forEach((p, i) => expect(p, `page ${i + 1}`).toContain(`Página ${i + 1} de ${cuantas}`));
}

/** The pages as images, to look at; each must be mostly white whatever the app's theme. */
function imagenes(pdf: string, nombre: string, cuantas: number) {
  mkdirSync(SHOTS, { recursive: true });
  const base = join(SHOTS, nombre);
  // The pages of an earlier run are no part of this one.
  for (const f of readdirSync(SHOTS)) if (f.startsWith(nombre + "-") && f.endsWith(".png")) rmSync(join(SHOTS, f));
  execFileSync("pdftoppm", ["-r", "70", "-png", pdf, base]);
  for (let i = 1; i <= cuantas; i++) {
    const archivo = `${base}-${String(i).padStart(String(cuantas).length, "0")}.png`;
    const luz = Number(
      execFileSync("convert", [archivo, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"], { encoding: "utf8" }),
    );
    expect(luz, `${archivo} is light`).toBeGreaterThan(0.85);
  }
}

describe.sequential("the month printed in the real window", () => {
  const ahora = new Date();
  const mes = nombreMes(ahora.getFullYear() * 12 + ahora.getMonth());

  it("prints the Informes month from its button, then with Ctrl+P from another screen in the dark theme", async () => {
    const a = await abrir("iso_a4");
    await a.win.clickText("Informes");
    await a.win.waitFor(byText("Imprimir"));
    await a.win.clickText("Imprimir");
    const { paginas, cuantas } = await impreso(a);
    const todo = paginas.join("\n");
    // The example data of a first start, at the seed rate: $230 in, 85 + Bs 2840 / 92,47 out.
    expect(todo).toContain(`Informe de ${mes}`);
    expect(todo).toMatch(/Ingresos del mes\s+Gastos del mes\s+Balance del mes\s+\$230,00\s+\$115,71\s+\+\$114,29/);
    expect(todo).toContain("Movimientos de " + mes);
    expect(todo).toContain("Pasajes de la semana");
    // Nothing of the frame or of the screen's controls.
    for (const fuera of ["Mi dinero", "Ajustes", "Exportar CSV", "Imprimir", "Ver todo a la tasa de hoy"])
      expect(todo).not.toContain(fuera);
    imagenes(a.pdf, "impreso-a4", cuantas);
    numeradas(paginas, cuantas);

    // Informes steps back a month; from the dashboard, in the dark theme (the default), Ctrl+P prints
    // that month, light, and leaves the user where they were.
    expect(await a.win.exec<string | null>(`return document.documentElement.getAttribute("data-theme")`)).not.toBe(
      "light",
    );
    await a.win.click(await a.win.waitFor('//button[@aria-label="Mes anterior"]'));
    const antes = new Date(ahora.getFullYear(), ahora.getMonth() - 1, 1);
    const mesAntes = nombreMes(antes.getFullYear() * 12 + antes.getMonth());
    await a.win.waitFor(byText(`Gastos por categoría · ${mesAntes}`, "h2"));
    rmSync(a.pdf);
    await a.win.clickText("Mi dinero");
    await a.win.waitFor(byText("\u{1F6E1}\u{FE0F} Escudo cambiario", "span"));
    a.win.press("ctrl+p");
    const otra = await impreso(a);
    const otroTexto = otra.paginas.join("\n");
    expect(otroTexto).toContain(`Informe de ${mesAntes}`);
    expect(otroTexto).toContain("No hay movimientos en este mes.");
    imagenes(a.pdf, "impreso-ctrl-p", otra.cuantas);
    numeradas(otra.paginas, otra.cuantas);
    await a.win.waitFor(byText("\u{1F6E1}\u{FE0F} Escudo cambiario", "span"));
  });

  it("lays a long list of movements on numbered Letter pages, its heading repeated on each", async () => {
    const a = await abrir("na_letter");
    const inicio = new Date(ahora.getFullYear(), ahora.getMonth(), 1, 12).getTime();
    const movs = Array.from({ length: 90 }, (_, i) => ({
      id: i + 1,
      tipo: "gasto",
      cat: i % 2 ? "comida" : "transporte",
      desc:
        i === 40
          ? "Compra 41: con una descripción larga que ocupa más de una línea en la hoja impresa del mes"
          : `Compra ${i + 1}`,
      monto: 2,
      cur: "USD",
      cuenta: "efectivo",
      fecha: "",
      ts: inicio + (i % 5) * 3600_000,
    }));
    await seedSlices(a.win, { movs });
    await a.win.clickText("Informes");
    await a.win.waitFor(byText("Imprimir"));
    await a.win.clickText("Imprimir");
    const { paginas, cuantas } = await impreso(a);
    imagenes(a.pdf, "impreso-carta", cuantas);
    expect(cuantas).toBeGreaterThan(3);
    numeradas(paginas, cuantas);
    const todo = paginas.join("\n");
    expect(todo).toContain("$180,00"); // 90 purchases of $2
    for (let i = 1; i <= 90; i++) expect(todo).toMatch(new RegExp(`Compra ${i}\\b`));
    // Every page after the charts that carries rows opens with the list's heading.
    const conFilas = paginas.filter((p) => /Compra \d+/.test(p));
    expect(conFilas.length).toBeGreaterThan(1);
    for (const p of conFilas) expect(p).toMatch(/Fecha\s+Descripción\s+Categoría\s+Cuenta\s+Monto\s+En \$/);
  });
});
