// Backups in the real window: only when something changed, the last change kept when the window
// closes, a copy saved elsewhere and brought back (the file dialog answered by the test build), a
// restore undone, requests to other hosts refused; screenshots of the panel and of the dialogs.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import {
  AppWindow,
  Driver,
  backups,
  byText,
  readBackup,
  sleep,
  storedText,
  until,
  type Installation,
  APP,
  WEBDRIVER,
  journey,
  SHOTS_ROOT,
} from "./harness";

const SHOTS = join(SHOTS_ROOT, "copias");
const CONFIRM_RESTORE =
  "¿Restaurar esta copia? Se reemplazan los datos actuales por los de la copia y la app se reinicia.";

const tasaOf = (inst: Installation, name: string) => readBackup(inst, name).data.kivoFin_tasa;

describe.sequential("backups in the real window", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow | null = null;
  let outside = "";

  journey(
    {
      shots: { folder: "copias" },
      // The test build answers the save and open dialogs with this path instead of showing them.
      env: (inst) => {
        outside = join(inst.base, "memoria-usb");
        mkdirSync(outside);
        return { KIVO_TEST_FILE_CHOICE: join(outside, "mi-copia.json") };
      },
    },
    (j) => ({ inst, driver } = j),
  );

  async function open(): Promise<AppWindow> {
    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    return win;
  }

  const stored = async (key: string) => storedText(inst, key);

  /** Types a new rate into the settings field, as the person does, and waits for the store to take it. */
  async function setRate(rate: string): Promise<void> {
    await win!.clickText("Ajustes");
    const field = await win!.waitFor('//input[@aria-labelledby="kivo-tasa-titulo"]');
    await win!.selectAllIn(field);
    await win!.type(rate);
    await until(`the rate ${rate} in the store`, async () => (await stored("kivoFin_tasa")) === rate);
  }

  it("three starts without changes leave one backup", async () => {
    await open();
    await until("the first backup", async () => backups(inst)[0]);
    await win!.close();
    for (let i = 0; i < 2; i++) {
      await open();
      await win!.waitFor(byText("$527,18"));
      await win!.close();
    }
    expect(backups(inst)).toHaveLength(1);
  });

  it("a change then closing the window at once leaves a backup holding the change", async () => {
    await open();
    await setRate("50");
    await win!.close();
    const all = backups(inst);
    expect(all).toHaveLength(2);
    expect(tasaOf(inst, all[1])).toBe("50");
  });

  it("a copy saved to a chosen folder comes back from there, after showing what it holds", async () => {
    await open();
    await win!.clickText("Ajustes");
    await win!.clickText("Guardar una copia en…");
    await win!.waitFor(byText("Copia guardada ✓"));
    const saved = JSON.parse(readFileSync(join(outside, "mi-copia.json"), "utf8"));
    expect(saved.app).toBe("vorediva");
    expect(saved.data.kivoFin_tasa).toBe("50");

    await setRate("60");
    await win!.clickText("Abrir una copia…");
    const question = await win!.answerDialog(true);
    expect(question).toMatch(
      /^¿Restaurar la copia del \d\d\/\d\d\/\d{4} \d\d:\d\d\? Tiene 8 movimientos · \$[\d.]+,\d\d\./,
    );
    expect(await win!.answerDialog(true)).toMatch(/^Copia restaurada\. Tus datos de antes quedaron guardados/);
    await until(
      "the page to come back with the copy's rate",
      async () => (await stored("kivoFin_tasa").catch(() => null)) === "50",
    );
    // The data of before (rate 60) is in a backup of its own; the start after the restore backs up
    // the restored data, which differs from that newest backup.
    expect(backups(inst).some((n) => tasaOf(inst, n) === "60")).toBe(true);
    await until("the backup of the restored data", async () => tasaOf(inst, backups(inst).at(-1)!) === "50");
  });

  it("a restore followed by restoring the automatic copy made before it brings the first data back", async () => {
    await win!.waitFor(byText("Mi dinero"));
    await win!.clickText("Ajustes");
    await win!.waitFor(byText("COPIAS GUARDADAS"));
    const before = backups(inst);
    let rows = await win!.findAll(byText("Restaurar", "button"));
    await win!.click(rows[rows.length - 1]); // the oldest: the first start's data, rate 92.47
    expect(await win!.answerDialog(true)).toBe(CONFIRM_RESTORE);
    await win!.answerDialog(true);
    await until("the restored rate", async () => (await stored("kivoFin_tasa").catch(() => null)) === "92.47");
    const madeBefore = backups(inst).filter((n) => !before.includes(n) && tasaOf(inst, n) === "50");
    expect(madeBefore).toHaveLength(1);

    // The copy restored stands for the restored data: kept, marked, with no copy of the same data after it.
    await until("the copy restored, marked", async () =>
      backups(inst).some((n) => n.includes("-restaurada-") && tasaOf(inst, n) === "92.47"),
    );
    await win!.waitFor(byText("Mi dinero"));
    await win!.clickText("Ajustes");
    await win!.waitFor(byText("COPIAS GUARDADAS"));
    const listed = [...backups(inst)].reverse();
    rows = await win!.findAll(byText("Restaurar", "button"));
    await win!.click(rows[listed.indexOf(madeBefore[0])]);
    expect(await win!.answerDialog(true)).toBe(CONFIRM_RESTORE);
    await win!.answerDialog(true);
    await until("the first data back", async () => (await stored("kivoFin_tasa").catch(() => null)) === "50");
  });

  it("refuses a request from the page to another host", async () => {
    let asked = 0;
    const server = createServer((_req, res) => {
      asked++;
      res.end("hola");
    });
    await new Promise<void>((r) => server.listen(0, "127.0.0.1", r));
    const port = (server.address() as { port: number }).port;
    try {
      const outcome = await win!.exec<string>(
        "return fetch(arguments[0]).then((r) => 'answered ' + r.status, (e) => 'refused: ' + e.name)",
        `http://127.0.0.1:${port}/datos`,
      );
      expect(outcome).toBe("refused: TypeError");
      expect(asked).toBe(0);
    } finally {
      server.close();
    }
    await win!.close();
    win = null;
  });

  it("shows a long history with what each copy holds, in both themes", async () => {
    // Forty copies over the last months, each with its own rate and balance.
    const first = JSON.parse(readFileSync(join(inst.copias, backups(inst)[0]), "utf8"));
    for (let i = 1; i <= 40; i++) {
      const d = new Date(Date.now() - i * 3 * 86_400_000);
      const p2 = (n: number) => String(n).padStart(2, "0");
      const name = `kivo-finanzas-${d.getFullYear()}${p2(d.getMonth() + 1)}${p2(d.getDate())}-${p2(d.getHours())}${p2(d.getMinutes())}00.json`;
      const data = {
        ...first.data,
        kivoFin_saldos: JSON.stringify({ efectivo: 100 + i * 7, zelle: 260, binance: 85, pm: 3900, bsBanco: 1850 }),
      };
      writeFileSync(join(inst.copias, name), JSON.stringify({ ...first, data }));
    }
    await open();
    await win!.clickText("Ajustes");
    await win!.clickText(`Ver todas (${backups(inst).length})`);
    await until("every row's summary", async () => {
      const text = await win!.pageText();
      return (text.match(/movimientos · \$/g) ?? []).length === backups(inst).length;
    });
    await win!.exec(
      "arguments[0].scrollIntoView({ block: 'start' })",
      win!.ref(await win!.waitFor(byText("🛟 Copias de seguridad"))),
    );
    win!.screenshot(join(SHOTS, "historial-oscuro.png"));
    await win!.click(await win!.waitFor('//button[@aria-label="Cambiar tema"]'));
    await win!.exec(
      "arguments[0].scrollIntoView({ block: 'start' })",
      win!.ref(await win!.waitFor(byText("🛟 Copias de seguridad"))),
    );
    win!.screenshot(join(SHOTS, "historial-claro.png"));
    await win!.close();
    win = null;
  });

  it("shows the system's save and open dialogs over the window, in the page's theme", async () => {
    const plain = await Driver.start(WEBDRIVER, inst.env);
    try {
      for (const theme of ["claro", "oscuro"]) {
        win = await plain.open(APP);
        await win.clickText("Ajustes");
        if (theme === "oscuro") await win.click(await win.waitFor('//button[@aria-label="Cambiar tema"]'));
        for (const [button, shot] of [
          ["Guardar una copia en…", "guardar"],
          ["Abrir una copia…", "abrir"],
        ]) {
          await win.clickText(button);
          await until("the dialog on the display", async () => {
            try {
              return execFileSync("xdotool", ["search", "--onlyvisible", "--name", "una copia$"], {
                encoding: "utf8",
              }).trim();
            } catch {
              return null;
            }
          });
          await sleep(1000); // let it draw its folder
          execFileSync("import", ["-window", "root", join(SHOTS, `dialogo-${shot}-${theme}.png`)]);
          execFileSync("xdotool", ["key", "Escape"]);
          await sleep(500);
        }
        // cancelled: nothing to say (the undo message's live region is there, but empty)
        expect(await win.find('//*[@role="status"][normalize-space(.)!=""]')).toBeNull();
        await win.close();
        win = null;
      }
    } finally {
      win?.kill();
      win = null;
      await plain.stop();
    }
    expect(existsSync(join(SHOTS, "dialogo-guardar-oscuro.png"))).toBe(true);
  }, 300_000);
});

describe.sequential("restoring the oldest of fifteen backups of today", () => {
  let inst: Installation;
  let driver: Driver;
  let win: AppWindow | null = null;

  journey({}, (j) => ({ inst, driver } = j));

  it("brings its data to the screen, and the copy of before does not take its place", async () => {
    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    await until("the first backup", async () => backups(inst)[0]);
    await win.close();
    // Fifteen of today in all, the others before the app's own: the oldest holds its own rate, 11,00.
    const first = JSON.parse(readFileSync(join(inst.copias, backups(inst)[0]), "utf8"));
    const d = new Date();
    const p2 = (n: number) => String(n).padStart(2, "0");
    const day = `${d.getFullYear()}${p2(d.getMonth() + 1)}${p2(d.getDate())}`;
    const own = backups(inst).length;
    for (let i = 0; i < 15 - own; i++) {
      const data = { ...first.data, kivoFin_tasa: String(11 + i) };
      writeFileSync(join(inst.copias, `kivo-finanzas-${day}-0000${p2(i)}.json`), JSON.stringify({ ...first, data }));
    }
    const oldest = `kivo-finanzas-${day}-000000.json`;
    expect(backups(inst)).toHaveLength(15);
    expect(backups(inst)[0]).toBe(oldest);

    win = await driver.open(APP);
    await win.waitFor(byText("Mi dinero"));
    await win.clickText("Ajustes");
    await win.clickText("Ver todas (15)");
    const rows = await win.findAll(byText("Restaurar", "button"));
    expect(rows).toHaveLength(15);
    await win.click(rows[14]);
    expect(await win.answerDialog(true)).toBe(CONFIRM_RESTORE);
    // The page showed the example data (a new profile's, untouched): no backup of it pushes a copy out.
    const before = backups(inst);
    expect(await win.answerDialog(true)).toBe("Copia restaurada.");
    // The dashboard comes back on the oldest copy's data.
    await win.waitFor('//*[contains(normalize-space(.), "Tasa BCV: Bs 11,00")]');
    expect(storedText(inst, "kivoFin_tasa")).toBe("11");
    expect(backups(inst).slice(0, before.length)).toEqual(before);
    await win.close();
    win = null;
  });
});
