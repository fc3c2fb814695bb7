// The household's catalogue for every screen below the application component, without passing it
// through each one: App provides the one made from the data (core/catalogo.ts `catalogoDe`).
import { createContext, useContext } from "react";
import { CATALOGO_BASE, type Catalogo } from "../core/catalogo";

export const CatalogoContexto = createContext<Catalogo>(CATALOGO_BASE);

/** The catalogue in force: the data's own, or the built-in one outside the application (tests). */
export function useCatalogo(): Catalogo {
  return useContext(CatalogoContexto);
}
