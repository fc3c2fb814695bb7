// The user's own goals: add, change, take money out, delete. The emergency fund (the goal whose
// `fija` is true) can be renamed, but not deleted, and its target is always the computed one.
import type { Meta } from "./catalog";
import { sumar, num } from "./dinero";

export interface CamposMeta {
  name: string;
  emoji: string;
  target: number;
}

export const esFondo = (m: Meta): boolean => m.fija === true;

/** The next free id of a list of records whose ids are numbers (others are passed over). */
export function siguienteId(lista: ReadonlyArray<{ id?: unknown }>): number {
  let max = 0;
  for (const r of lista) if (typeof r?.id === "number" && Number.isFinite(r.id) && r.id > max) max = r.id;
  return Math.floor(max) + 1;
}

export function nuevaMeta(metas: Meta[], c: CamposMeta): Meta[] {
  return [...metas, { id: siguienteId(metas), name: c.name, emoji: c.emoji, target: c.target, saved: 0 }];
}

export function editarMeta(metas: Meta[], id: number, c: CamposMeta): Meta[] {
  return metas.map((m) => {
    if (m.id !== id) return m;
    // The fund's stored target is never shown nor used; it is kept as it was.
    return esFondo(m)
      ? { ...m, name: c.name, emoji: c.emoji }
      : { ...m, name: c.name, emoji: c.emoji, target: c.target };
  });
}

/** Money taken out of a goal: `saved` goes down by `v`, never below 0. */
export function retirar(metas: Meta[], id: number, v: number): Meta[] {
  return metas.map((m) => (m.id === id ? { ...m, saved: Math.max(0, sumar(num(m.saved), -v)) } : m));
}

export function borrarMeta(metas: Meta[], id: number): Meta[] {
  return metas.filter((m) => m.id !== id || esFondo(m));
}
