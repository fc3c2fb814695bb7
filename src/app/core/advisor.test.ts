import { asesorar, fondoDe, fondoObjetivo, saludScore, type Consejo } from "./advisor";
import { D_METAS, D_MOVS, D_SALDOS, D_SOBRES, TASA_INICIAL, type Meta, type SobreCalc } from "./catalog";
import { calcSobres, patrimonio, totalesMes } from "./figuras";

const FONDO: Meta = { id: 1, name: "Fondo de emergencia", emoji: "🛟", target: 300, saved: 0, fija: true };
const sobre = (id: string, budget: number, spent: number): SobreCalc => ({ id, budget, spent });
const titulos = (cs: Consejo[]) => cs.map((c) => `${c.nivel}: ${c.titulo}`);

function semilla() {
  const sobresCalc = calcSobres(D_SOBRES, D_MOVS, TASA_INICIAL);
  const { gastoMesUSD, ingresoMesUSD } = totalesMes(D_MOVS, TASA_INICIAL);
  const { pctBs } = patrimonio(D_SALDOS, TASA_INICIAL);
  return { sobresCalc, gastoMesUSD, ingresoMesUSD, pctBs };
}

describe("asesorar", () => {
  it("ranks the seed data's four items, keeping rule order within a level", () => {
    const s = semilla();
    expect(asesorar(s.pctBs, s.sobresCalc, D_METAS, s.gastoMesUSD, s.ingresoMesUSD)).toEqual([
      {
        nivel: "medio",
        icon: "\u{1F6DF}",
        titulo: "Tu colchón todavía está flaco",
        texto:
          "Tu fondo de emergencia cubre 1.3 meses de gastos. La meta sana son 3 meses (~$347). Aparta algo fijo cada quincena, aunque sean $10: la constancia gana.",
      },
      {
        nivel: "medio",
        icon: "\u{1F41C}",
        titulo: "Gasto hormiga detectado",
        texto:
          'Los antojos son el 22% de tus gastos del mes. No es dejar de vivir: es ponerle tope. Prueba la regla "un delivery a la semana" y el resto a tu meta.',
      },
      {
        nivel: "ok",
        icon: "\u{1F6E1}\u{FE0F}",
        titulo: "Escudo cambiario sano",
        texto:
          "Solo el 12% de tu dinero está en Bs. Bien: tienes lo justo para el día a día y el resto protegido en divisas.",
      },
      {
        nivel: "ok",
        icon: "\u{1F331}",
        titulo: "Estás guardando el 50% de tus ingresos",
        texto:
          "Vas por buen camino. Si puedes, automatiza: apenas cobres, pasa ese % a tu meta antes de tocar el resto.",
      },
    ]);
  });

  it("after a reset gives the one urgent fund item", () => {
    const sobres = D_SOBRES.map((s) => sobre(s.id, 0, 0));
    expect(asesorar(0, sobres, [FONDO], 0, 0)).toEqual([
      {
        nivel: "alto",
        icon: "\u{1F6DF}",
        titulo: "Tu colchón todavía está flaco",
        texto:
          "Tu fondo de emergencia cubre 0.0 meses de gastos. La meta sana son 3 meses (~$100). Aparta algo fijo cada quincena, aunque sean $10: la constancia gana.",
      },
    ]);
  });

  it.each([
    [35, "ok", "Solo el 35% de tu dinero"],
    [35.4, "alto", "El 35% de tu dinero"],
    [35.01, "alto", "El 35% de tu dinero"],
    [0.4, "ok", "Solo el 0% de tu dinero"],
  ])("shield at pctBs %s is %s", (pct, nivel, inicio) => {
    const [c] = asesorar(pct, [], [], 0, 0);
    expect(c.nivel).toBe(nivel);
    expect(c.icon).toBe("\u{1F6E1}\u{FE0F}");
    expect(c.texto.startsWith(inicio)).toBe(true);
  });

  it("measures the fund against the full months' spending, not the days of this month so far", () => {
    const fondo = { ...FONDO, saved: 145 };
    // 2 January: $35 spent so far, December's $174,91 the reference.
    const [item] = asesorar(0, [], [fondo], 35, 0, 174.91);
    expect([item.nivel, item.titulo]).toEqual(["alto", "Tu colchón todavía está flaco"]);
    expect(item.texto).toContain("cubre 0.8 meses de gastos. La meta sana son 3 meses (~$525)");
    // Without a reference the month's own spending is used, as before.
    expect(asesorar(0, [], [fondo], 35, 0)[0].titulo).toBe("Fondo de emergencia completo");
  });

  it.each([0, -12])("gives no shield item at pctBs %s", (pct) => {
    expect(asesorar(pct, [], [], 0, 0)).toEqual([]);
  });

  it.each([
    // saved, gastoMesUSD, level or null for "complete", text fragment
    [50, 10, "medio", "cubre 5.0 meses de gastos. La meta sana son 3 meses (~$100)."],
    // Without spending the months figure is the saved amount itself (the target is then 100).
    [99, 0, "medio", "cubre 99.0 meses"],
    [145, 0, null, ""],
    [29.9, 0, "alto", "cubre 29.9 meses"],
    [30, 0, "medio", "cubre 30.0 meses"],
    [100, 0, null, ""],
    [1500, 500, null, ""],
    [1499, 500, "medio", "cubre 3.0 meses de gastos. La meta sana son 3 meses (~$1500)."],
  ])("fund with %s saved and %s spent", (saved, gasto, nivel, trozo) => {
    const [c] = asesorar(0, [], [{ ...FONDO, saved }], gasto, 0);
    if (nivel === null) {
      expect(c).toEqual({
        nivel: "ok",
        icon: "\u{1F6DF}",
        titulo: "Fondo de emergencia completo",
        texto: "Tienes 3+ meses de gastos cubiertos. Cualquier ahorro extra ya puede ir a tus otras metas.",
      });
    } else {
      expect(c.nivel).toBe(nivel);
      expect(c.texto).toContain(trozo);
    }
  });

  it("takes the first goal marked fija, and none without one", () => {
    const otra: Meta = { id: 2, name: "Otra", emoji: "x", target: 1, saved: 1000 };
    expect(asesorar(0, [], [otra, { ...otra, fija: false }, { ...otra, fija: null }], 50, 0)).toEqual([]);
    const [c] = asesorar(0, [], [otra, { ...FONDO, saved: 0 }, { ...FONDO, saved: 1000 }], 0, 0);
    expect(c.titulo).toBe("Tu colchón todavía está flaco");
    expect(fondoDe([otra, { ...FONDO, id: 7 }, FONDO])?.id).toBe(7);
  });

  it("reports each overspent envelope in list order; equal is not over", () => {
    const sobres = [
      sobre("comida", 120, 130.5),
      sobre("transporte", 25, 25),
      sobre("familia", 0, 0.01),
      sobre("servicios", 0, 0),
    ];
    const cs = asesorar(0, sobres, [], 0, 0);
    expect(cs).toEqual([
      {
        nivel: "alto",
        icon: "\u{1F6D2}",
        titulo: "Te pasaste en comida y mercado",
        texto:
          "Llevas $130,50 de un sobre de $120,00. Lo que gastes de más sale de otro sobre o de tu ahorro: frena aquí hasta la próxima quincena.",
      },
      expect.objectContaining({
        icon: "\u{1F468}\u{200D}\u{1F469}\u{200D}\u{1F467}",
        titulo: "Te pasaste en familia",
        texto: expect.stringContaining("Llevas $0,01 de un sobre de $0,00."),
      }),
    ]);
  });

  it.each([
    [20, 100, false],
    [20.01, 100, true],
    [30, 0, false],
  ])("treats at %s of %s spent: item %s", (spent, gasto, hay) => {
    const cs = asesorar(0, [sobre("antojos", 1e9, spent)], [], gasto, 0);
    expect(cs.some((c) => c.titulo === "Gasto hormiga detectado")).toBe(hay);
  });

  it.each([
    [100, 101, "alto", "Este mes gastas más de lo que entra"],
    [100, 90.4, "medio", "Vas justo, sin margen"],
    [100, 90, "ok", "Estás guardando el 10% de tus ingresos"],
    [100, 0, "ok", "Estás guardando el 100% de tus ingresos"],
  ])("savings with income %s and spending %s", (ingreso, gasto, nivel, titulo) => {
    const cs = asesorar(0, [], [], gasto, ingreso);
    expect(titulos(cs)).toEqual([`${nivel}: ${titulo}`]);
  });

  it("rounds a 9.6 % savings rate to 10 next to the 10 % goal", () => {
    const [c] = asesorar(0, [], [], 90.4, 100);
    expect(c.texto).toBe(
      "Solo te queda el 10% de lo que ganas. Meta mínima: guardar el 10%. Págate a ti primero apenas cobres, antes de gastar.",
    );
    expect(c.icon).toBe("\u{2696}\u{FE0F}");
  });

  it("gives no savings item for spending without income", () => {
    expect(asesorar(0, [], [], 500, 0)).toEqual([]);
  });

  it("never writes NaN or Infinity, whatever the records hold", () => {
    const raras = [sobre("antojos", NaN, Infinity), sobre("comida", "x" as unknown as number, 5)];
    const fondo = { ...FONDO, saved: "mucho" as unknown as number };
    const cs = asesorar(NaN, raras, [fondo], Infinity, NaN);
    for (const c of cs) expect(c.texto + c.titulo).not.toMatch(/NaN|Infinity/);
    expect(cs.length).toBeGreaterThan(0);
  });
});

describe("fondoObjetivo", () => {
  it.each([
    [0, 100],
    [33.3, 100],
    [115.71, 347],
    [100.5, 302],
    [100.5 / 3, 101], // 33.5 * 3 = 100.5: an exact half goes up
    [NaN, 100],
  ])("for %s spent is %s", (g, t) => expect(fondoObjetivo(g)).toBe(t));
});

describe("saludScore", () => {
  it("scores the seed data 77 (76.64 before rounding)", () => {
    const s = semilla();
    const tasaAhorro = ((s.ingresoMesUSD - s.gastoMesUSD) / s.ingresoMesUSD) * 100;
    const fondoPct = (145 / fondoObjetivo(s.gastoMesUSD)) * 100;
    expect(saludScore(s.pctBs, tasaAhorro, fondoPct, 1)).toBe(77);
  });

  it.each([
    ["after a reset", 0, 0, 0, 1, 45],
    ["half rounds up (57.5)", 35, 0, 100, 1, 58],
    ["shield never negative", 120, 0, 0, 0, 0],
    ["shield exactly 0 at 50 %", 50, 0, 0, 0, 0],
    ["negative Bs share lifts the shield", -20, 0, 0, 0, 35],
    ["savings capped at 25", 100, 15.625, 0, 0, 25],
    ["negative savings count as 0", 100, -80, 0, 0, 0],
    ["fund capped at 30", 100, 0, 250, 0, 30],
    ["sum capped at 100", -200, 100, 100, 1, 100],
    ["non-numbers count as 0", NaN, NaN, NaN, NaN, 25],
  ])("%s", (_caso, pct, ahorro, fondo, ok, esperado) => {
    expect(saludScore(pct, ahorro, fondo, ok)).toBe(esperado);
  });
});
