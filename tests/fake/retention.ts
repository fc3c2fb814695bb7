// The host's retention (host/src/backup/retention.cpp, whose table of cases is there), as the stand-in
// host runs it after every backup it writes: the 15 newest, the newest of each of the last 7 days, 8
// weeks and 12 months; a marked copy (before "Borrar todo", before a restore, one restored) stays 30
// days whatever the count and takes no place meanwhile. Only names of the host's own form go.
import { backupMoment } from "../../src/app/core/backupFormat";

const OWN = /^kivo-finanzas-(\d{8}-\d{6})(-antes-de-borrar|-antes-de-restaurar|-restaurada-(\d{8}-\d{6}))?\.json$/;
const momento = (stamp: string) => backupMoment(`kivo-finanzas-${stamp}.json`);

/** What a name of the host's own form says; null for any other. */
export function ownName(name: string): { made: Date; marked: boolean; since: Date } | null {
  const m = OWN.exec(name);
  if (!m) return null;
  const made = momento(m[1]!);
  const since = m[3] !== undefined ? momento(m[3]) : made;
  if (!made || !since) return null;
  return { made, marked: m[2] !== undefined, since };
}

/** The name a copy of the host's own form takes once restored at `now`. */
export function restoredName(name: string, now: Date): string | null {
  const m = OWN.exec(name);
  if (!m || !ownName(name)) return null;
  const p2 = (n: number) => String(n).padStart(2, "0");
  const s = `${now.getFullYear()}${p2(now.getMonth() + 1)}${p2(now.getDate())}-${p2(now.getHours())}${p2(now.getMinutes())}${p2(now.getSeconds())}`;
  return `kivo-finanzas-${m[1]}-restaurada-${s}.json`;
}

const dia = (t: Date) => Math.round(new Date(t.getFullYear(), t.getMonth(), t.getDate()).getTime() / 86_400_000);
const lunes = (t: Date) => dia(t) - ((t.getDay() + 6) % 7);

export function prunableBackups(names: readonly string[], now: Date, spare: readonly string[] = []): string[] {
  const kept = new Set(spare);
  const ranked: { name: string; at: Date }[] = [];
  for (const name of names) {
    const own = ownName(name);
    if (!own) continue;
    if (own.marked && dia(now) - dia(own.since) < 30) kept.add(name);
    else ranked.push({ name, at: own.made });
  }
  ranked.sort((a, b) => (a.name < b.name ? 1 : a.name > b.name ? -1 : 0));
  for (const r of ranked.slice(0, 15)) kept.add(r.name);
  const taken = new Set<string>();
  const keep = (bucket: string, name: string) => {
    if (taken.has(bucket)) return;
    taken.add(bucket);
    kept.add(name);
  };
  for (const { name, at } of ranked) {
    const d = dia(now) - dia(at);
    if (d >= 0 && d < 7) keep("d" + d, name);
    const w = Math.round((lunes(now) - lunes(at)) / 7);
    if (w >= 0 && w < 8) keep("w" + w, name);
    const m = (now.getFullYear() - at.getFullYear()) * 12 + now.getMonth() - at.getMonth();
    if (m >= 0 && m < 12) keep("m" + m, name);
  }
  return ranked.filter((r) => !kept.has(r.name)).map((r) => r.name);
}
