// Every host command, once: its arguments and its result (its dialogs follow the theme last given to
// window_theme). The host has the same table (host/src/bridge/commands.cpp, with the thread each runs
// on and its dialog); the test host-commands compares the two. The store, the backups and every stand-in host are written against this.

/** One slice's change in a commit: its whole new text, or some elements of a list slice replaced. */
export type SliceChange =
  { key: string; text: string } | { key: string; splice: { start: number; remove: number; insert: string[] } };

export interface Comandos {
  /** The name written: a backup's own name already taken moves to the next free second. The host
   * then deletes what its retention rules no longer keep. */
  backup_write: { args: { name: string; contents: string }; result: string };
  backup_read: { args: { name: string }; result: string };
  backup_list: { args: Record<string, never>; result: string[] };
  backup_delete: { args: { name: string }; result: null };
  /** What a backup holds (count of movements, balance and rate texts), read by the host. */
  backup_summary: { args: { name: string }; result: unknown };
  /** Asks where to save a backup (the system's dialog, suggesting `name`) before it is made: a token for
   * the chosen file, or null when the person cancelled. */
  backup_export_choose: { args: { name: string }; result: string | null };
  /** Writes `contents` to the file a backup_export_choose answered `token` for (a token serves once and
   * expires; refused with the reason otherwise). */
  backup_export: { args: { token: string; contents: string }; result: null };
  /** Asks where to save a spreadsheet file (suggesting `name`, a ".csv") before it is made: a token for
   * the chosen file, or null when the person cancelled. */
  text_export_choose: { args: { name: string }; result: string | null };
  /** Writes `contents` to the file a text_export_choose answered `token` for, as backup_export does. */
  text_export: { args: { token: string; contents: string }; result: null };
  /** Appends `contents` to the spreadsheet of `token` (a text_export_choose's), after the parts sent
   * before it; a part that cannot be written removes the file, and later calls with the token are refused. */
  text_export_part: { args: { token: string; contents: string }; result: null };
  /** The parts' end: with `keep`, answered once the file is on the disk in place of the chosen one;
   * without, what was written is removed. */
  text_export_close: { args: { token: string; keep: boolean }; result: null };
  /** Asks for a spreadsheet file and gives its text (UTF-8; a Windows-1252 file converted); null when the
   * person cancelled; refused with the reason for a file too large or not text. */
  text_import: { args: Record<string, never>; result: string | null };
  /** Asks for a backup file and gives its text; null when the person cancelled. */
  backup_import: { args: Record<string, never>; result: string | null };
  /** All changes in one transaction. With `import`, into an empty database only, after a backup file
   * of what is moved: the result is its name (refused, nothing moved, when it cannot be written). */
  store_commit: { args: { changes: SliceChange[]; import?: boolean }; result: string | null };
  /** The "kivoFin_" entries of a backup (a file of the backups folder, or its text) in one transaction,
   * after checking it whole (refused with the reason). With `antes`, first a backup of the data as it
   * is, under that name or the next free one: the result is the name written (null without). */
  store_restore: { args: { name?: string; contents?: string; antes?: string }; result: string | null };
  /** A backup file of the database, under `name` or the next free one: the name written (or of the
   * backup that already holds the data: two in a row never do). With `if_changed`, nothing is written
   * (false) when a backup already holds the data; a backup of the example data deletes none. With `motivo`, the copy
   * of just before "Borrar todo" or a restore, marked in its name and kept at least 30 days. The host
   * then deletes what its retention rules no longer keep. */
  store_backup: {
    args: { name: string; if_changed?: boolean; motivo?: "borrar" | "restaurar" };
    result: string | false;
  };
  /** The theme the page shows, so the window's own parts (background, dialogs) follow it. */
  window_theme: { args: { theme: "dark" | "light" }; result: null };
  /** Prints the page as it is through the system's print dialog (which can also save a PDF), and
   * answers when the printing is over: true when printed, false when the person cancelled. */
  print_page: { args: Record<string, never>; result: boolean };
  /** A desktop notification through the system, under the app's own id; its click shows the due list
   * (the host calls the page's `__kivoVerPendientes`). Refused with the reason where the system has no way. */
  notify_due: { args: { title: string; body: string }; result: null };
}

export type Comando = keyof Comandos;
export type ArgsDe<K extends Comando> = Comandos[K]["args"];
export type ResultadoDe<K extends Comando> = Comandos[K]["result"];

type Tipo = "texto" | "lista" | "siNo";
interface ArgSpec {
  tipo: Tipo;
  opcional?: boolean;
}

/** The arguments of each command as the host checks them, in its order. */
export const COMANDOS: { [K in Comando]: { [A in keyof Required<ArgsDe<K>>]: ArgSpec } } = {
  backup_write: { name: { tipo: "texto" }, contents: { tipo: "texto" } },
  backup_read: { name: { tipo: "texto" } },
  backup_list: {},
  backup_delete: { name: { tipo: "texto" } },
  backup_summary: { name: { tipo: "texto" } },
  backup_export_choose: { name: { tipo: "texto" } },
  backup_export: { token: { tipo: "texto" }, contents: { tipo: "texto" } },
  text_export_choose: { name: { tipo: "texto" } },
  text_export: { token: { tipo: "texto" }, contents: { tipo: "texto" } },
  text_export_part: { token: { tipo: "texto" }, contents: { tipo: "texto" } },
  text_export_close: { token: { tipo: "texto" }, keep: { tipo: "siNo" } },
  text_import: {},
  backup_import: {},
  store_commit: { changes: { tipo: "lista" }, import: { tipo: "siNo", opcional: true } },
  store_restore: {
    name: { tipo: "texto", opcional: true },
    contents: { tipo: "texto", opcional: true },
    antes: { tipo: "texto", opcional: true },
  },
  store_backup: {
    name: { tipo: "texto" },
    if_changed: { tipo: "siNo", opcional: true },
    motivo: { tipo: "texto", opcional: true },
  },
  window_theme: { theme: { tipo: "texto" } },
  print_page: {},
  notify_due: { title: { tipo: "texto" }, body: { tipo: "texto" } },
};

/** What each command answers, in the host table's words (the type in Comandos says the same). */
export type Resultado = "nulo" | "texto" | "textos" | "siNo" | "resumen" | "texto|nulo" | "texto|falso";
interface TipoDeResultado {
  nulo: null;
  texto: string;
  textos: string[];
  siNo: boolean;
  resumen: unknown;
  "texto|nulo": string | null;
  "texto|falso": string | false;
}
/** The word whose type is exactly T. */
type ResultadoDe_<T> = {
  [R in Resultado]: [TipoDeResultado[R]] extends [T] ? ([T] extends [TipoDeResultado[R]] ? R : never) : never;
}[Resultado];

export const RESULTADOS: { [K in Comando]: ResultadoDe_<ResultadoDe<K>> } = {
  backup_write: "texto",
  backup_read: "texto",
  backup_list: "textos",
  backup_delete: "nulo",
  backup_summary: "resumen",
  backup_export_choose: "texto|nulo",
  backup_export: "nulo",
  backup_import: "texto|nulo",
  text_export_choose: "texto|nulo",
  text_export: "nulo",
  text_export_part: "nulo",
  text_export_close: "nulo",
  text_import: "texto|nulo",
  store_commit: "texto|nulo",
  store_restore: "texto|nulo",
  store_backup: "texto|falso",
  window_theme: "nulo",
  print_page: "siNo",
  notify_due: "nulo",
};

/** The commands a host with its own database offers beyond the four backup commands. */
export const COMANDOS_DE_DATOS: readonly Comando[] = ["store_commit", "store_restore", "store_backup"];

const NOMBRE_TIPO: Record<Tipo, string> = { texto: "un texto", lista: "una lista", siNo: "un sí o no" };

/** The host's refusal of a call's arguments (the same text), or null when they pass. */
export function revisarArgs(command: string, args: Record<string, unknown> | undefined): string | null {
  const argumentos = (COMANDOS as Record<string, Record<string, ArgSpec>>)[command];
  if (argumentos === undefined) return "comando desconocido: " + command;
  for (const [nombre, a] of Object.entries(argumentos)) {
    const v = args?.[nombre];
    if (v === undefined || (v === null && a.opcional)) {
      if (a.opcional) continue;
      return `${command}: falta el argumento "${nombre}"`;
    }
    const ok =
      a.tipo === "texto" ? typeof v === "string" : a.tipo === "lista" ? Array.isArray(v) : typeof v === "boolean";
    if (!ok) return `${command}: el argumento "${nombre}" no es ${NOMBRE_TIPO[a.tipo]}`;
  }
  return null;
}
