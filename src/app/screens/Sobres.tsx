import React from "react";
import type { SobreCalc } from "../core/catalog";

export interface SobresProps {
  sobresCalc: SobreCalc[];
  setBudget: (id: string, b: number) => void;
}

export function Sobres(_p: SobresProps) {
  return <div>Sobres</div>;
}
