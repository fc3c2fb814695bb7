// Advice rules and the financial-health score. (Being written: see asesorar/saludScore.)
import type { Meta, SobreCalc } from "./catalog";

export type Nivel = "alto" | "medio" | "ok";

export interface Consejo {
  nivel: Nivel;
  icon: string;
  titulo: string;
  texto: string;
}

/** The emergency fund: the first goal whose `fija` is true. */
export function fondoDe(metas: Meta[]): Meta | undefined {
  return metas.find((m) => m && m.fija === true);
}

/** The fund's target in whole dollars: three months of this month's spending, at least 100. */
export function fondoObjetivo(gastoMesUSD: number): number {
  return Math.max(100, Math.round(gastoMesUSD * 3));
}

export function asesorar(
  _pctBs: number,
  _sobresCalc: SobreCalc[],
  _metas: Meta[],
  _gastoMesUSD: number,
  _ingresoMesUSD: number,
): Consejo[] {
  return [];
}

export function saludScore(_pctBs: number, _tasaAhorro: number, _fondoPct: number, _sobresOk: number): number {
  return 0;
}
