import { describe, expect, it } from "vitest";
import { D_MOVS, D_SALDOS, D_SOBRES, type Movimiento } from "../core/catalog";
import { catalogoDe, cuentaDe, type CuentaGuardada } from "../core/catalogo";
import {
  CATEGORIA_REPETIDA,
  CUENTA_CON_MOVS,
  CUENTA_CON_SALDO,
  CUENTA_DE_LA_APP,
  CUENTA_REPETIDA,
  NOMBRE_LARGO,
  SIN_COLOR,
  SIN_EMOJI,
  SIN_MONEDA,
  SIN_NOMBRE,
  ULTIMA_CATEGORIA,
  ULTIMA_CUENTA,
  UNIR_MISMA,
  agregarCuenta,
  borrarCuenta,
  editarCategoria,
  editarCuenta,
  unirCategorias,
  agregarCategoria,
} from "../core/catalogoPropio";
import { patrimonio } from "../core/figuras";
import { estadoInicial, reducir, reducirConDeshacer, type Accion, type Datos, type Estado } from "./reducir";

const TS = new Date(2027, 0, 2, 10).getTime();
const ZINLI: CuentaGuardada = { key: "c1", name: "Zinli", icon: "💳", cur: "USD", tipo: "otra" };

const datos = (extra: Partial<Datos> = {}): Datos => ({
  theme: "dark",
  tasa: 50,
  saldos: { ...D_SALDOS },
  movs: D_MOVS.map((m) => ({ ...m })),
  sobres: D_SOBRES.map((s) => ({ ...s })),
  metas: [],
  vales: [],
  tasas: [],
  cuentas: [],
  categorias: [],
  programados: [],
  ...extra,
});

const aplicar = (d: Datos, acciones: Accion[]): Estado =>
  acciones.reduce((e, a) => reducirConDeshacer(e, a), estadoInicial(d));

const nueva = { name: "Banco de Venezuela", icon: "🏦", cur: "BS" as const, tipo: "banco" as const };

describe("accounts the person adds, renames, hides and deletes", () => {
  it.each<[string, Datos, Accion[], (d: Datos) => void]>([
    [
      "an added account gets a key of its own and a record with what was typed, trimmed",
      datos(),
      [{ t: "addCuenta", c: { ...nueva, name: "  Banco   de Venezuela " }, ts: TS }],
      (d) => {
        expect(d.cuentas).toEqual([{ key: "c" + TS.toString(36), ...nueva }]);
        expect(catalogoDe(d).orden.at(-1)).toBe("c" + TS.toString(36));
      },
    ],
    [
      "a key a stored movement names is never reused",
      datos({ movs: [{ ...D_MOVS[0], cuenta: "c" + TS.toString(36) }] }),
      [{ t: "addCuenta", c: nueva, ts: TS }],
      (d) => expect(d.cuentas[0].key).toBe(`c${TS.toString(36)}_2`),
    ],
    [
      "a built-in account renamed keeps its key and currency",
      datos(),
      [{ t: "editCuenta", key: "bsBanco", c: { name: "Banesco", icon: "🏛️" } }],
      (d) => {
        expect(d.cuentas).toEqual([{ key: "bsBanco", name: "Banesco", icon: "🏛️", cur: "BS", tipo: "banco" }]);
        expect(cuentaDe(catalogoDe(d), "bsBanco")).toMatchObject({ name: "Banesco", cur: "BS" });
      },
    ],
    [
      "hidden and shown again",
      datos(),
      [
        { t: "editCuenta", key: "zelle", c: { oculta: true } },
        { t: "editCuenta", key: "zelle", c: { oculta: false } },
      ],
      (d) => expect(catalogoDe(d).cuentas.zelle.oculta).toBe(false),
    ],
    [
      "an added account deleted while empty, its zero balance gone with it",
      datos({ cuentas: [ZINLI], saldos: { ...D_SALDOS, c1: 0 } as Datos["saldos"] }),
      [{ t: "delCuenta", key: "c1" }],
      (d) => {
        expect(d.cuentas).toEqual([]);
        expect("c1" in d.saldos).toBe(false);
      },
    ],
    [
      "a movement in a new account moves its balance, counted in the wealth",
      datos({ cuentas: [ZINLI] }),
      [{ t: "addMov", m: { ...D_MOVS[0], id: 99, cuenta: "c1", monto: 40, ts: TS } }],
      (d) => {
        expect((d.saldos as Record<string, number>).c1).toBe(40);
        expect(patrimonio(d.saldos, d.tasa, catalogoDe(d)).usd).toBe(120 + 260 + 85 + 40);
      },
    ],
    [
      "an adjustment of a new account's balance takes its currency",
      datos({ cuentas: [{ ...ZINLI, cur: "BS" }] }),
      [{ t: "ajustar", cuenta: "c1", real: 500, ts: TS, fecha: "2 ene" }],
      (d) => {
        expect((d.saldos as Record<string, number>).c1).toBe(500);
        expect(d.movs[0]).toMatchObject({ tipo: "ajuste", cuenta: "c1", cur: "BS", monto: 500 });
      },
    ],
  ])("%s", (_c, d, acciones, ver) => {
    const e = aplicar(d, acciones);
    ver(e.d);
    // Each change is one "Deshacer": undoing the last gives back the data just before it.
    const antes = aplicar(d, acciones.slice(0, -1)).d;
    expect(reducirConDeshacer(e, { t: "deshacer" }).d).toEqual(antes);
  });

  it.each<[string, Datos, (d: Datos) => ReturnType<typeof agregarCuenta>, string]>([
    ["an empty name", datos(), (d) => agregarCuenta(d, { ...nueva, name: "   " }, TS), SIN_NOMBRE],
    ["a name of 41 characters", datos(), (d) => agregarCuenta(d, { ...nueva, name: "a".repeat(41) }, TS), NOMBRE_LARGO],
    [
      "a built-in name with other case and accents",
      datos(),
      (d) => agregarCuenta(d, { ...nueva, name: "PAGO MOVIL" }, TS),
      CUENTA_REPETIDA,
    ],
    [
      "the name of a hidden account",
      datos({ cuentas: [{ ...ZINLI, oculta: true }] }),
      (d) => agregarCuenta(d, { ...nueva, name: "zinli" }, TS),
      CUENTA_REPETIDA,
    ],
    ["no emoji", datos(), (d) => agregarCuenta(d, { ...nueva, icon: "" }, TS), SIN_EMOJI],
    ["no currency", datos(), (d) => agregarCuenta(d, { ...nueva, cur: "EUR" as "USD" }, TS), SIN_MONEDA],
    [
      "a rename onto another account's name",
      datos(),
      (d) => editarCuenta(d, "zelle", { name: "Efectivo $" }),
      CUENTA_REPETIDA,
    ],
    [
      "deleting a built-in account",
      datos({ saldos: { ...D_SALDOS, zelle: 0 } }),
      (d) => borrarCuenta(d, "zelle"),
      CUENTA_DE_LA_APP,
    ],
    [
      "deleting an account with money",
      datos({ cuentas: [ZINLI], saldos: { ...D_SALDOS, c1: 0.01 } as Datos["saldos"] }),
      (d) => borrarCuenta(d, "c1"),
      CUENTA_CON_SALDO,
    ],
    [
      "deleting an account a transfer arrived in",
      datos({
        cuentas: [ZINLI],
        movs: [{ ...D_MOVS[0], tipo: "transferencia", destino: "c1", montoDestino: 5 } as Movimiento],
      }),
      (d) => borrarCuenta(d, "c1"),
      CUENTA_CON_MOVS,
    ],
    [
      "hiding the last account in view",
      datos({
        cuentas: ["efectivo", "zelle", "binance", "pm"].map((key) => ({
          ...(catalogoDe({}).cuentas[key] as CuentaGuardada),
          oculta: true,
        })),
      }),
      (d) => editarCuenta(d, "bsBanco", { oculta: true }),
      ULTIMA_CUENTA,
    ],
  ])("refuses %s with a message and changes nothing", (_c, d, paso, mensaje) => {
    expect(paso(d)).toEqual({ error: mensaje });
  });

  it("a refused change is no change: nothing to undo", () => {
    const d = datos();
    const e = reducirConDeshacer(estadoInicial(d), { t: "delCuenta", key: "efectivo" });
    expect(e.d).toBe(d);
    expect(e.undo).toBeNull();
  });
});

describe("categories the person adds and changes", () => {
  const colegio = { tipo: "gasto" as const, label: "Colegio", icon: "🎒", color: "#0984E3" };

  it.each<[string, Accion[], (d: Datos) => void]>([
    [
      "an added category is offered for its type only, before Otros",
      [{ t: "addCategoria", c: colegio, ts: TS }],
      (d) => {
        const c = catalogoDe(d);
        expect(Object.keys(c.gasto).slice(-2)).toEqual(["k" + TS.toString(36), "otros"]);
        expect(Object.keys(c.ingreso)).not.toContain("k" + TS.toString(36));
      },
    ],
    [
      "a built-in one renamed, given an emoji and a colour keeps its key on its movements",
      [{ t: "editCategoria", tipo: "gasto", key: "antojos", c: { label: "Salidas", icon: "🍕", color: "#123456" } }],
      (d) => {
        expect(catalogoDe(d).gasto.antojos).toMatchObject({ label: "Salidas", icon: "🍕", color: "#123456" });
        expect(d.movs.filter((m) => m.cat === "antojos")).toHaveLength(2);
      },
    ],
    [
      "a hidden one still names its movements",
      [{ t: "editCategoria", tipo: "gasto", key: "familia", c: { oculta: true } }],
      (d) => expect(catalogoDe(d).gasto.familia).toMatchObject({ label: "Familia", oculta: true }),
    ],
  ])("%s", (_c, acciones, ver) => {
    const d = datos();
    const e = aplicar(d, acciones);
    ver(e.d);
    expect(reducirConDeshacer(e, { t: "deshacer" }).d).toEqual(d);
  });

  it.each<[string, (d: Datos) => ReturnType<typeof agregarCategoria>, string]>([
    [
      "a name another of its type has",
      (d) => agregarCategoria(d, { ...colegio, label: " salud " }, TS),
      CATEGORIA_REPETIDA,
    ],
    ["a colour that is not one of the list", (d) => agregarCategoria(d, { ...colegio, color: "red" }, TS), SIN_COLOR],
    ["an emptied name", (d) => editarCategoria(d, "ingreso", "remesa", { label: "" }), SIN_NOMBRE],
    [
      "hiding the last income category in view",
      (d) => {
        let x = d;
        for (const key of ["sueldo", "extra", "remesa", "venta", "prestamos"])
          x = reducir(x, { t: "editCategoria", tipo: "ingreso", key, c: { oculta: true } });
        return editarCategoria(x, "ingreso", "otros", { oculta: true });
      },
      ULTIMA_CATEGORIA,
    ],
  ])("refuses %s", (_c, paso, mensaje) => {
    expect(paso(datos())).toEqual({ error: mensaje });
  });

  it("a name of a category of the other type may be used", () => {
    expect(agregarCategoria(datos(), { ...colegio, tipo: "ingreso", label: "Salud" }, TS)).not.toHaveProperty("error");
  });
});

describe("one category merged into another", () => {
  const conColegio = (): Datos =>
    datos({
      categorias: [{ key: "k1", tipo: "gasto", label: "Colegio", icon: "🎒", color: "#0984E3" }],
      movs: [
        ...D_MOVS.map((m) => ({ ...m })),
        { ...D_MOVS[1], id: 20, cat: "k1", desc: "Útiles" },
        // An income of the same key is another category's and stays.
        { ...D_MOVS[0], id: 21, cat: "antojos" },
      ],
      sobres: [...D_SOBRES.map((s) => ({ ...s })), { id: "k1", budget: 30 }],
    });

  it.each<[string, () => Datos, string, string, (antes: Datos, d: Datos) => void]>([
    [
      "a built-in one: its movements move, its budget adds to the other's, it is hidden",
      conColegio,
      "antojos",
      "familia",
      (antes, d) => {
        expect(d.movs.filter((m) => m.tipo === "gasto" && m.cat === "antojos")).toEqual([]);
        expect(d.movs.find((m) => m.id === 5)).toEqual({ ...antes.movs.find((m) => m.id === 5), cat: "familia" });
        expect(d.movs.find((m) => m.id === 21)?.cat).toBe("antojos");
        expect(d.sobres.find((s) => s.id === "familia")?.budget).toBe(75);
        expect(d.sobres.some((s) => s.id === "antojos")).toBe(false);
        expect(catalogoDe(d).gasto.antojos.oculta).toBe(true);
        // The balances do not move: only the category changed.
        expect(d.saldos).toBe(antes.saldos);
      },
    ],
    [
      "an added one into a category without envelope: it goes, its envelope becomes the other's",
      conColegio,
      "k1",
      "salud",
      (_antes, d) => {
        expect(d.movs.find((m) => m.id === 20)?.cat).toBe("salud");
        expect(d.sobres.find((s) => s.id === "salud")?.budget).toBe(30);
        expect(d.categorias).toEqual([]);
        expect("k1" in catalogoDe(d).gasto).toBe(false);
      },
    ],
    [
      "envelopes planned by month: every month plans the sum of both, and the other's carrying stays",
      () => {
        const d = conColegio();
        return {
          ...d,
          sobres: d.sobres.map((s) =>
            s.id === "antojos"
              ? { ...s, desde: { "2026-11": 50, "2027-01": 20 } }
              : s.id === "familia"
                ? { ...s, desde: { "2026-12": 60 }, arrastraDeuda: true }
                : s,
          ),
        };
      },
      "antojos",
      "familia",
      (_antes, d) => {
        // Before: antojos 35 → 50 (nov) → 20 (jan); familia 40 → 60 (dec).
        expect(d.sobres.find((s) => s.id === "familia")).toEqual({
          id: "familia",
          budget: 75,
          desde: { "2026-11": 90, "2026-12": 110, "2027-01": 80 },
          arrastraDeuda: true,
        });
      },
    ],
  ])("%s", (_c, hacer, de, a, ver) => {
    const d = hacer();
    const e = reducirConDeshacer(estadoInicial(d), { t: "unirCategorias", tipo: "gasto", de, a });
    ver(d, e.d);
    expect(e.undo?.texto).toBe("Categorías unidas");
    // One change: one "Deshacer" gives everything back.
    expect(reducirConDeshacer(e, { t: "deshacer" }).d).toEqual(d);
  });

  it.each<[string, string, string, string]>([
    ["into itself", "comida", "comida", UNIR_MISMA],
    ["of an unknown category", "nada", "comida", "Esa categoría ya no está."],
  ])("refuses a merge %s", (_c, de, a, mensaje) => {
    expect(unirCategorias(datos(), "gasto", de, a)).toEqual({ error: mensaje });
  });
});
