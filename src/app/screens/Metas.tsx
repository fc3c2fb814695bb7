import React from "react";
import type { Meta } from "../core/catalog";

export interface MetasProps {
  metas: Meta[];
  abonar: (id: number, v: number) => void;
  gastoMesUSD: number;
}

export function Metas(_p: MetasProps) {
  return <div>Metas</div>;
}
