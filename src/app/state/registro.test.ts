import type { Movimiento, Saldos } from "../core/catalog";
import { informe } from "../core/informes";
import { registroDe, saldoAl } from "../core/registro";
import { leerSlice, ORDEN_ESCRITURA } from "../core/slices";
import { estadoInicial, reducirConDeshacer, type Datos } from "./reducir";

// Local noon of a day (the tests run in a fixed zone west of UTC).
const dia = (y: number, m: number, d: number, h = 12) => new Date(y, m - 1, d, h).getTime();
const AHORA = dia(2027, 1, 2, 15);
let id = 0;
const m = (tipo: string, monto: number, ts: number | null, extra: Partial<Movimiento> = {}): Movimiento =>
  ({
    id: ++id,
    tipo,
    cat: "comida",
    desc: tipo,
    monto,
    cur: "USD",
    cuenta: "zelle",
    fecha: "",
    ts,
    ...extra,
  }) as Movimiento;

describe("reconciling with the bank", () => {
  const datos = (): Datos => {
    const d = Object.fromEntries(ORDEN_ESCRITURA.map((k) => [k, leerSlice(k, null)])) as Datos;
    return {
      ...d,
      movs: [m("gasto", 10, dia(2026, 12, 20)), m("ingreso", 100, dia(2026, 12, 15))],
      saldos: { ...d.saldos, zelle: 90 },
    };
  };
  const fin15 = dia(2026, 12, 16, 0) - 1;
  const conciliar = (real: number) =>
    ({ t: "conciliar", cuenta: "zelle", real, ts: fin15, fecha: "15 dic.", ahora: AHORA }) as const;

  it("records the difference once, and one undo takes it away whole", () => {
    const e0 = estadoInicial(datos());
    const e1 = reducirConDeshacer(e0, conciliar(95.5));
    expect(e1.d.movs).toHaveLength(3);
    expect(e1.d.movs[1]).toMatchObject({ tipo: "ajuste", monto: -4.5, ts: fin15 });
    expect(e1.d.saldos.zelle).toBe(85.5);
    expect(e1.undo?.texto).toBe("Diferencia con el banco anotada");
    // Asked again, the balance on that day already is the bank's: nothing more is recorded.
    const e2 = reducirConDeshacer(e1, conciliar(95.5));
    expect(e2).toBe(e1);
    const e3 = reducirConDeshacer(e2, { t: "deshacer" });
    expect(e3.d.movs).toBe(e0.d.movs);
    expect(e3.d.saldos).toBe(e0.d.saldos);
  });

  it("changes nothing for a statement of a day still to come", () => {
    const e0 = estadoInicial(datos());
    expect(reducirConDeshacer(e0, { ...conciliar(95.5), ts: AHORA + 86_400_000 })).toBe(e0);
  });

  it("leaves every balance before the statement's day as it was", () => {
    const e1 = reducirConDeshacer(estadoInicial(datos()), conciliar(120));
    const r = registroDe(e1.d.movs, "zelle", e1.d.saldos.zelle, AHORA);
    expect([saldoAl(r, dia(2026, 12, 14)), saldoAl(r, fin15), saldoAl(r, AHORA)]).toEqual([0, 120, 110]);
  });
});

describe("Informes after a dated opening balance", () => {
  // Recording starts on 2 January: the opening balance of 1 December, then December entered.
  const NOW = new Date(2027, 0, 2, 15);
  const saldosCero = { efectivo: 0, zelle: 0, binance: 0, pm: 0, bsBanco: 0 } as Saldos;
  function registrado(): Datos {
    const d = Object.fromEntries(ORDEN_ESCRITURA.map((k) => [k, leerSlice(k, null)])) as Datos;
    let e = estadoInicial({ ...d, movs: [], saldos: saldosCero, tasas: [] });
    const paso = (a: Parameters<typeof reducirConDeshacer>[1]) => (e = reducirConDeshacer(e, a));
    const apertura = dia(2026, 12, 1, 0);
    paso({ t: "ajustar", cuenta: "zelle", real: 500, ts: apertura, fecha: "1 dic.", ahora: NOW.getTime() });
    paso({ t: "ajustar", cuenta: "pm", real: 4000, ts: apertura, fecha: "1 dic.", ahora: NOW.getTime() + 1 });
    paso({ t: "addMov", m: m("gasto", 120, dia(2026, 12, 10)) });
    paso({ t: "addMov", m: m("gasto", 1000, dia(2026, 12, 12), { cur: "BS", cuenta: "pm" }) });
    return e.d;
  }

  it("counts the opening balance from its day: November ends empty, December holds what is left", () => {
    const d = registrado();
    const historial = [
      { fecha: "2026-11-30", tasa: 40 },
      { fecha: "2026-12-15", tasa: 50 },
    ];
    const r = informe({
      movs: d.movs,
      saldos: d.saldos,
      sobres: [],
      historial,
      hoy: 50,
      mes: { y: 2026, m: 11 },
      now: NOW,
    });
    const nov = r.meses[11];
    const dic = r.meses[12];
    expect([nov.usd, nov.bs, nov.patrimonioUSD]).toEqual([0, 0, 0]);
    expect([dic.usd, dic.bs, dic.patrimonioUSD]).toEqual([380, 3000, 380 + 3000 / 50]);
    // The bolívares held when the rate moved on 15 December (3,000) lost 3000/40 − 3000/50 dollars.
    expect(dic.costoTasa).toBeCloseTo(3000 / 50 - 3000 / 40, 9);
    expect(nov.costoTasa).toBe(0);
  });
});
