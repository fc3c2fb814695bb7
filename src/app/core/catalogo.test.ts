import { describe, expect, it } from "vitest";
import { D_MOVS, D_SALDOS, TASA_INICIAL, type Movimiento } from "./catalog";
import {
  CATALOGO_BASE,
  catalogoDe,
  categoriasVisibles,
  cuentasVisibles,
  leerCategoriasGuardadas,
  leerCuentasGuardadas,
  todasLasCuentas,
} from "./catalogo";
import { asesorar } from "./advisor";
import { buscar, SIN_FILTRO, textosBusqueda } from "./busqueda";
import { csvMovimientos } from "./csv";
import { patrimonio } from "./figuras";
import { informe } from "./informes";
import { leerSlice } from "./slices";

describe("the stored accounts as read", () => {
  it.each<[string, unknown, unknown]>([
    ["a value that is no list is unusable", { key: "x" }, undefined],
    [
      "records without a usable key are left out",
      [null, 3, { name: "Sin clave", cur: "USD" }, { key: "__proto__", name: "X", cur: "USD" }, { key: "a b" }],
      [],
    ],
    ["an added account without a currency is left out", [{ key: "c1", name: "Zinli" }], []],
    ["an added account without a name is left out", [{ key: "c1", name: "  ", cur: "BS" }], []],
    [
      "a name longer than the form allows is kept",
      [{ key: "c1", name: "Banco ".repeat(10), icon: "🏦", cur: "BS", tipo: "banco" }],
      [{ key: "c1", name: "Banco ".repeat(10).trim(), icon: "🏦", cur: "BS", tipo: "banco" }],
    ],
    [
      "a repeated key keeps its first record",
      [
        { key: "c1", name: "Zinli", icon: "💳", cur: "USD", tipo: "otra" },
        { key: "c1", name: "Otra", icon: "💳", cur: "BS", tipo: "banco" },
      ],
      [{ key: "c1", name: "Zinli", icon: "💳", cur: "USD", tipo: "otra" }],
    ],
    [
      "a built-in account keeps its currency and what its record lacks",
      [{ key: "zelle", cur: "BS", oculta: true, color: "rojo" }],
      [{ key: "zelle", name: "Zelle", icon: "\u{1F3E6}", cur: "USD", tipo: "banco", oculta: true }],
    ],
    [
      "an unknown kind reads as otra, a usable colour is kept",
      [{ key: "c9", name: "PayPal", icon: "🅿️", cur: "USD", tipo: "tarjeta", color: "#112233" }],
      [{ key: "c9", name: "PayPal", icon: "🅿️", cur: "USD", tipo: "otra", color: "#112233" }],
    ],
  ])("%s", (_c, stored, esperado) => {
    expect(leerCuentasGuardadas(stored)).toEqual(esperado);
  });
});

describe("the stored categories as read", () => {
  it.each<[string, unknown, unknown]>([
    ["a value that is no list is unusable", "[]", undefined],
    ["a record of no type is left out", [{ key: "k1", label: "Colegio", tipo: "ahorro" }], []],
    ["an added category without a label is left out", [{ key: "k1", tipo: "gasto", label: "" }], []],
    [
      "one key may be used once per type",
      [
        { key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#FF0000" },
        { key: "k1", tipo: "gasto", label: "Otra vez", icon: "🎒", color: "#FF0000" },
        { key: "k1", tipo: "ingreso", label: "Beca", icon: "🎓", color: "#00FF00" },
      ],
      [
        { key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#FF0000" },
        { key: "k1", tipo: "ingreso", label: "Beca", icon: "🎓", color: "#00FF00" },
      ],
    ],
    [
      "a built-in category keeps what its record lacks",
      [{ key: "salud", tipo: "gasto", oculta: true, color: "nada" }],
      [{ key: "salud", tipo: "gasto", label: "Salud", icon: "\u{1F48A}", color: "#FF6B9D", oculta: true }],
    ],
  ])("%s", (_c, stored, esperado) => {
    expect(leerCategoriasGuardadas(stored)).toEqual(esperado);
  });

  it("the slices read anything stored as a list the catalogue can use", () => {
    expect(leerSlice("cuentas", null)).toEqual([]);
    expect(leerSlice("categorias", { a: 1 })).toEqual([]);
  });
});

describe("the catalogue laid over the built-in one", () => {
  const c = catalogoDe({
    cuentas: [
      { key: "pm", name: "Pago Móvil Banesco", icon: "📲", cur: "BS", tipo: "pagoMovil" },
      { key: "zelle", name: "Zelle", icon: "\u{1F3E6}", cur: "USD", tipo: "banco", oculta: true },
      { key: "c1", name: "Banco de Venezuela", icon: "🏦", cur: "BS", tipo: "banco" },
    ],
    categorias: [
      { key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#0984E3" },
      { key: "antojos", tipo: "gasto", label: "Antojos", icon: "🍕", color: "#E17055", oculta: true },
    ],
  });

  it("renames, hides and adds accounts, the five first and under their keys", () => {
    expect(todasLasCuentas(c).map((x) => [x.key, x.name, x.cur, x.propia])).toEqual([
      ["efectivo", "Efectivo $", "USD", false],
      ["zelle", "Zelle", "USD", false],
      ["binance", "Binance USDT", "USD", false],
      ["pm", "Pago Móvil Banesco", "BS", false],
      ["bsBanco", "Cuenta en Bs", "BS", false],
      ["c1", "Banco de Venezuela", "BS", true],
    ]);
    expect(cuentasVisibles(c).map((x) => x.key)).toEqual(["efectivo", "binance", "pm", "bsBanco", "c1"]);
  });

  it("adds categories before Otros and leaves hidden ones out of what a form offers", () => {
    const visibles = categoriasVisibles(c, "gasto").map((x) => x.key);
    expect(visibles).toEqual(["comida", "transporte", "servicios", "salud", "familia", "prestamos", "k1", "otros"]);
    expect(c.gasto.antojos).toMatchObject({ label: "Antojos", oculta: true, propia: false });
    expect(c.ingreso).toEqual(CATALOGO_BASE.ingreso);
  });

  it("counts a new account's balance in the wealth and the share in bolívares", () => {
    const p = patrimonio({ ...D_SALDOS, c1: 4625 } as typeof D_SALDOS, 92.5, c);
    expect(p.usd).toBe(465);
    expect(p.bsUSD).toBeCloseTo((3900 + 1850 + 4625) / 92.5, 10);
    expect(p.totalBs).toBeCloseTo(465 * 92.5 + 10375, 6);
  });

  it("names an overspent envelope of an added category as the person does", () => {
    const [c1] = asesorar(0, [{ id: "k1", budget: 10, spent: 12 }], [], 12, 100, 12, c);
    expect(c1).toMatchObject({ icon: "🎒", titulo: "Te pasaste en colegio" });
  });

  it("is the same object while neither list changes", () => {
    const d = {
      cuentas: [],
      categorias: [{ key: "k1", tipo: "gasto" as const, label: "X", icon: "x", color: "#000000" }],
    };
    expect(catalogoDe(d)).toBe(catalogoDe(d));
    expect(catalogoDe({})).toBe(CATALOGO_BASE);
  });
});

describe("data of an earlier version, without the new slices", () => {
  const ahora = new Date(2026, 6, 2, 12);
  const movs: Movimiento[] = D_MOVS.map((m) => ({ ...m }));
  // The same five accounts and categories, stored as records that change nothing.
  const igual = catalogoDe({
    cuentas: todasLasCuentas(CATALOGO_BASE).map(({ key, name, icon, cur, tipo }) => ({ key, name, icon, cur, tipo })),
    categorias: Object.values(CATALOGO_BASE.gasto).map(({ key, label, icon, color }) => ({
      key,
      tipo: "gasto" as const,
      label,
      icon,
      color,
    })),
  });

  it("reads as the built-in catalogue", () => {
    expect(catalogoDe({ cuentas: leerSlice("cuentas", null), categorias: leerSlice("categorias", null) })).toBe(
      CATALOGO_BASE,
    );
  });

  it("gives the wealth it always gave", () => {
    const p = patrimonio(D_SALDOS, TASA_INICIAL);
    const bs = 3900 + 1850;
    expect(p).toEqual({
      usd: 120 + 260 + 85,
      bsUSD: bs / TASA_INICIAL,
      pctBs: (bs / TASA_INICIAL / (465 + bs / TASA_INICIAL)) * 100,
      totalBs: 465 * TASA_INICIAL + bs,
    });
    expect(patrimonio(D_SALDOS, TASA_INICIAL, igual)).toEqual(p);
  });

  it.each<[string, (c: typeof CATALOGO_BASE) => unknown]>([
    [
      "the CSV file",
      (c) =>
        csvMovimientos(
          movs,
          (m) => m.monto,
          () => null,
          TASA_INICIAL,
          c,
        ),
    ],
    ["the search texts", (c) => textosBusqueda(movs.slice(), c)],
    ["a search by account", (c) => buscar(movs, { ...SIN_FILTRO, texto: "pago movil" }, undefined, null, c).indices],
    ["a category filter", (c) => buscar(movs, { ...SIN_FILTRO, cat: "antojos" }, undefined, null, c).indices],
    [
      "the report's balances",
      (c) =>
        informe({
          movs: movs.slice(),
          saldos: D_SALDOS,
          sobres: [],
          historial: [],
          hoy: TASA_INICIAL,
          mes: { y: 2026, m: 6 },
          now: ahora,
          catalogo: c,
        }).meses,
    ],
  ])("gives %s as the built-in catalogue does", (_c, hacer) => {
    expect(hacer(igual)).toEqual(hacer(CATALOGO_BASE));
  });
});
