import React from "react";
import { act, cleanup, render } from "@testing-library/react";
import { D_METAS, D_MOVS, D_SALDOS, D_SOBRES, D_VALES, type Movimiento } from "../../src/app/core/catalog";
import { _cancelarProgramado, snapshotData } from "../../src/app/platform/backup";
import { claveDia } from "../../src/app/core/tasas";
import { App, CONFIRMA_RESET } from "../../src/app/state/App";
import { sinHost } from "../fake/enJsdom";

// The screens and the frame are stood in for by components that only keep the properties they got.
type Props = Record<string, any>;
const cap = vi.hoisted(() => ({ props: {} as Record<string, Record<string, unknown>>, montajes: [] as string[] }));
vi.mock("../../src/app/ui/Frame", async () => {
  const R = await import("react");
  return {
    Frame: (p: { children: React.ReactNode }) => {
      cap.props.frame = p;
      return R.createElement(R.Fragment, null, p.children);
    },
  };
});
function pantalla(nombre: string) {
  return async () => {
    const R = await import("react");
    return {
      [nombre]: (p: Props) => {
        cap.props[nombre] = p;
        R.useEffect(() => void cap.montajes.push(nombre), []);
        return null;
      },
    };
  };
}
vi.mock("../../src/app/screens/inicio/Home", pantalla("Home"));
vi.mock("../../src/app/screens/movimientos/Movs", pantalla("Movs"));
vi.mock("../../src/app/screens/informes/Informes", pantalla("Informes"));
vi.mock("../../src/app/screens/sobres/Sobres", pantalla("Sobres"));
vi.mock("../../src/app/screens/metas/Metas", pantalla("Metas"));
vi.mock("../../src/app/screens/vales/Vales", pantalla("Vales"));
vi.mock("../../src/app/screens/asesor/Asesor", pantalla("Asesor"));
vi.mock("../../src/app/screens/ajustes/Ajustes", pantalla("Ajustes"));

const frame = () => cap.props.frame as Props;
const p = (nombre: string) => cap.props[nombre] as Props;
const ir = (id: string) => act(() => frame().setScreen(id));

let escritos: string[];
const realSet = Storage.prototype.setItem;
const guardado = (k: string) => JSON.parse(localStorage.getItem("kivoFin_" + k)!);

function arrancar(ancho = 1024) {
  Object.defineProperty(window, "innerWidth", { value: ancho, configurable: true, writable: true });
  const r = render(<App />);
  return r;
}

const gasto = (monto: number, cur = "USD", cuenta = "efectivo"): Movimiento => ({
  id: 100,
  tipo: "gasto",
  cat: "comida",
  desc: "Pan",
  monto,
  cur,
  cuenta,
  fecha: "5 ene.",
  ts: Date.now(),
});

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute("data-theme");
  cap.props = {};
  cap.montajes = [];
  escritos = [];
  vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, k: string, v: string) {
    escritos.push(k.replace("kivoFin_", ""));
    realSet.call(this, k, v);
  });
  sinHost();
});
afterEach(() => {
  cleanup();
  _cancelarProgramado();
  vi.restoreAllMocks();
});

describe("start", () => {
  it("starts on the seed data and writes every slice once, in the fixed order", () => {
    arrancar();
    expect(escritos).toEqual([
      "theme",
      "tasa",
      "saldos",
      "movs",
      "sobres",
      "metas",
      "vales",
      "tasas",
      "cuentas",
      "categorias",
      "programados",
    ]);
    expect(guardado("tasas")).toEqual([]);
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
    expect(localStorage.getItem("kivoFin_theme")).toBe('"dark"');
    expect(localStorage.getItem("kivoFin_tasa")).toBe("92.47");
    expect(guardado("movs")).toEqual(D_MOVS);
    expect(guardado("metas")).toEqual(D_METAS);
    expect(guardado("vales")).toEqual(D_VALES);
    expect(frame().screen).toBe("home");
    const home = p("Home");
    expect(home.saldos).toEqual(D_SALDOS);
    expect(home.saldos).not.toBe(D_SALDOS); // its own copy: the seed constant never changes
    expect(home.tasa).toBe(92.47);
    expect(home.go).toBe(frame().setScreen);
    expect(home.sobresCalc.map((s: Props) => +s.spent.toFixed(2))).toEqual([42, 6.92, 23.79, 25, 18]);
  });

  it("reads a second start from the store", () => {
    localStorage.setItem("kivoFin_movs", "[]");
    localStorage.setItem("kivoFin_tasa", "36.5");
    localStorage.setItem("kivoFin_theme", '"light"');
    localStorage.setItem("kivoFin_saldos", '{"efectivo":1,"zelle":2,"binance":3,"pm":4,"bsBanco":5}');
    arrancar();
    expect(p("Home").movs).toEqual([]);
    expect(p("Home").tasa).toBe(36.5);
    expect(p("Home").saldos.pm).toBe(4);
    expect(frame().theme).toBe("light");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    expect(p("Home").sobresCalc.every((s: Props) => s.spent === 0)).toBe(true);
  });

  it.each([
    ["a rate of 0", "tasa", "0", 92.47],
    ["a rate of null", "tasa", "null", 92.47],
    ["a rate that is a text", "tasa", '"36"', 92.47],
    ["a rate that overflows", "tasa", "1e999", 92.47],
    // A rate that cannot divide gives way to the starting one (no history here), and the page says so.
    ["a negative rate", "tasa", "-40", 92.47],
    ["a rate of 1e308", "tasa", "1e308", 92.47],
    ["a theme that is no text", "theme", "5", "dark"],
    ["an odd theme text", "theme", '"sepia"', "sepia"],
    ["balances that are a list", "saldos", "[1,2]", D_SALDOS],
    ["balances that are null", "saldos", "null", D_SALDOS],
    ["movements that are an object", "movs", '{"a":1}', D_MOVS],
    ["envelopes that are not JSON", "sobres", "[{", D_SOBRES],
    ["goals that are false", "metas", "false", D_METAS],
    ["IOUs that are a number", "vales", "3", D_VALES],
    ["a list with non-records", "vales", '[null,4,"x",{"id":9}]', [{ id: 9 }]],
  ])("falls back per slice for %s", (_caso, k, texto, esperado) => {
    localStorage.setItem("kivoFin_vales", "[]");
    localStorage.setItem("kivoFin_" + k, texto);
    arrancar();
    expect(guardado(k)).toEqual(esperado);
    if (k !== "vales") expect(guardado("vales")).toEqual([]); // the other slices stay as stored
  });

  it("says so when the stored rate cannot be used, uses the history's latest, and drops the notice once a rate is set", () => {
    localStorage.setItem("kivoFin_tasa", "-40");
    localStorage.setItem("kivoFin_tasas", JSON.stringify([{ fecha: "2026-12-01", tasa: 91.3 }]));
    arrancar();
    expect(p("Home").tasa).toBe(91.3);
    const aviso = () => document.body.textContent ?? "";
    expect(aviso()).toContain(
      "La tasa BCV guardada no era un número válido; se usa Bs 91,30 (la del 01/12/2026 del historial). Revísala en Ajustes.",
    );
    ir("ajustes");
    act(() => p("Ajustes").setTasa(92));
    expect(aviso()).not.toContain("no era un número válido");
  });

  it("keeps NaN out of every figure when stored records hold odd amounts", () => {
    localStorage.setItem("kivoFin_saldos", '{"efectivo":"mucho","pm":100}');
    localStorage.setItem("kivoFin_movs", '[{"tipo":"gasto","cat":"comida","monto":"10","cur":"USD"}]');
    localStorage.setItem("kivoFin_sobres", '[{"id":"comida","budget":null}]');
    localStorage.setItem("kivoFin_tasa", "0");
    arrancar();
    ir("metas");
    expect(p("Metas").gastoMesUSD).toBe(0);
    expect(p("Home").sobresCalc).toEqual([expect.objectContaining({ id: "comida", budget: 0, plan: 0, spent: 0 })]);
    ir("asesor");
    expect(JSON.stringify(p("Asesor").consejos)).not.toMatch(/NaN|Infinity/);
    expect(JSON.stringify(p("Asesor").consejos)).toContain("Mucho bolívar"); // 100 Bs against 0 $
  });
});

describe("actions", () => {
  const tras = (fn: () => void) => {
    escritos = [];
    act(fn);
    return escritos;
  };

  it("addMov puts the movement first and moves its account's balance; writes saldos then movs", () => {
    arrancar();
    const m = gasto(10);
    expect(tras(() => p("Home").go("movs"))).toEqual([]);
    expect(tras(() => p("Movs").addMov(m))).toEqual(["saldos", "movs"]);
    expect(guardado("movs")[0]).toEqual(m);
    expect(guardado("movs")).toHaveLength(9);
    expect(guardado("saldos")).toEqual({ ...D_SALDOS, efectivo: 110 });
    const ingresoBs = { ...gasto(640, "BS", "pm"), tipo: "ingreso" };
    tras(() => p("Movs").addMov(ingresoBs));
    expect(guardado("saldos").pm).toBe(4540);
    // A bolívar movement stores no copy of the day's rate: it follows the history.
    expect(p("Movs").movs[0]).toEqual(ingresoBs);
  });

  it("applies several actions of one event in turn, with one series of writes", () => {
    arrancar();
    ir("movs");
    expect(
      tras(() => {
        p("Movs").addMov(gasto(1));
        p("Movs").addMov(gasto(2));
      }),
    ).toEqual(["saldos", "movs"]);
    expect(guardado("saldos").efectivo).toBe(117);
    expect(
      guardado("movs")
        .map((m: Movimiento) => m.monto)
        .slice(0, 2),
    ).toEqual([2, 1]);
  });

  it("never lets a balance stop being a finite number", () => {
    arrancar();
    ir("movs");
    const enorme = { ...gasto(1.7e308), tipo: "ingreso" };
    tras(() => p("Movs").addMov(enorme));
    expect(tras(() => p("Movs").addMov(enorme))).toEqual([]);
    expect(tras(() => p("Movs").addMov(gasto(NaN)))).toEqual([]);
    expect(guardado("movs")).toHaveLength(9);
    expect(guardado("saldos").efectivo).toBe(120 + 1.7e308);
  });

  it("addMov on an account missing from the balances starts it at 0", () => {
    localStorage.setItem("kivoFin_saldos", '{"efectivo":5}');
    arrancar();
    ir("movs");
    tras(() => p("Movs").addMov(gasto(3, "USD", "zelle")));
    expect(guardado("saldos")).toEqual({ efectivo: 5, zelle: -3 });
  });

  it.each([
    [
      "setSobre",
      "sobres",
      () => p("Sobres").setSobre("antojos", 50),
      () => expect(guardado("sobres")[3]).toEqual({ id: "antojos", budget: 50 }),
    ],
    [
      "setSobre with an unknown id",
      "sobres",
      () => p("Sobres").setSobre("salud", 50),
      () => expect(guardado("sobres")).toEqual(D_SOBRES),
    ],
    ["abonar", "metas", () => p("Metas").abonar(2, 25.5), () => expect(guardado("metas")[1].saved).toBe(105.5)],
    [
      "abonar past the target",
      "metas",
      () => p("Metas").abonar(3, 500),
      () => expect(guardado("metas")[2].saved).toBe(530),
    ],
    [
      "saldar",
      "vales",
      () => p("Vales").saldar(2),
      () => expect(guardado("vales").map((v: Props) => v.id)).toEqual([1, 3]),
    ],
    [
      "saldar with an unknown id",
      "vales",
      () => p("Vales").saldar(99),
      () => expect(guardado("vales")).toEqual(D_VALES),
    ],
  ])("%s writes only its slice and leaves the balances", (_caso, slice, accion, comprobar) => {
    arrancar();
    ir(slice);
    expect(tras(accion)).toEqual([slice]);
    comprobar();
    expect(guardado("saldos")).toEqual(D_SALDOS);
  });

  it("setTasa takes a new rate, ignores the same one and values that are no usable rate", () => {
    arrancar();
    ir("ajustes");
    expect(tras(() => p("Ajustes").setTasa(36.5))).toEqual(["tasa", "tasas"]);
    expect(p("Ajustes").tasa).toBe(36.5);
    expect(guardado("tasas")).toEqual([{ fecha: claveDia(new Date()), tasa: 36.5 }]);
    for (const x of [36.5, 0, NaN, Infinity, -Infinity, -3, 1e-300, 1e13])
      expect(tras(() => p("Ajustes").setTasa(x))).toEqual([]);
  });

  it("a new rate changes the bolívar figures and the advice", () => {
    arrancar();
    ir("asesor");
    const antes = p("Asesor").consejos;
    ir("ajustes");
    act(() => p("Ajustes").setTasa(10));
    ir("asesor");
    expect(p("Asesor").consejos).not.toEqual(antes);
    expect(p("Asesor").consejos[0].titulo).toBe("Mucho bolívar en el bolsillo");
  });

  it("toggleTheme flips dark and light, and any other value to dark", () => {
    localStorage.setItem("kivoFin_theme", '"sepia"');
    arrancar();
    expect(document.documentElement.getAttribute("data-theme")).toBe("sepia");
    expect(tras(() => frame().toggleTheme())).toEqual(["theme"]);
    expect(guardado("theme")).toBe("dark");
    tras(() => frame().toggleTheme());
    expect(guardado("theme")).toBe("light");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    expect(frame().theme).toBe("light");
  });

  it("reset asks first; declined it changes and writes nothing", () => {
    arrancar();
    ir("ajustes");
    const confirmar = vi.fn(() => false);
    window.confirm = confirmar;
    expect(tras(() => p("Ajustes").reset())).toEqual([]);
    expect(confirmar).toHaveBeenCalledWith(CONFIRMA_RESET);
    expect(guardado("movs")).toEqual(D_MOVS);
  });

  it("reset accepted empties the data, keeps rate, theme and screen, and writes five slices in order", () => {
    arrancar();
    ir("ajustes");
    act(() => p("Ajustes").setTasa(40));
    window.confirm = vi.fn(() => true);
    expect(tras(() => p("Ajustes").reset())).toEqual(["saldos", "movs", "sobres", "metas", "vales"]);
    expect(guardado("movs")).toEqual([]);
    expect(guardado("vales")).toEqual([]);
    expect(guardado("saldos")).toEqual({ efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 });
    expect(guardado("sobres")).toEqual(D_SOBRES.map((s) => ({ ...s, budget: 0 })));
    expect(guardado("metas")).toEqual([
      { id: 1, name: "Fondo de emergencia", emoji: "🛟", target: 300, saved: 0, fija: true },
    ]);
    expect(localStorage.getItem("kivoFin_tasa")).toBe("40");
    expect(frame().screen).toBe("ajustes");
    ir("asesor");
    expect(p("Asesor").consejos.map((c: Props) => c.nivel)).toEqual(["alto"]);
  });
});

describe("screens and layout", () => {
  it.each([
    [
      "movs",
      "Movs",
      [
        "movs",
        "addMov",
        "editMov",
        "delMov",
        "tasa",
        "tasas",
        "valor",
        "filtroInicial",
        "exportar",
        "pedido",
        "abrirCsv",
        "importarMovs",
        "mapeoCsv",
        "saldos",
        "repetir",
        "verProgramados",
      ],
    ],
    [
      "informes",
      "Informes",
      [
        "movs",
        "saldos",
        "sobres",
        "tasas",
        "tasa",
        "theme",
        "verMovs",
        "exportar",
        "vista",
        "setVista",
        "imprimir",
        "programadoDelMes",
      ],
    ],
    [
      "sobres",
      "Sobres",
      ["sobresCalc", "sinSobre", "setSobre", "arrastrarDeuda", "crearSobre", "mes", "setMes", "programado"],
    ],
    ["metas", "Metas", ["metas", "abonar", "gastoMesUSD", "retirar", "addMeta", "editMeta", "delMeta"]],
    ["vales", "Vales", ["vales", "tasa", "saldar", "addVale", "editVale", "abonarVale", "delVale"]],
    ["asesor", "Asesor", ["consejos"]],
    [
      "ajustes",
      "Ajustes",
      [
        "tasa",
        "setTasa",
        "reset",
        "tasas",
        "tasaDia",
        "quitarTasaDia",
        "importarTasas",
        "abrirTexto",
        "catalogo",
        "avisos",
        "setAvisos",
      ],
    ],
  ])("screen %s gets %s with its properties", (id, nombre, claves) => {
    arrancar();
    ir(id);
    expect(frame().screen).toBe(id);
    expect(Object.keys(p(nombre)).sort()).toEqual([...claves].sort());
  });

  it("opens Movements with the filters a report asks for, and without them from the navigation", () => {
    arrancar();
    ir("informes");
    act(() => p("Informes").verMovs({ cat: "comida", desde: "01/12/2026" }));
    expect(frame().screen).toBe("movs");
    expect(p("Movs").filtroInicial).toEqual({ cat: "comida", desde: "01/12/2026" });
    ir("home");
    ir("movs");
    expect(p("Movs").filtroInicial).toBeUndefined();
  });

  it("creates a screen afresh when it is shown again", () => {
    arrancar();
    ir("movs");
    ir("home");
    ir("movs");
    expect(cap.montajes).toEqual(["Home", "Movs", "Home", "Movs"]);
  });

  it.each([
    [860, true],
    [859, false],
  ])("at %i px wide isDesktop is %s, and it follows resizing", (ancho, escritorio) => {
    const r = arrancar(ancho);
    expect(frame().isDesktop).toBe(escritorio);
    act(() => {
      (window as { innerWidth: number }).innerWidth = escritorio ? 500 : 1200;
      window.dispatchEvent(new Event("resize"));
    });
    expect(frame().isDesktop).toBe(!escritorio);
    const quitar = vi.spyOn(window, "removeEventListener");
    r.unmount();
    expect(quitar).toHaveBeenCalledWith("resize", expect.any(Function));
  });

  it("keeps the envelope figures and the advice when a drawing changes none of their inputs", () => {
    arrancar();
    ir("asesor");
    const consejos = p("Asesor").consejos;
    escritos = [];
    act(() => {
      (window as { innerWidth: number }).innerWidth = 500;
      window.dispatchEvent(new Event("resize"));
    });
    expect(p("Asesor").consejos).toBe(consejos);
    expect(escritos).toEqual([]);
  });
});

describe("undo message", () => {
  const deshacerBtn = () => document.querySelector<HTMLButtonElement>('[role="status"] button');

  it("shows after a change, puts the store back as it was, and leaves after about eight seconds", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      arrancar();
      ir("movs");
      act(() => p("Movs").delMov(2, 1));
      expect(guardado("saldos").efectivo).toBe(162);
      expect(document.querySelector('[role="status"]')!.textContent).toBe("Movimiento eliminadoDeshacer");
      escritos = [];
      act(() => deshacerBtn()!.click());
      expect(escritos).toEqual(["saldos", "movs"]);
      expect(guardado("movs")).toEqual(D_MOVS);
      expect(guardado("saldos")).toEqual(D_SALDOS);
      expect(deshacerBtn()).toBeNull();

      act(() => p("Movs").addMov(gasto(5)));
      act(() => void vi.advanceTimersByTime(7_900));
      expect(deshacerBtn()).not.toBeNull();
      act(() => void vi.advanceTimersByTime(200));
      expect(deshacerBtn()).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it("Ctrl+Z undoes while the message shows, but not inside a text field; a reset can be undone", () => {
    arrancar();
    ir("ajustes");
    window.confirm = vi.fn(() => true);
    act(() => p("Ajustes").reset());
    const campo = document.body.appendChild(document.createElement("input"));
    act(() => void campo.dispatchEvent(new KeyboardEvent("keydown", { key: "z", ctrlKey: true, bubbles: true })));
    expect(guardado("movs")).toEqual([]);
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "z", ctrlKey: true })));
    expect(guardado("movs")).toEqual(D_MOVS);
    expect(guardado("metas")).toEqual(D_METAS);
    campo.remove();
  });
});

describe("the rate of every day and the month shown", () => {
  const hoy = () => claveDia(new Date());
  const tras = (fn: () => void) => {
    escritos = [];
    act(fn);
    return escritos;
  };
  const deshacer = () =>
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "z", ctrlKey: true })));

  it.each([
    // The example movements are undated, so only today's rate revalues them.
    [
      "a day's rate",
      (a: Props) => a.tasaDia("2026-01-05", 40),
      "Tasa del día guardada · Ningún movimiento cambia de valor en $",
    ],
    [
      "a deletion",
      (a: Props) => a.quitarTasaDia("2026-01-04"),
      "Tasa del día eliminada · Ningún movimiento cambia de valor en $",
    ],
    [
      "an import",
      (a: Props) =>
        a.importarTasas(
          [{ fecha: "2026-01-02", tasa: 30 }],
          [
            { fecha: "2026-01-04", tasa: 33 },
            { fecha: hoy(), tasa: 99 },
          ],
        ),
      "Tasas importadas · Cambia el valor en $ de 2 movimientos",
    ],
  ])("%s is stored, and undone as one change", (_c, accion, texto) => {
    localStorage.setItem(
      "kivoFin_tasas",
      JSON.stringify([
        { fecha: "2026-01-04", tasa: 35 },
        { fecha: hoy(), tasa: 92.47 },
      ]),
    );
    arrancar();
    ir("ajustes");
    const antes = guardado("tasas");
    expect(tras(() => accion(p("Ajustes")))[0]).toMatch(/^tasa/);
    expect(guardado("tasas")).not.toEqual(antes);
    expect(document.querySelector('[role="status"]')!.textContent).toBe(texto + "Deshacer");
    deshacer();
    expect(guardado("tasas")).toEqual(antes);
    expect(localStorage.getItem("kivoFin_tasa")).toBe("92.47");
  });

  it("an import that sets today's rate moves the dashboard's rate with it", () => {
    arrancar();
    ir("ajustes");
    act(() => p("Ajustes").importarTasas([{ fecha: hoy(), tasa: 50 }], []));
    expect(localStorage.getItem("kivoFin_tasa")).toBe("50");
  });

  it("switching the month changes the figures shown and nothing stored", () => {
    const ahora = new Date();
    const pasado = new Date(ahora.getFullYear(), ahora.getMonth() - 1, 10, 12).getTime();
    localStorage.setItem(
      "kivoFin_movs",
      JSON.stringify([
        {
          id: 1,
          tipo: "gasto",
          cat: "comida",
          desc: "Mercado",
          monto: 3600,
          cur: "BS",
          cuenta: "pm",
          fecha: "",
          ts: pasado,
          tasa: 36,
        },
      ]),
    );
    arrancar();
    const mes = p("Home").mes;
    ir("sobres");
    expect(p("Sobres").sobresCalc[0].spent).toBe(0);
    const anterior = { y: mes.m === 0 ? mes.y - 1 : mes.y, m: (mes.m + 11) % 12 };
    expect(tras(() => p("Sobres").setMes(anterior))).toEqual([]);
    expect(p("Sobres").mes).toEqual(anterior);
    expect(p("Sobres").sobresCalc[0].spent).toBe(100);
    // Today's rate changes: last month's groceries keep their dollars.
    ir("ajustes");
    act(() => p("Ajustes").setTasa(92));
    ir("home");
    expect(p("Home").mes).toEqual(anterior);
    ir("sobres");
    expect(p("Sobres").sobresCalc[0].spent).toBe(100);
  });
});

describe("the month's totals", () => {
  it("the dashboard gets the current month's and the shown month's, each following the movements", () => {
    const ahora = new Date();
    const pasado = new Date(ahora.getFullYear(), ahora.getMonth() - 1, 10, 12).getTime();
    const mov = (id: number, monto: number, cur: string, ts: number, tasa?: number) => ({
      id,
      tipo: "gasto",
      cat: "comida",
      desc: "Mercado",
      monto,
      cur,
      cuenta: cur === "BS" ? "pm" : "efectivo",
      fecha: "",
      ts,
      ...(tasa ? { tasa } : {}),
    });
    localStorage.setItem(
      "kivoFin_movs",
      JSON.stringify([mov(2, 10, "USD", ahora.getTime()), mov(1, 3600, "BS", pasado, 36)]),
    );
    arrancar();
    const mes = p("Home").mes;
    act(() => p("Home").setMes({ y: mes.m === 0 ? mes.y - 1 : mes.y, m: (mes.m + 11) % 12 }));
    expect(p("Home").totales).toEqual({
      actual: { gastoMesUSD: 10, ingresoMesUSD: 0 },
      visto: { gastoMesUSD: 100, ingresoMesUSD: 0 },
    });
    ir("movs");
    act(() => p("Movs").addMov(mov(3, 5, "USD", Date.now())));
    ir("home");
    expect(p("Home").totales).toEqual({
      actual: { gastoMesUSD: 15, ingresoMesUSD: 0 },
      visto: { gastoMesUSD: 100, ingresoMesUSD: 0 },
    });
  });
});

describe("data of earlier versions and backups", () => {
  it("Bs movements without a rate and no history compute exactly as before, at today's rate", () => {
    const ts = Date.now();
    const movs = [
      { id: 1, tipo: "gasto", cat: "comida", desc: "Mercado", monto: 1234.56, cur: "BS", cuenta: "pm", fecha: "", ts },
      { id: 2, tipo: "ingreso", cat: "sueldo", desc: "Pago", monto: 999.9, cur: "BS", cuenta: "pm", fecha: "", ts },
    ];
    localStorage.setItem("kivoFin_movs", JSON.stringify(movs));
    localStorage.setItem("kivoFin_tasa", "36.5");
    arrancar();
    expect(p("Home").sobresCalc[0].spent).toBe(1234.56 / 36.5);
    ir("metas");
    expect(p("Metas").gastoMesUSD).toBe(1234.56 / 36.5);
  });

  it("a backup carries the history", () => {
    arrancar();
    ir("ajustes");
    act(() => p("Ajustes").tasaDia("2026-01-05", 40));
    expect(JSON.parse(snapshotData().kivoFin_tasas)).toContainEqual({ fecha: "2026-01-05", tasa: 40 });
  });
});
