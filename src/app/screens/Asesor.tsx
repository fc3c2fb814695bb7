import React from "react";
import type { Consejo } from "../core/advisor";

export interface AsesorProps {
  consejos: Consejo[];
}

export function Asesor(_p: AsesorProps) {
  return <div>Asesor</div>;
}
