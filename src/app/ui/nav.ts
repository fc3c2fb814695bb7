// Navigation table of the seven main screens and the frame's theme button.
import React from "react";
import { Boton } from "./primitives";

export type ScreenId =
  | "home"
  | "movs"
  | "informes"
  | "sobres"
  | "metas"
  | "vales"
  | "asesor"
  | "ajustes"
  // One account's register, opened from the dashboard (the account is App's to keep).
  | "cuenta"
  // "¿Me alcanza?", opened from the dashboard's card.
  | "pronostico"
  // Reached from the dashboard's due list and from Movimientos, not from the bars.
  | "programados";

/** The main screen a screen is reached from: a register, the forecast and the schedules belong to the dashboard. */
export const entradaDe = (id: ScreenId): ScreenId =>
  id === "cuenta" || id === "pronostico" || id === "programados" ? "home" : id;

export interface NavEntry {
  id: ScreenId;
  icon: string;
  label: string;
}

/** The seven main screens in display order; "ajustes" is reached apart (side-bar entry / gear). */
export const NAV: readonly NavEntry[] = [
  { id: "home", icon: "\u{1F3E0}", label: "Mi dinero" },
  { id: "movs", icon: "\u{1F4B8}", label: "Movs" },
  { id: "informes", icon: "\u{1F4CA}", label: "Informes" },
  { id: "sobres", icon: "\u{2709}\u{FE0F}", label: "Sobres" },
  { id: "metas", icon: "\u{1F3AF}", label: "Metas" },
  { id: "vales", icon: "\u{1F9FE}", label: "Vales" },
  { id: "asesor", icon: "\u{1F9E0}", label: "Asesor" },
];

/** The settings entry, shown only in the desktop side bar. */
export const AJUSTES: NavEntry = { id: "ajustes", icon: "\u{2699}\u{FE0F}", label: "Ajustes" };

export function BtnTema({ theme, toggleTheme }: { theme: string; toggleTheme: () => void }) {
  return React.createElement(
    Boton,
    { "aria-label": "Cambiar tema", onClick: toggleTheme, style: { fontSize: 16, padding: 4, lineHeight: 1 } },
    // Dark shows the sun (what a click brings), light shows the moon; any other stored value looks dark.
    theme === "light" ? "\u{1F319}" : "\u{2600}\u{FE0F}",
  );
}
