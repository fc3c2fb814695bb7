import React, { useState } from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import type { SobreCalc } from "../../core/catalog";
import { Sobres } from "./Sobres";

// Applies setSobre like App does, so the field sees its own writes come back as the budget.
function ConEstado({ inicial, onSet }: { inicial: SobreCalc[]; onSet?: (id: string, b: number) => void }) {
  const [lista, setLista] = useState(inicial);
  return (
    <Sobres
      sobresCalc={lista}
      setSobre={(id, b) => {
        onSet?.(id, b);
        setLista((l) => l.map((s) => (s.id === id ? { ...s, budget: b } : s)));
      }}
    />
  );
}

const card = (label: string) => screen.getByText(label).closest("div")!.parentElement as HTMLElement;
const campo = (label: string) => screen.getByLabelText(`Presupuesto de ${label}`) as HTMLInputElement;

it.each([
  // budget, spent, chip, balance, colour of the balance
  [100, 80, "Al día", "quedan $20,00", "var(--green)"],
  [100, 80.01, "Casi lleno", "quedan $19,99", "var(--green)"],
  [100, 100, "Casi lleno", "quedan $0,00", "var(--green)"],
  [100, 100.01, "Excedido", "\u2212$0,01 de más", "var(--red)"],
  [0, 0, "Al día", "quedan $0,00", "var(--green)"],
  [0, 12, "Excedido", "\u2212$12,00 de más", "var(--red)"],
  [-5, 0, "Al día", "\u2212$5,00 de más", "var(--red)"],
])("budget %s, spent %s: %s, %s", (budget, spent, chip, balance, color) => {
  render(<Sobres sobresCalc={[{ id: "comida", budget, spent }]} setSobre={() => {}} />);
  const c = card("Comida y mercado");
  expect(c.textContent).toContain(chip);
  expect(screen.getByText(balance).style.color).toBe(color);
  const fill = c.querySelector<HTMLElement>('div[style*="transition"]')!;
  if (chip === "Excedido") expect([fill.style.width, fill.style.background]).toEqual(["100%", "var(--red)"]);
  if (budget <= 0 && spent === 0) expect(fill.style.width).toBe("0%");
});

it("reads the transport example: Gastado $6,92 de 25,00 $ and quedan $18,08", () => {
  render(<Sobres sobresCalc={[{ id: "transporte", budget: 25, spent: 640 / 92.47 }]} setSobre={() => {}} />);
  const c = card("Transporte");
  expect(c.textContent).toContain("Gastado $6,92 de\u00A0 $");
  expect(campo("Transporte").value).toBe("25,00");
  expect(c.textContent).toContain("quedan $18,08");
});

it("an envelope that is no expense category still gets a card", () => {
  render(
    <Sobres
      sobresCalc={[
        { id: "mascotas", budget: 10, spent: 2 },
        { id: "constructor", budget: 1, spent: 0 },
      ]}
      setSobre={() => {}}
    />,
  );
  expect(card("mascotas").textContent).toContain("📌");
  expect(card("constructor").textContent).toContain("quedan $1,00");
});

describe("the budget field", () => {
  it("takes 35,5 key by key and stores it once, on leaving, then shows it in the app's format", () => {
    const onSet = vi.fn();
    render(<ConEstado inicial={[{ id: "comida", budget: 0, spent: 0 }]} onSet={onSet} />);
    const f = campo("Comida y mercado");
    expect(f.value).toBe("0,00");
    fireEvent.focus(f);
    // The first key replaces the selected text, the others are appended to what the field shows.
    fireEvent.change(f, { target: { value: "3" } });
    for (const k of ["5", ",", "5"]) fireEvent.change(f, { target: { value: f.value + k } });
    expect(f.value).toBe("35,5");
    expect(onSet).not.toHaveBeenCalled();
    fireEvent.blur(f);
    expect(onSet.mock.calls).toEqual([["comida", 35.5]]);
    expect(f.value).toBe("35,50");
  });

  it.each([
    // typed, budget stored (null: refused, the 120 stays), field while typing, field after leaving it
    ["36,5", 36.5, "36,5", "36,50"],
    ["1.234,56", 1234.56, "1.234,56", "1.234,56"],
    ["2.200", 2200, "2.200", "2.200,00"],
    ["12,", 12, "12,", "12,00"],
    ["0", 0, "0", "0,00"],
    ["-0", 0, "-0", "0,00"],
    ["", 0, "", "0,00"],
    ["abc", null, "abc", "120,00"],
    ["7abc", null, "7abc", "120,00"],
    ["-3", null, "-3", "120,00"],
    ["1e400", null, "1e400", "120,00"],
    ["9".repeat(400), null, "9".repeat(400), "120,00"],
  ])("text %j stores %s, stays %j while typing and shows %j after", (texto, b, mientras, despues) => {
    const onSet = vi.fn();
    render(<ConEstado inicial={[{ id: "comida", budget: 120, spent: 0 }]} onSet={onSet} />);
    const f = campo("Comida y mercado");
    fireEvent.focus(f);
    fireEvent.change(f, { target: { value: texto } });
    expect(f.value).toBe(mientras);
    expect(f.getAttribute("aria-invalid")).toBe(b === null ? "true" : null);
    fireEvent.blur(f);
    if (b === null) expect(onSet).not.toHaveBeenCalled();
    else expect(onSet).toHaveBeenLastCalledWith("comida", b);
    expect(Object.is(onSet.mock.lastCall?.[1], -0)).toBe(false);
    expect(f.value).toBe(despues);
    expect(document.body.textContent).not.toMatch(/NaN|Infinity/);
  });
});

describe("spending in categories without an envelope", () => {
  const SIN = [
    { cat: "salud", spent: 12.5 },
    { cat: "otros", spent: 21.28 },
    { cat: "mascotas", spent: 3 },
  ];
  it("is listed with its total per category, and each catalogue category offers an envelope", () => {
    const crear = vi.fn();
    render(
      <Sobres
        sobresCalc={[{ id: "comida", budget: 100, spent: 20 }]}
        sinSobre={SIN}
        setSobre={() => {}}
        crearSobre={crear}
      />,
    );
    expect(screen.getByText("Sin sobre: Salud $12,50 \u00B7 Otros $21,28 \u00B7 mascotas $3,00")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Crear sobre para Salud" }));
    expect(crear).toHaveBeenCalledWith("salud");
    // A key outside the catalogue gets no envelope of its own.
    expect(screen.queryByRole("button", { name: "Crear sobre para mascotas" })).toBeNull();
  });

  it("shows nothing when every expense has its envelope", () => {
    render(<Sobres sobresCalc={[{ id: "comida", budget: 100, spent: 20 }]} sinSobre={[]} setSobre={() => {}} />);
    expect(screen.queryByText(/Sin sobre/)).toBeNull();
  });
});

describe("what a month carried", () => {
  const DIC = { y: 2026, m: 11 };
  it.each([
    // plan, carried, spent, the line under the card (null: none), what is left
    [120, 18, 100, "Este mes tienes $138,00: $120,00 + $18,00 que sobraron de noviembre", "quedan $38,00"],
    [120, -10, 100, "Este mes tienes $110,00: $120,00 \u2212 $10,00 que faltaron en noviembre", "quedan $10,00"],
    [120, 0, 100, null, "quedan $20,00"],
  ])("plan %s, carried %s, spent %s", (plan, arrastre, spent, linea, resto) => {
    const s = { id: "comida", budget: plan + arrastre, plan, arrastre, spent, arrastraDeuda: false, guardado: true };
    render(<Sobres sobresCalc={[s]} setSobre={() => {}} mes={DIC} setMes={() => {}} />);
    const c = card("Comida y mercado");
    // The field edits the month's plan, never what the envelope holds with the carry.
    expect(campo("Comida y mercado").value).toBe("120,00");
    if (linea === null) expect(c.parentElement!.textContent).not.toMatch(/sobraron|faltaron/);
    else expect(screen.getByText(linea)).toBeTruthy();
    expect(c.textContent).toContain(resto);
  });

  it("sets the budget and the carried debt for the month shown", () => {
    const setSobre = vi.fn();
    const arrastrar = vi.fn();
    render(
      <Sobres
        sobresCalc={[{ id: "comida", budget: 0, spent: 0 }]}
        setSobre={setSobre}
        arrastrarDeuda={arrastrar}
        mes={DIC}
        setMes={() => {}}
      />,
    );
    const f = campo("Comida y mercado");
    fireEvent.focus(f);
    fireEvent.change(f, { target: { value: "40" } });
    fireEvent.blur(f);
    expect(setSobre).toHaveBeenCalledWith("comida", 40, expect.any(Number), DIC);
    fireEvent.click(screen.getByRole("checkbox", { name: "Lo que falte pasa al mes siguiente: Comida y mercado" }));
    expect(arrastrar).toHaveBeenCalledWith("comida", true, DIC);
  });
});
