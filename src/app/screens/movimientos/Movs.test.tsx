import React from "react";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { D_MOVS, type Movimiento } from "../../core/catalog";
import { hoy } from "../../core/dias";
import { TASA_INVALIDA } from "../../core/tasas";
import { dinero } from "../../core/montos";
import { Movs } from "./Movs";

function movs(lista: Movimiento[] = [], tasa = 92.47) {
  const addMov = vi.fn();
  const r = render(<Movs movs={lista} addMov={addMov} tasa={tasa} />);
  return { addMov, ...r };
}

const abrir = () => fireEvent.click(screen.getByRole("button", { name: "＋ Anotar movimiento" }));
const escribir = (label: string, v: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: v } });
const guardar = () => fireEvent.click(screen.getByRole("button", { name: "Guardar" }));

describe("saving", () => {
  it("builds the movement from the form, folds it and keeps type, category and account", () => {
    const { addMov } = movs();
    abrir();
    fireEvent.click(screen.getByRole("button", { name: "＋ Ingreso" }));
    fireEvent.click(screen.getByRole("button", { name: "🏷️ Venta / negocio" }));
    escribir("Descripción", "  venta de tortas  ");
    fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: "pm" } });
    escribir("Monto", "12,5");
    const antes = Date.now();
    guardar();
    expect(addMov).toHaveBeenCalledTimes(1);
    const m = addMov.mock.calls[0][0] as Movimiento;
    expect(Object.keys(m)).toEqual(["id", "tipo", "cat", "desc", "monto", "cur", "cuenta", "fecha", "ts"]);
    expect(m).toMatchObject({
      tipo: "ingreso",
      cat: "venta",
      desc: "venta de tortas",
      monto: 12.5,
      cur: "BS",
      cuenta: "pm",
      fecha: hoy(),
    });
    expect(m.ts).toBeGreaterThanOrEqual(antes);
    expect(m.id).toBe(m.ts);
    expect(screen.queryByRole("button", { name: "Guardar" })).toBeNull();

    abrir();
    expect(screen.getByRole("button", { name: "＋ Ingreso" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "🏷️ Venta / negocio" }).getAttribute("aria-pressed")).toBe("true");
    expect((screen.getByLabelText("Cuenta") as HTMLSelectElement).value).toBe("pm");
    expect((screen.getByLabelText("Descripción") as HTMLInputElement).value).toBe("");
    expect((screen.getByLabelText("Monto") as HTMLInputElement).value).toBe("");
  });

  it.each([
    ["empty amount", "pan", ""],
    ["zero", "pan", "0"],
    ["zero with decimals", "pan", "0,00"],
    ["negative", "pan", "-5"],
    ["no number", "pan", "abc"],
    ["a number followed by text", "pan", "12abc"],
    ["a thousands group of two digits", "pan", "1.23.456"],
    ["too large to hold", "pan", "1e400"],
    ["blank description", "   ", "5"],
  ])("does nothing for %s and keeps the form open with its text", (_c, desc, monto) => {
    const { addMov } = movs();
    abrir();
    escribir("Descripción", desc);
    escribir("Monto", monto);
    guardar();
    expect(addMov).not.toHaveBeenCalled();
    expect((screen.getByLabelText("Descripción") as HTMLInputElement).value).toBe(desc);
    expect((screen.getByLabelText("Monto") as HTMLInputElement).value).toBe(monto);
  });

  it("the Enter key in a field saves nothing", () => {
    const { addMov } = movs();
    abrir();
    escribir("Descripción", "pan");
    escribir("Monto", "5");
    fireEvent.keyDown(screen.getByLabelText("Monto"), { key: "Enter" });
    fireEvent.submit(screen.getByLabelText("Monto"));
    expect(addMov).not.toHaveBeenCalled();
  });
});

describe("the form", () => {
  it("a cancel keeps what was typed", () => {
    movs();
    abrir();
    escribir("Descripción", "pasaje");
    fireEvent.click(screen.getByRole("button", { name: "✕ Cancelar" }));
    expect(screen.queryByLabelText("Descripción")).toBeNull();
    abrir();
    expect((screen.getByLabelText("Descripción") as HTMLInputElement).value).toBe("pasaje");
  });

  it("type buttons show their catalogue and put the category back to its default", () => {
    movs();
    abrir();
    const chips = () =>
      screen.getAllByRole("button", { pressed: false }).length +
      screen.getAllByRole("button", { pressed: true }).length -
      3;
    fireEvent.click(screen.getByRole("button", { name: "🚌 Transporte" }));
    fireEvent.click(screen.getByRole("button", { name: "− Gasto" }));
    expect(screen.getByRole("button", { name: "🛒 Comida y mercado" }).getAttribute("aria-pressed")).toBe("true");
    expect(chips()).toBe(8);
    fireEvent.click(screen.getByRole("button", { name: "＋ Ingreso" }));
    expect(chips()).toBe(6);
    const sueldo = screen.getByRole("button", { name: "💼 Sueldo / quincena" });
    expect(sueldo.getAttribute("aria-pressed")).toBe("true");
    expect(sueldo.style.background).toMatch(/#2ED8A322|rgba\(46, 216, 163, 0\.13/i);
  });

  it.each([
    // typed, amount saved, field once it lost the focus
    ["36,5", 36.5, "36,50"],
    ["1.234,56", 1234.56, "1.234,56"],
    ["2.200", 2200, "2.200,00"],
    ["12,5", 12.5, "12,50"],
    ["12.5", 12.5, "12,50"],
    [" 0,125 ", 0.125, "0,125"],
  ])("reads %j as %s, and shows %j when the field loses the focus", (typed, monto, shown) => {
    const { addMov } = movs();
    abrir();
    escribir("Descripción", "pan");
    const campo = screen.getByLabelText("Monto") as HTMLInputElement;
    fireEvent.focus(campo);
    escribir("Monto", typed);
    expect(campo.value).toBe(typed); // kept as typed while it has the focus
    fireEvent.blur(campo);
    expect(campo.value).toBe(shown);
    expect(campo.getAttribute("aria-invalid")).toBeNull();
    guardar();
    expect(addMov.mock.calls[0][0]).toMatchObject({ monto });
  });

  it("keeps refused text as typed, marked invalid, through the loss of focus", () => {
    movs();
    abrir();
    const campo = screen.getByLabelText("Monto") as HTMLInputElement;
    escribir("Monto", "12,");
    expect(campo.value).toBe("12,");
    escribir("Monto", "abc");
    fireEvent.blur(campo);
    expect(campo.value).toBe("abc");
    expect(campo.getAttribute("aria-invalid")).toBe("true");
  });

  it("a bolívar account changes the placeholder and shows the conversion", () => {
    movs();
    abrir();
    expect(screen.getByLabelText("Monto").getAttribute("placeholder")).toBe("Monto en $");
    escribir("Monto", "925");
    expect(screen.queryByText(/a la tasa/)).toBeNull();
    fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: "bsBanco" } });
    expect(screen.getByLabelText("Monto").getAttribute("placeholder")).toBe("Monto en Bs");
    expect(screen.getByText("≈ $10,00 a la tasa de hoy (Bs 92,47)")).toBeTruthy();
    escribir("Monto", "9.247");
    expect(screen.getByText("≈ $100,00 a la tasa de hoy (Bs 92,47)")).toBeTruthy();
    escribir("Monto", "0");
    expect(screen.queryByText(/a la tasa/)).toBeNull();
  });

  it("offers the accounts in catalogue order with their currency", () => {
    movs();
    abrir();
    const opts = within(screen.getByLabelText("Cuenta"))
      .getAllByRole("option")
      .map((o) => o.textContent);
    expect(opts).toEqual([
      "💵 Efectivo $ ($)",
      "🏦 Zelle ($)",
      "🪙 Binance USDT ($)",
      "📱 Pago Móvil (Bs)",
      "🏛️ Cuenta en Bs (Bs)",
    ]);
  });
});

describe("the list", () => {
  const filas = () => screen.getAllByRole("listitem").map((li) => li.textContent);

  it("draws every movement with its second line and signed amount", () => {
    movs(D_MOVS);
    const f = filas();
    expect(f).toHaveLength(8);
    expect(f[0]).toBe("💼Quincena" + "Sueldo / quincena · Zelle · 1 jul" + "＋$180,00");
    expect(f[1]).toBe("🛒Mercado semanal" + "Comida y mercado · Efectivo $ · 1 jul" + "−$42,00");
    expect(f[2]).toContain("−Bs 640,00");
  });

  it("falls back for a category or account it does not know, and never shows NaN", () => {
    const base = { id: 1, tipo: "gasto", desc: "d", monto: 3900, cur: "BS", fecha: "1 jul" };
    movs([
      { ...base, id: 1, cat: "viajes", cuenta: "pm" },
      { ...base, id: 2, tipo: "ingreso", cat: "otros", cuenta: "paypal" },
      { ...base, id: 2, cat: "constructor", cuenta: "" },
      { ...base, id: 4, cat: "comida", cuenta: "pm", monto: "x" as unknown as number },
    ]);
    const f = filas();
    expect(f[0]).toBe("📌d" + "Otros · Pago Móvil · 1 jul" + "−Bs 3.900,00");
    expect(f[1]).toBe("📌d" + "Otros · paypal · 1 jul" + "＋Bs 3.900,00");
    expect(f[2]).toContain("Otros · Cuenta desconocida · 1 jul");
    expect(f[3]).not.toMatch(/NaN|Infinity/);
  });

  it("with no movements shows no list at all", () => {
    movs([]);
    expect(screen.queryByRole("list")).toBeNull();
  });
});

describe("months, search and filters", () => {
  const dia = (y: number, m: number, d: number) => new Date(y, m - 1, d, 12).getTime();
  const base = { tipo: "gasto", cat: "comida", cur: "USD", cuenta: "efectivo", fecha: "" };
  const HOGAR: Movimiento[] = [
    { ...base, id: 1, desc: "Café de la esquina", monto: 3, ts: dia(2027, 1, 5) },
    {
      ...base,
      id: 2,
      desc: "Sueldo",
      tipo: "ingreso",
      cat: "sueldo",
      monto: 500,
      cuenta: "zelle",
      ts: dia(2026, 12, 30),
    },
    { ...base, id: 3, desc: "Cafetería", monto: 4000, cur: "BS", cuenta: "pm", ts: dia(2026, 12, 2) },
  ];

  // The screen over a list that edits really change, as App does.
  function ConDatos() {
    const [lista, setLista] = React.useState(HOGAR);
    return (
      <Movs
        movs={lista}
        addMov={() => {}}
        tasa={40}
        editMov={(id, m) => setLista((l) => l.map((x) => (x.id === id ? { ...m, id } : x)))}
      />
    );
  }
  const buscador = () => screen.getByRole("searchbox", { name: "Buscar" }) as HTMLInputElement;
  const meses = () => screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent);
  const descripciones = () => screen.getAllByRole("listitem").map((li) => li.querySelector("span span")?.textContent);

  it("groups the list by month, newest first, each with its figures", () => {
    render(<ConDatos />);
    expect(meses()).toEqual(["enero 2027", "diciembre 2026"]);
    const diciembre = screen.getByRole("heading", { name: "diciembre 2026" }).parentElement!.parentElement!;
    expect(diciembre.textContent).toBe(
      "diciembre 2026＋$400,00" +
        "entró $500,00 · salió $100,00" +
        "en Bs: entró Bs 0,00 · salió Bs 4.000,00 · −Bs 4.000,00",
    );
  });

  it("finds with an accent left out, counts and totals what it found, and keeps the search through an edit", () => {
    render(<ConDatos />);
    fireEvent.change(buscador(), { target: { value: "cafe" } });
    expect(descripciones()).toEqual(["Café de la esquina", "Cafetería"]);
    expect(screen.getByRole("status").textContent).toBe("2 movimientos");
    expect(screen.getByRole("search").textContent).toContain("entró $0,00 · salió $103,00");

    fireEvent.click(screen.getAllByRole("listitem")[1].querySelector("button")!);
    expect(buscador().value).toBe("cafe");
    escribir("Descripción", "Cafetería del centro");
    fireEvent.click(screen.getByRole("button", { name: "Guardar cambios" }));
    expect(buscador().value).toBe("cafe");
    expect(descripciones()).toEqual(["Café de la esquina", "Cafetería del centro"]);
  });

  it("a filter and the clear button", () => {
    render(<ConDatos />);
    fireEvent.click(screen.getByRole("button", { name: "Filtros" }));
    fireEvent.change(screen.getByLabelText("Moneda"), { target: { value: "BS" } });
    expect(descripciones()).toEqual(["Cafetería"]);
    expect(screen.getByRole("button", { name: "Filtros (1)" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Quitar búsqueda y filtros" }));
    expect(descripciones()).toHaveLength(3);
    expect((screen.getByLabelText("Moneda") as HTMLSelectElement).value).toBe("");
    expect(screen.queryByRole("status")).toBeNull();
  });

  // WebKitGTK paints a native list with the light system theme, the dark theme's light text unreadable on it.
  it.each([
    ["Tipo", "Todos los tipos"],
    ["Cuenta", "Todas las cuentas"],
    ["Categoría", "Todas las categorías"],
    ["Moneda", "Dólares y bolívares"],
  ])("the %s filter is drawn in the theme's colours, not the system's", (label, primera) => {
    render(<ConDatos />);
    fireEvent.click(screen.getByRole("button", { name: "Filtros" }));
    const lista = within(screen.getByRole("search")).getByLabelText(label) as HTMLSelectElement;
    expect(lista.getAttribute("style")).toMatch(/(^|;\s*)appearance: none/);
    expect(lista.options[0].text).toBe(primera);
  });

  it("Ctrl+F goes to the search; Esc clears the text, and again the filters", () => {
    render(<ConDatos />);
    fireEvent.keyDown(window, { key: "f", ctrlKey: true });
    expect(document.activeElement).toBe(buscador());
    fireEvent.click(screen.getByRole("button", { name: "Filtros" }));
    fireEvent.change(screen.getByLabelText("Tipo"), { target: { value: "gasto" } });
    fireEvent.change(buscador(), { target: { value: "sueldo" } });
    expect(screen.queryAllByRole("listitem")).toHaveLength(0);
    fireEvent.keyDown(buscador(), { key: "Escape" });
    expect(buscador().value).toBe("");
    expect(descripciones()).toEqual(["Café de la esquina", "Cafetería"]);
    fireEvent.keyDown(buscador(), { key: "Escape" });
    expect(descripciones()).toHaveLength(3);
  });

  it("a day that is no date says so once the field is left, and filters by nothing", () => {
    render(<ConDatos />);
    fireEvent.click(screen.getByRole("button", { name: "Filtros" }));
    const desde = screen.getByLabelText("Desde (día/mes/año)");
    fireEvent.change(desde, { target: { value: "1/13" } });
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.blur(desde);
    expect(screen.getByRole("alert").textContent).toContain("Escribe la fecha como día/mes/año");
    expect(descripciones()).toHaveLength(3);
    fireEvent.change(desde, { target: { value: "1/1/2027" } });
    expect(descripciones()).toEqual(["Café de la esquina"]);
  });
});

describe("the dollar hint of a bolívar movement", () => {
  const historial = [
    { fecha: "2026-12-15", tasa: 88.1 },
    { fecha: "2025-06-01", tasa: 30 },
  ].reverse();
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2027, 0, 2, 10));
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    // date typed, own rate typed, the hint, what is saved
    ["15/12/2026", "", "≈ $104,99 a la tasa del 15/12/2026 (Bs 88,10)", {}],
    ["20/12/2026", "", "≈ $104,99 a la tasa del 15/12/2026 (Bs 88,10)", {}],
    ["02/01/2027", "", "≈ $99,62 a la tasa de hoy (Bs 92,85)", {}],
    ["10/06/2025", "", "≈ $308,33 a la tasa del 01/06/2025 (Bs 30,00)", {}],
    ["15/12/2026", "100", "≈ $92,50 a la tasa de esta operación (Bs 100,00)", { tasa: 100, tasaPropia: true }],
    ["31/02/2026", "", "≈ $99,62 a la tasa de hoy (Bs 92,85)", null],
  ])("%s with own rate %j: %s", (fecha, propia, pista, guardado) => {
    const addMov = vi.fn();
    render(<Movs movs={[]} addMov={addMov} tasa={92.85} tasas={historial} />);
    abrir();
    fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: "pm" } });
    escribir("Descripción", "Mercado");
    escribir("Monto", "9.250");
    escribir("Fecha (día/mes/año)", fecha);
    escribir("Tasa de esta operación", propia);
    expect(screen.getByText(pista)).toBeTruthy();
    guardar();
    if (guardado === null) return expect(addMov).not.toHaveBeenCalled();
    const m = addMov.mock.calls[0][0] as Movimiento;
    expect({ tasa: m.tasa, tasaPropia: m.tasaPropia }).toEqual({ tasa: undefined, tasaPropia: undefined, ...guardado });
  });

  it("refuses a rate of its own that is no usable rate", () => {
    const addMov = vi.fn();
    render(<Movs movs={[]} addMov={addMov} tasa={92.85} tasas={historial} />);
    abrir();
    fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: "pm" } });
    escribir("Descripción", "Mercado");
    escribir("Monto", "100");
    escribir("Tasa de esta operación", "2.000.000.000.000");
    guardar();
    expect(addMov).not.toHaveBeenCalled();
    expect(screen.getByRole("alert").textContent).toBe(TASA_INVALIDA);
  });
});

describe("a price in dollars paid in bolívares", () => {
  const historial = [
    { fecha: "2025-06-01", tasa: 30 },
    { fecha: "2026-12-15", tasa: 86.75 },
  ];
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date(2027, 0, 2, 10));
  });
  afterEach(() => vi.useRealTimers());

  const anotar = (pasos: [string, string][]) => {
    const addMov = vi.fn();
    render(<Movs movs={[]} addMov={addMov} tasa={92.85} tasas={historial} />);
    abrir();
    fireEvent.change(screen.getByLabelText("Cuenta"), { target: { value: "pm" } });
    escribir("Descripción", "Condominio");
    fireEvent.click(screen.getByRole("button", { name: "Precio en $" }));
    for (const [campo, v] of pasos) escribir(campo, v);
    return addMov;
  };

  it.each([
    // fields typed in order, the line under the price, what is saved: Bs paid and the rate kept
    [
      [
        ["Fecha (día/mes/año)", "20/12/2026"],
        ["Precio en $", "45"],
      ],
      "del 15/12/2026 (Bs 86,75)",
      3903.75,
      86.75,
    ],
    [[["Precio en $", "45"]], "de hoy (Bs 92,85)", 4178.25, 92.85],
    [
      [
        ["Precio en $", "45"],
        ["Fecha (día/mes/año)", "10/06/2025"],
      ],
      "del 01/06/2025 (Bs 30,00)",
      1350,
      30,
    ],
    [
      [
        ["Precio en $", "45"],
        ["Fecha (día/mes/año)", "20/12/2026"],
        ["Tasa de esta operación", "90"],
      ],
      "de esta operación (Bs 90,00)",
      4050,
      90,
    ],
    // The day changed before saving: the Bs follow the new day's rate.
    [
      [
        ["Fecha (día/mes/año)", "20/12/2026"],
        ["Precio en $", "45,99"],
        ["Fecha (día/mes/año)", "02/01/2027"],
      ],
      "de hoy (Bs 92,85)",
      4270.17,
      92.85,
    ],
  ] as [[string, string][], string, number, number][])("%j shows the Bs %s", (pasos, deTasa, bs, tasa) => {
    const addMov = anotar(pasos);
    expect(screen.getByText(`= Bs ${dinero(bs)} a la tasa ${deTasa}`)).toBeTruthy();
    expect(screen.queryByLabelText("Monto")).toBeNull();
    guardar();
    const m = addMov.mock.calls[0][0] as Movimiento;
    expect(m).toMatchObject({ monto: bs, cur: "BS", cuenta: "pm", tasa, tasaPropia: true });
    expect(m.precioUSD).toBe(
      Number(
        pasos
          .filter((p) => p[0] === "Precio en $")
          .pop()![1]
          .replace(",", "."),
      ),
    );
  });

  it("saves nothing without a price, and back on Bs the amount is what was typed in Bs", () => {
    const addMov = anotar([["Precio en $", "abc"]]);
    guardar();
    expect(addMov).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Monto en Bs" }));
    escribir("Monto", "640");
    guardar();
    const m = addMov.mock.calls[0][0] as Movimiento;
    expect(m.monto).toBe(640);
    expect(m).not.toHaveProperty("precioUSD");
    expect(m).not.toHaveProperty("tasaPropia");
  });

  it("a dollar account offers no price: its amount is in $ already", () => {
    render(<Movs movs={[]} addMov={() => {}} tasa={92.85} />);
    abrir();
    expect(screen.queryByRole("button", { name: "Precio en $" })).toBeNull();
  });

  it("the list shows the Bs paid, the price and its rate; corrected, it keeps them", () => {
    const m: Movimiento = {
      id: 9,
      tipo: "gasto",
      cat: "servicios",
      desc: "Condominio",
      monto: 3903.75,
      cur: "BS",
      cuenta: "pm",
      fecha: "20 dic",
      ts: new Date(2026, 11, 20, 12).getTime(),
      tasa: 86.75,
      tasaPropia: true,
      precioUSD: 45,
    };
    const editMov = vi.fn();
    // A later correction of that day's rate is in the history: the movement keeps its own.
    render(
      <Movs movs={[m]} addMov={() => {}} editMov={editMov} tasa={92.85} tasas={[{ fecha: "2026-12-15", tasa: 99 }]} />,
    );
    const fila = screen.getByRole("button", { name: /Condominio/ });
    expect(fila.textContent).toContain("−Bs 3.903,75· $45,00 a 86,75");
    fireEvent.click(fila);
    expect((screen.getByLabelText("Precio en $") as HTMLInputElement).value).toBe("45");
    escribir("Descripción", "Condominio de enero");
    fireEvent.click(screen.getByRole("button", { name: "Guardar cambios" }));
    expect(editMov.mock.calls[0][1]).toMatchObject({ monto: 3903.75, tasa: 86.75, tasaPropia: true, precioUSD: 45 });
  });
});
