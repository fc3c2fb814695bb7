import React from "react";
import type { Vale } from "../core/catalog";

export interface ValesProps {
  vales: Vale[];
  saldar: (id: number) => void;
}

export function Vales(_p: ValesProps) {
  return <div>Vales</div>;
}
