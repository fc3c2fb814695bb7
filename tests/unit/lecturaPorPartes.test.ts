// A long file's rows read a part at a time give exactly what one reading gives: the kind of a row
// decided by a negative amount far away in the file, duplicates of rows in earlier parts, line numbers;
// and a reading that is no longer wanted stops.
import { adivinarMapeo, CAMPO_LARGO, clavesGuardadas, esEncabezado, leerFilas } from "../../src/app/core/importar";
import { leerPorPartes } from "../../src/app/screens/movimientos/useLectura";

const AHORA = new Date(2026, 11, 16, 10);
const ENCABEZADO = ["fecha", "descripcion", "monto"];
/** `n` rows; rows 2500 to 4999 repeat rows 0 to 2499 when `repetidas`; the last has the only negative amount. */
function archivo(n: number, { negativoAlFinal = false, repetidas = false } = {}): string[][] {
  const filas = [ENCABEZADO];
  for (let i = 0; i < n; i++) {
    const j = repetidas && i >= 2500 && i < 5000 ? i - 2500 : i;
    filas.push([`${String(1 + (j % 28)).padStart(2, "0")}/11/2026`, `Compra ${j}`, `${10 + (j % 50)},50`]);
  }
  if (negativoAlFinal) filas[filas.length - 1][2] = "-3,00";
  filas.push([""]);
  return filas;
}

describe("reading a long file a part at a time", () => {
  it.each([
    ["plain rows", {}],
    ["a negative amount only in the last part: the others are income", { negativoAlFinal: true }],
    ["rows repeating rows of earlier parts", { repetidas: true }],
  ])("%s: the same rows as one reading", async (_c, forma) => {
    const filas = archivo(7001, forma);
    filas[3000] = ["05/11/2026", "x".repeat(2000) + "…", "1"];
    // No account column: the person's choice of account stands for every row.
    const m = { ...adivinarMapeo(filas[0], null), cuenta: "efectivo" as const };
    const guardadas = clavesGuardadas([]);
    const avances: number[] = [];
    const partes = await leerPorPartes(filas, esEncabezado(filas[0]), m, guardadas, AHORA, (x) => avances.push(x));
    const una = leerFilas(filas, true, m, guardadas, AHORA);
    expect(partes).toEqual(una);
    expect(una[2999].motivo).toBe(CAMPO_LARGO);
    if ("negativoAlFinal" in forma) expect(una[0].mov?.tipo).toBe("ingreso");
    if ("repetidas" in forma) expect(una.filter((f) => f.duplicado)).toHaveLength(2499);
    expect(avances.at(-1)).toBe(1);
  });

  it("stops when it is no longer wanted", async () => {
    const filas = archivo(200000);
    let llamadas = 0;
    const r = await leerPorPartes(
      filas,
      true,
      adivinarMapeo(filas[0], null),
      new Set(),
      AHORA,
      () => {},
      () => ++llamadas < 2,
    );
    expect(r).toBeNull();
  });
});
