import React from "react";
import type { Meta, Movimiento, Saldos, SobreCalc } from "../core/catalog";
import type { ScreenId } from "../ui/nav";

export interface HomeProps {
  saldos: Saldos;
  tasa: number;
  movs: Movimiento[];
  sobresCalc: SobreCalc[];
  metas: Meta[];
  go: (id: ScreenId) => void;
}

export function Home(_p: HomeProps) {
  return <div>Mi dinero</div>;
}
