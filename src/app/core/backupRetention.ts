// Which backup files stay: the 15 newest, and the newest of each of the last 7 days, of each of the
// last 8 weeks and of each of the last 12 months, so the history reaches back a year however often
// the person saves. Pure: file names and the clock in, names out. Only names of the app's own form
// are ever given up; any other file in the folder is not ours to delete.

import { backupMoment } from "./backupFormat";

export const KEEP_NEWEST = 15;
export const KEEP_DAYS = 7;
export const KEEP_WEEKS = 8;
export const KEEP_MONTHS = 12;

function dayStart(t: Date): number {
  return new Date(t.getFullYear(), t.getMonth(), t.getDate()).getTime();
}

/** Whole calendar days from `b` to `a` (local midnights, so a summer-time change is still one day). */
function daysBetween(a: Date, b: Date): number {
  return Math.round((dayStart(a) - dayStart(b)) / 86_400_000);
}

/** Monday of the week of `t`, as a local midnight. */
function weekStart(t: Date): Date {
  const back = (t.getDay() + 6) % 7;
  return new Date(t.getFullYear(), t.getMonth(), t.getDate() - back);
}

/**
 * The stamped names to delete from `names` at `now`: every stamped name that none of the rules
 * keeps. Names not of the stamped form never appear in the result, nor any of `guardar` (the copy a
 * restore is about to read: the rotation after the copy of the data of before must not take it).
 */
export function prunableBackups(names: readonly string[], now: Date, guardar: readonly string[] = []): string[] {
  const stamped: { name: string; at: Date }[] = [];
  for (const name of names) {
    const at = backupMoment(name);
    if (at) stamped.push({ name, at });
  }
  // Newest first; the stamp's form makes name order the order in time.
  stamped.sort((a, b) => (a.name < b.name ? 1 : a.name > b.name ? -1 : 0));

  const kept = new Set<string>(stamped.slice(0, KEEP_NEWEST).map((s) => s.name));
  const taken = new Set<string>();
  const keepNewestOf = (bucket: string) => (name: string) => {
    if (taken.has(bucket)) return;
    taken.add(bucket);
    kept.add(name);
  };
  const thisWeek = weekStart(now);
  for (const { name, at } of stamped) {
    const days = daysBetween(now, at);
    if (days >= 0 && days < KEEP_DAYS) keepNewestOf("d" + days)(name);
    const weeks = Math.round(daysBetween(thisWeek, weekStart(at)) / 7);
    if (weeks >= 0 && weeks < KEEP_WEEKS) keepNewestOf("w" + weeks)(name);
    const months = (now.getFullYear() - at.getFullYear()) * 12 + now.getMonth() - at.getMonth();
    if (months >= 0 && months < KEEP_MONTHS) keepNewestOf("m" + months)(name);
  }
  return stamped.filter((s) => !kept.has(s.name) && !guardar.includes(s.name)).map((s) => s.name);
}
