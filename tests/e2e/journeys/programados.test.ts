// Scheduled movements in the real window: the condominio at $45 paid in Bs from Pago Móvil and the
// quincena in Bs scheduled through the form; at the next start, the desktop notification of what is
// due today, read from the session bus, and its click (the action the system sends) opening the due
// list; then the condominio recorded from that list.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { APP, AppWindow, byText, journey, SHOTS_ROOT, storedText, until, type Installation } from "./harness";
import type { Driver } from "./harness";

const dos = (n: number) => String(n).padStart(2, "0");
const hoy = new Date();
const clave = `${hoy.getFullYear()}-${dos(hoy.getMonth() + 1)}-${dos(hoy.getDate())}`;
const corto = `${dos(hoy.getDate())}/${dos(hoy.getMonth() + 1)}`;
const escrito = `${corto}/${hoy.getFullYear()}`;

describe.sequential("scheduled movements in the real window", () => {
  let inst: Installation;
  let win: AppWindow;
  let driver: Driver;
  let monitor: ChildProcess | null = null;
  let bus = "";
  const stored = (slice: string) => JSON.parse(storedText(inst, "kivoFin_" + slice) ?? "null");
  const shot = (name: string) => win.screenshot(join(SHOTS_ROOT, `programados-${name}.png`));

  journey({ shots: { prefix: "programados-" }, open: true }, (j) => ({ inst, win, driver } = j));
  afterAll(() => {
    monitor?.kill();
  });

  async function typeInto(xpath: string, text: string): Promise<void> {
    await win.selectAllIn(await win.waitFor(xpath));
    await win.type(text);
  }
  const campo = (placeholder: string) => `//input[@placeholder="${placeholder}"]`;

  it("schedules the condominio at $45 paid in Bs from Pago Móvil, monthly on today's day", async () => {
    await win.click(await win.waitFor('//button[normalize-space(.)="Programados"]'));
    await win.clickText("\uFF0B Nuevo programado");
    await win.click(await win.waitFor(campo("Ej: condominio, quincena, cuota")));
    await win.type("Condominio");
    // Pago Móvil is three below Efectivo in the list of accounts.
    await win.key("Tab", "Down", "Down", "Down");
    await win.clickText("Precio en $ (se paga en Bs a la tasa del día)");
    await win.click(await win.waitFor(campo("0,00")));
    await win.type("45");
    await typeInto(campo("5"), String(hoy.getDate()));
    await typeInto(campo("dd/mm/aaaa"), escrito);
    shot("form");
    await win.clickText("Guardar");
    await win.waitFor(byText("Programado creado"));
    await until("the schedule in the database", async () => (stored("programados") ?? []).length === 1);
    expect(stored("programados")[0]).toMatchObject({
      desc: "Condominio",
      cuenta: "pm",
      cur: "BS",
      precioUSD: 45,
      monto: null,
      repite: "mensual",
      dia: hoy.getDate(),
      inicio: clave,
    });
  });

  it("schedules the quincena in Bs on the 15th and the last day", async () => {
    await win.clickText("\uFF0B Nuevo programado");
    await win.clickText("\uFF0B Ingreso");
    await win.click(await win.waitFor(campo("Ej: condominio, quincena, cuota")));
    await win.type("Quincena");
    // Cuenta en Bs is the last of the five; the repetition one below "Cada mes".
    await win.key("Tab", "Down", "Down", "Down", "Down");
    await win.click(await win.waitFor(campo("0,00")));
    await win.type("9000");
    // The repetition follows the amount: one below "Cada mes".
    await win.key("Tab", "Down");
    await until("the quincenal repetition", async () =>
      win.exec<boolean>(`return document.querySelector('select[aria-label="Se repite"]').value === "quincenal"`),
    );
    await typeInto(campo("dd/mm/aaaa"), escrito);
    await win.clickText("Guardar");
    await until("both schedules in the database", async () => (stored("programados") ?? []).length === 2);
    expect(stored("programados")[1]).toMatchObject({
      tipo: "ingreso",
      desc: "Quincena",
      cuenta: "bsBanco",
      cur: "BS",
      monto: 9000,
      repite: "quincenal",
      quincena: "15yUltimo",
    });
    shot("lista");
  });

  it("at the next start, one desktop notification of what is due today, read from the session bus", async () => {
    expect(process.env.DBUS_SESSION_BUS_ADDRESS, "run under dbus-run-session").toBeTruthy();
    await win.close();
    monitor = spawn(
      "dbus-monitor",
      ["--session", "interface='org.freedesktop.Notifications'", "interface='org.gtk.Notifications'"],
      { stdio: ["ignore", "pipe", "pipe"] },
    );
    monitor.stdout!.on("data", (d) => (bus += d));
    await until("the monitor on the bus", async () => bus.includes("NameAcquired"));
    win = await driver.open(APP);
    await win.waitFor(byText("🗓️ Por pagar y por cobrar"));
    await until("the notification on the session bus", async () => bus.includes("Por pagar y por cobrar"));
    expect(bus).toContain("Condominio: hoy");
    expect(bus.split("Por pagar y por cobrar").length - 1).toBe(1);
  });

  it("its click (the action the system sends the app) brings the due list", async () => {
    await win.clickText("Movimientos");
    await win.waitFor(byText("\uFF0B Anotar movimiento"));
    const id = "ve.kivo.Vorediva";
    execFileSync("gdbus", [
      "call",
      "--session",
      "--dest",
      id,
      "--object-path",
      "/" + id.replaceAll(".", "/"),
      "--method",
      "org.freedesktop.Application.ActivateAction",
      "ver-pendientes",
      "[]",
      "{}",
    ]);
    await win.waitFor(byText("🗓️ Por pagar y por cobrar"));
    shot("por-pagar");
  });

  it("on the day, the condominio is recorded from the due list: Bs at the day's rate, the price in $ kept", async () => {
    const tasa = stored("tasa") as number;
    await win.click(await win.waitFor(`//button[@aria-label="Registrar Condominio del ${corto}"]`));
    await win.waitFor(byText(`Registrando «Condominio» del ${corto}.`));
    shot("registrar");
    await win.clickText("Guardar");
    const bs = Math.round(45 * tasa * 100) / 100;
    await until("the movement in the database", async () => stored("movs")?.[0]?.programado !== undefined);
    expect(stored("movs")[0]).toMatchObject({
      desc: "Condominio",
      cuenta: "pm",
      cur: "BS",
      monto: bs,
      precioUSD: 45,
      programado: stored("programados")[0].id,
      ocurrencia: clave,
    });
    await win.clickText("Mi dinero");
    await win.waitFor(byText("🗓️ Por pagar y por cobrar"));
    await win.waitGone(`//button[@aria-label="Registrar Condominio del ${corto}"]`);
  });
});
