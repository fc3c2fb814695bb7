import React from "react";
import type { ScreenId } from "./nav";

export interface FrameProps {
  screen: ScreenId;
  isDesktop: boolean;
  theme: string;
  setScreen: (id: ScreenId) => void;
  toggleTheme: () => void;
  /** The current screen's element, built by App. */
  children: React.ReactNode;
}

export function Frame({ children }: FrameProps) {
  return <div>{children}</div>;
}
