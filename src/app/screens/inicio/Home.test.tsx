import React from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import { D_METAS, D_MOVS, D_SALDOS, type Meta, type Movimiento, type Saldos, type SobreCalc } from "../../core/catalog";
import { saludScore } from "../../core/advisor";
import { Home } from "./Home";

vi.mock("../../core/advisor", async (orig) => ({
  ...(await orig<typeof import("../../core/advisor")>()),
  saludScore: vi.fn(() => 77),
}));
const score = vi.mocked(saludScore);

const SOBRES_SEED: SobreCalc[] = [
  { id: "comida", budget: 120, spent: 42 },
  { id: "transporte", budget: 25, spent: 640 / 92.47 },
  { id: "servicios", budget: 45, spent: 2200 / 92.47 },
  { id: "antojos", budget: 35, spent: 25 },
  { id: "familia", budget: 40, spent: 18 },
];

function home(
  o: { saldos?: Saldos; tasa?: number; movs?: Movimiento[]; sobresCalc?: SobreCalc[]; metas?: Meta[] } = {},
) {
  const go = vi.fn();
  const r = render(
    <Home
      saldos={o.saldos ?? D_SALDOS}
      tasa={o.tasa ?? 92.47}
      movs={o.movs ?? D_MOVS}
      sobresCalc={o.sobresCalc ?? SOBRES_SEED}
      metas={o.metas ?? D_METAS}
      go={go}
    />,
  );
  return { go, text: r.container.textContent ?? "", container: r.container };
}

const CEROS: Saldos = { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 };

beforeEach(() => score.mockClear());

it("shows the seed figures and hands the score its four inputs", () => {
  const { text } = home();
  for (const t of [
    "$527,18",
    "= Bs 48.748,55",
    "💵 $465,00 en divisas",
    "🇻🇪 Bs 5.750,00 ($62,18)",
    "Protegido",
    "88% en divisas (protegido)",
    "12% en Bs (pierde con la tasa)",
    "77/100",
    "+$114,29",
    "entró $230,00 · salió $115,71",
    "Tasa BCV: Bs 92,47",
  ])
    expect(text).toContain(t);
  const [pctBs, ahorro, fondo, ok] = score.mock.calls[0];
  expect(pctBs).toBeCloseTo(11.795, 2);
  expect(ahorro).toBeCloseTo(((230 - (85 + 2840 / 92.47)) / 230) * 100, 9);
  expect(fondo).toBeCloseTo((145 / 347) * 100, 9); // fund target: round(115.71 * 3) = 347
  expect(ok).toBe(1);
  const cuentas = screen.getAllByText(/^(\$|Bs )[\d.,]+$/).map((e) => e.textContent);
  expect(cuentas.slice(1)).toEqual(["$120,00", "$260,00", "$85,00", "Bs 3.900,00", "Bs 1.850,00"]);
});

it("after a reset: zero wealth, the whole bar in dollars and a +$0,00 balance", () => {
  const { text, container } = home({
    saldos: CEROS,
    movs: [],
    sobresCalc: SOBRES_SEED.map((s) => ({ ...s, budget: 0, spent: 0 })),
    metas: [{ id: 1, name: "Fondo de emergencia", emoji: "🛟", target: 300, saved: 0, fija: true }],
  });
  expect(text).toContain("$0,00");
  expect(text).toContain("100% en divisas");
  expect(text).toContain("0% en Bs");
  expect(text).toContain("+$0,00");
  expect(score.mock.calls[0]).toEqual([0, 0, 0, 1]);
  const segs = container.querySelectorAll<HTMLElement>('[role="img"] > div');
  expect([segs[0].style.width, segs[1].style.width]).toEqual(["100%", "0%"]);
});

it.each([
  [35, "Protegido", "var(--green)"],
  [35.01, "Expuesto", "var(--red)"],
])("a Bs share of %s%% reads %s", (pct, chip, color) => {
  // usd 100 - pct dollars, bs pct dollars at rate 1.
  home({ saldos: { ...CEROS, efectivo: 100 - pct, pm: pct }, tasa: 1 });
  expect(screen.getByText(chip).style.color).toBe(color);
});

it.each([
  [70, "var(--green)"],
  [69, "var(--gold)"],
  [40, "var(--gold)"],
  [39, "var(--red)"],
])("a score of %s is drawn in %s", (n, color) => {
  score.mockReturnValueOnce(n);
  home();
  expect(screen.getByText(String(n)).style.color).toBe(color);
});

it("a month with more out than in shows the balance with U+2212 in red", () => {
  home({
    movs: [
      { id: 1, tipo: "gasto", cat: "comida", desc: "x", monto: 10, cur: "USD", cuenta: "efectivo", fecha: "1 jul" },
    ],
  });
  const el = screen.getByText("\u2212$10,00");
  expect(el.style.color).toBe("var(--red)");
});

it("negative balances push the share outside 0..100: legend as is, no negative segment", () => {
  const { text, container } = home({ saldos: { ...CEROS, efectivo: -100, pm: 200 }, tasa: 1 });
  expect(text).toContain("-100% en divisas");
  expect(text).toContain("200% en Bs");
  expect(text).toContain("\u2212$100,00");
  const segs = container.querySelectorAll<HTMLElement>('[role="img"] > div');
  expect(segs[0].style.width).toBe("0%");
  expect(segs[1].style.width).toBe("200%");
});

it("never writes NaN or Infinity, even with a rate of 0 or damaged balances", () => {
  const { text } = home({
    tasa: 0,
    saldos: { efectivo: "x", zelle: null, binance: 1e308, pm: 1e308, bsBanco: 1e308 } as unknown as Saldos,
    movs: [{ id: 1, tipo: "gasto", cat: "comida", desc: "x", monto: 5, cur: "BS", cuenta: "pm", fecha: "1 jul" }],
  });
  expect(text).not.toMatch(/NaN|Infinity/);
});

it("the score card opens the advisor by click and by keyboard; nothing else navigates", () => {
  const { go } = home();
  fireEvent.click(screen.getByText("Balance del mes"));
  fireEvent.click(screen.getByText("Todo tu dinero hoy"));
  expect(go).not.toHaveBeenCalled();
  const card = screen.getByRole("button", { name: /Salud financiera/ });
  fireEvent.click(card);
  fireEvent.keyDown(card, { key: "Enter" });
  expect(go.mock.calls).toEqual([["asesor"], ["asesor"]]);
});

describe("a balance below zero", () => {
  it.each([
    [
      "cash overdrawn, the total still positive",
      { ...D_SALDOS, efectivo: -375.5 },
      "Efectivo $",
      "\u2212$375,50",
      false,
    ],
    ["everything below zero", { ...CEROS, efectivo: -375.5 }, "Efectivo $", "\u2212$375,50", true],
    ["a bolívar account overdrawn", { ...D_SALDOS, pm: -3900 }, "Pago Móvil", "\u2212Bs 3.900,00", false],
  ])("%s: the row, the shield and (when below zero) the total read red", (_, saldos, cuenta, fila, totalRojo) => {
    home({ saldos });
    const valor = screen.getByText(cuenta).nextElementSibling as HTMLElement;
    expect(valor.textContent).toBe(fila);
    expect(valor.style.color).toBe("var(--red)");
    expect(screen.queryByText("Protegido")).toBeNull();
    expect(screen.getByText("Saldo en rojo").style.color).toBe("var(--red)");
    const total = screen.getByText("Todo tu dinero hoy").nextElementSibling as HTMLElement;
    expect(total.style.color).toBe(totalRojo ? "var(--red)" : "var(--green)");
  });

  it("no account below zero keeps the shield and the colours as they were", () => {
    home();
    expect(screen.getByText("Protegido").style.color).toBe("var(--green)");
    expect(screen.getByText("$120,00").style.color).not.toBe("var(--red)");
  });
});

it("the health score is today's, outside the block of the month shown", () => {
  const r = render(
    <Home
      saldos={D_SALDOS}
      tasa={92.47}
      movs={D_MOVS}
      sobresCalc={SOBRES_SEED}
      metas={D_METAS}
      mes={{ y: 2020, m: 0 }}
      setMes={() => {}}
      go={() => {}}
    />,
  );
  const mes = r.getByRole("region", { name: "El mes" });
  expect(mes.textContent).toContain("Balance del mes");
  expect(mes.textContent).not.toContain("Salud financiera");
  expect(r.getByRole("button", { name: /^Salud financiera de hoy.*77\/100/ })).toBeTruthy();
  // The score takes this month's figures whatever month is shown (seed: savings 49.69 %).
  expect(score.mock.calls[0][1]).toBeCloseTo(49.69, 1);
});
