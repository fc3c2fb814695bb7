import React from "react";

export interface AjustesProps {
  tasa: number;
  setTasa: (x: number) => void;
  reset: () => void;
}

export function Ajustes(_p: AjustesProps) {
  return <div>Ajustes</div>;
}
