import React from "react";
import type { Movimiento } from "../core/catalog";

export interface MovsProps {
  movs: Movimiento[];
  addMov: (m: Movimiento) => void;
  tasa: number;
}

export function Movs(_p: MovsProps) {
  return <div>Movimientos</div>;
}
