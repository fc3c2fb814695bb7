// The one stand-in for the desktop host, built from the command table (src/app/platform/comandos.ts):
// every command has a handler here (the compiler says when one is missing), the arguments are
// refused with the host's own texts, the backup folder and the database live in memory. Unit tests
// use it directly; the browser tests and the benchmarks put it into their pages (fakeHostScript.mjs
// bundles enPagina.ts). No timers: tests that pause the page clock still get their answers.
import {
  COMANDOS_DE_DATOS,
  revisarArgs,
  type ArgsDe,
  type SliceChange,
  type Comando,
  type ResultadoDe,
} from "../../src/app/platform/comandos";
import {
  KIVO_PREFIX,
  VACIAS_SI_FALTAN,
  backupData,
  backupMoment,
  backupName,
  backupText,
  isStampedName,
  sameDataKey,
} from "../../src/app/core/backupFormat";
import { problemaDeBackup } from "../../src/app/core/backupValido";
import { ownName, prunableBackups, restoredName } from "./retention";

export type Llamada = [string, Record<string, unknown> | undefined];

/** Where the state can outlive the object: a page's sessionStorage survives its reloads. */
export interface Guardado {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export interface FakeHostOpciones {
  /** Only the four backup commands, as the first desktop release (the page keeps localStorage). */
  soloBackups?: boolean;
  /** Slices in the database at start: full key → stored text. */
  slices?: Record<string, string>;
  /** Backup files at start: name → text. */
  archivos?: Record<string, string>;
  /** Error text each named command rejects with, from the start. */
  falla?: Partial<Record<string, string>>;
  /** The writes of backup files wait for soltarEscrituras(). */
  retenerEscrituras?: boolean;
  /** Every write of a backup file fails with this reason (a read-only or full backups folder). */
  backupsFallan?: string;
  /** The damaged database file the host set aside at start (it then found no database). */
  apartado?: string;
  /** Keeps files, database and calls there after every call, and starts from them when present. */
  guardarEn?: Guardado;
}

/** The options a page's host takes (fakeHostScript.mjs): `persistir` keeps its state in sessionStorage. */
export type OpcionesDePagina = Omit<FakeHostOpciones, "guardarEn"> & { persistir?: boolean };

const CLAVE_GUARDADO = "__fakeHost";
/** The host's refusal of an export whose token names no file chosen for it. */
export const ELEGIDO_NO_VALE = "El archivo elegido ya no es válido: vuelve a elegirlo.";
/** The commands that write a backup file, which `retenerEscrituras` holds. */
const ESCRITURAS: readonly string[] = ["backup_write", "store_backup"];

interface Estado {
  files: [string, string][];
  db: [string, { filas: string[] } | { texto: string }][];
  calls: Llamada[];
  escritas: string[];
  ultima?: string | null;
  ejemplo?: boolean | null;
  deEjemplo?: string | null;
}

const esJson = (t: string) => {
  try {
    JSON.parse(t);
    return true;
  } catch {
    return false;
  }
};

/** Two backup texts hold the same "kivoFin_" data, in any order (as the host compares them). */
function datosIguales(a: string, b: string): boolean {
  const datos = (t: string): string | null => {
    try {
      const d = backupData(JSON.parse(t));
      return d === null ? null : sameDataKey(d);
    } catch {
      return null;
    }
  };
  const da = datos(a);
  return da !== null && da === datos(b);
}

export class FakeHost {
  files = new Map<string, string>();
  /** The database: full key → the slice's elements (a list slice) or its whole text. */
  db = new Map<string, { filas: string[] } | { texto: string }>();
  calls: Llamada[] = [];
  private escritas: string[] = [];
  /** The backup last written or restored, as the host remembers it. */
  private ultima: string | null = null;
  /** As the host: null until the first commit; true while the data is what it put into an empty database. */
  private ejemplo: boolean | null = null;
  /** The backup of the example data this host wrote: its rotations neither count nor delete it. */
  private deEjemplo: string | null = null;
  /** Error text every command of that name rejects with (stays until cleared). */
  falla: Partial<Record<string, string>> = {};
  /** When set, "backup_list" resolves with this instead of the folder's names. */
  listado: unknown = undefined;
  readonly soloBackups: boolean;
  /** Files "saved elsewhere" through the save dialog: name → text. */
  exportados = new Map<string, string>();
  /** Spreadsheets being sent in parts, by token: the chosen name and the parts so far. */
  enPartes = new Map<string, { nombre: string; partes: string[] }>();
  /** The spreadsheet's part (1 the first) the disk refuses, and the host's reason. */
  parteQueFalla: { n: number; error: string } | null = null;
  /** The host's reason when the spreadsheet cannot be synced or put in place at its close. */
  cierreQueFalla: string | null = null;
  /** The save dialog's answer: false as when the person cancels. */
  guardarElige = true;
  /** As the host: each save dialog's choice behind a token that serves once, for its own kind. */
  private elegidos = new Map<string, { name: string; kind: "backup" | "text" }>();
  private siguienteToken = 0;
  /** What the open dialog gives: a file's text, or null as when the person cancels. */
  elegido: string | null = null;
  /** What the open dialog of a spreadsheet gives: its text, or null as when the person cancels. */
  elegidoTexto: string | null = null;
  retenerEscrituras: boolean;
  /**
   * When set, every backup file the host would write fails with this reason, as a read-only or full
   * backups folder makes it: backup_write, store_backup and a restore's backup of before reject, and
   * the import's backup is not made (its commit answers null). The database itself still works.
   */
  backupsFallan: string | null;
  readonly apartado: string;
  /** The desktop notifications the page sent, in order. */
  readonly notificaciones: { title: string; body: string }[] = [];
  private retenidas: (() => void)[] = [];
  /** Told of every call as it arrives (a benchmark times the writes with it). */
  alLlamar: ((command: string, args?: Record<string, unknown>) => void) | null = null;
  private guardarEn: Guardado | null;

  constructor(o: FakeHostOpciones = {}) {
    this.soloBackups = o.soloBackups === true;
    this.falla = { ...o.falla };
    this.retenerEscrituras = o.retenerEscrituras === true;
    this.backupsFallan = o.backupsFallan ?? null;
    this.apartado = o.apartado ?? "";
    this.guardarEn = o.guardarEn ?? null;
    const previo = this.guardarEn?.getItem(CLAVE_GUARDADO) ?? null;
    if (previo !== null) {
      const e = JSON.parse(previo) as Estado;
      this.files = new Map(e.files);
      this.db = new Map(e.db);
      this.calls = e.calls;
      this.escritas = e.escritas;
      this.ultima = e.ultima ?? null;
      this.ejemplo = e.ejemplo ?? null;
      this.deEjemplo = e.deEjemplo ?? null;
      return;
    }
    for (const [k, v] of Object.entries(o.archivos ?? {})) this.files.set(k, v);
    for (const [k, v] of Object.entries(o.slices ?? {})) this.escribir(k, v);
    this.guardarEstado();
  }

  private manejadores: { [K in Comando]: (a: ArgsDe<K>) => ResultadoDe<K> } = {
    backup_write: ({ name, contents }) => {
      this.escribirBackup();
      const libre = this.nombreLibre(name);
      this.files.set(libre, contents);
      this.escritas.push(libre);
      this.ultima = libre;
      if (ownName(libre)) this.rotar();
      return libre;
    },
    backup_read: ({ name }) => {
      const f = this.files.get(name);
      if (f === undefined) throw "No such file or directory (os error 2)";
      return f;
    },
    backup_summary: ({ name }) => {
      const f = this.files.get(name);
      if (f === undefined) throw "No such file or directory (os error 2)";
      const d = (JSON.parse(f) as { data?: Record<string, string> }).data ?? {};
      let movs = 0;
      try {
        movs = (JSON.parse(d.kivoFin_movs ?? "") as unknown[]).length ?? 0;
      } catch {
        movs = 0; // as the host: a list it cannot read counts none
      }
      return { movimientos: movs, saldos: d.kivoFin_saldos ?? null, tasa: d.kivoFin_tasa ?? null };
    },
    backup_list: () => (this.listado !== undefined ? (this.listado as string[]) : this.names()),
    backup_delete: ({ name }) => {
      this.files.delete(name);
      return null;
    },
    backup_export_choose: ({ name }) => this.elegir(name, "backup"),
    backup_export: ({ token, contents }) => {
      this.exportados.set(this.tomar(token, "backup"), contents);
      return null;
    },
    text_export_choose: ({ name }) => this.elegir(name, "text"),
    text_export: ({ token, contents }) => {
      this.exportados.set(this.tomar(token, "text"), contents);
      return null;
    },
    // As the host: the first part takes the token, the parts wait apart and reach `exportados` only
    // when closed with `keep`; the part `parteQueFalla` says is refused with its reason and drops what
    // was sent, so the later calls with the token are refused as the host's are.
    text_export_part: ({ token, contents }) => {
      const abierto = this.enPartes.get(token) ?? { nombre: this.tomar(token, "text"), partes: [] };
      this.enPartes.delete(token);
      if (this.parteQueFalla?.n === abierto.partes.length + 1) throw this.parteQueFalla.error;
      abierto.partes.push(contents);
      this.enPartes.set(token, abierto);
      return null;
    },
    text_export_close: ({ token, keep }) => {
      const abierto = this.enPartes.get(token) ?? { nombre: this.tomar(token, "text"), partes: [] };
      this.enPartes.delete(token);
      if (keep && this.cierreQueFalla !== null) throw this.cierreQueFalla;
      if (keep) this.exportados.set(abierto.nombre, abierto.partes.join(""));
      return null;
    },
    backup_import: () => this.elegido,
    text_import: () => this.elegidoTexto,
    store_commit: ({ changes, import: importar }) => {
      if (importar && this.db.size > 0) throw "la base de datos ya tiene datos: no se importa nada";
      const vacia = this.db.size === 0;
      const copia = new Map(this.db);
      try {
        for (const c of changes) this.aplicar(c);
      } catch (e) {
        this.db = copia;
        throw e;
      }
      if (changes.length > 0) this.ejemplo = this.ejemplo === null && vacia && !importar;
      if (!importar || this.backupsFallan !== null) return null;
      const name = "kivo-finanzas-importado.json";
      this.files.set(name, this.backupDeDatos());
      return name;
    },
    store_restore: ({ name, contents, antes }) => {
      const texto = name !== undefined ? this.manejadores.backup_read({ name }) : contents;
      if (texto === undefined) throw 'store_restore: falta el argumento "name" o "contents"';
      let copia: unknown;
      try {
        copia = JSON.parse(texto);
      } catch {
        throw "la copia no es JSON";
      }
      const problema = problemaDeBackup(copia);
      if (problema !== null) throw problema;
      const previa = antes !== undefined ? this.respaldar(antes, false, "restaurar", name) : null;
      const data = backupData(copia);
      if (data === null) return previa || null;
      for (const [k, v] of Object.entries(data)) {
        if (!k.startsWith(KIVO_PREFIX) || k === KIVO_PREFIX) continue;
        if (typeof v === "string" && esJson(v)) this.escribir(k, v);
        else if (v === null || typeof v === "boolean" || typeof v === "number") this.escribir(k, JSON.stringify(v));
      }
      if (Object.keys(data).some((k) => k.startsWith(KIVO_PREFIX) && k !== KIVO_PREFIX))
        for (const k of VACIAS_SI_FALTAN) if (!(k in data)) this.escribir(k, "[]");
      this.ejemplo = false;
      // As the host: the copy restored is marked, kept 30 days, and stands for the data now.
      const marcada = name !== undefined ? restoredName(name, new Date()) : null;
      if (name !== undefined && marcada !== null) {
        this.files.delete(name);
        this.files.set(marcada, texto);
        this.ultima = marcada;
      } else if (name !== undefined) {
        this.ultima = name;
      }
      return previa || null;
    },
    store_backup: ({ name, if_changed, motivo }) => {
      if (motivo !== undefined && motivo !== "borrar" && motivo !== "restaurar")
        throw "store_backup: motivo desconocido";
      return this.respaldar(name, if_changed === true, motivo);
    },
    window_theme: () => null,
    print_page: () => true,
    notify_due: ({ title, body }) => {
      this.notificaciones.push({ title, body });
      return null;
    },
  };

  core = {
    invoke: (command: string, args?: Record<string, unknown>): Promise<unknown> => {
      this.calls.push([command, args]);
      this.alLlamar?.(command, args);
      if (this.retenerEscrituras && ESCRITURAS.includes(command)) {
        this.guardarEstado();
        return new Promise((ok, no) => this.retenidas.push(() => this.responder(command, args).then(ok, no)));
      }
      return this.responder(command, args);
    },
  };

  /** Answers the writes held so far, in their order. */
  soltarEscrituras(): void {
    const r = this.retenidas;
    this.retenidas = [];
    for (const f of r) f();
  }

  private responder(command: string, args?: Record<string, unknown>): Promise<unknown> {
    try {
      const err = this.falla[command];
      if (err !== undefined) throw err;
      if (this.soloBackups && (COMANDOS_DE_DATOS as string[]).includes(command))
        throw "comando desconocido: " + command;
      const refusal = revisarArgs(command, args);
      if (refusal !== null) throw refusal;
      const h = this.manejadores[command as Comando] as (a: unknown) => unknown;
      return Promise.resolve(h(args ?? {}));
    } catch (e) {
      return Promise.reject(e);
    } finally {
      this.guardarEstado();
    }
  }

  /** Writes the state where `guardarEn` says (nothing without it). */
  guardarEstado(): void {
    if (this.guardarEn === null) return;
    const e: Estado = {
      files: [...this.files],
      db: [...this.db],
      calls: this.calls,
      escritas: this.escritas,
      ultima: this.ultima,
      ejemplo: this.ejemplo,
      deEjemplo: this.deEjemplo,
    };
    this.guardarEn.setItem(CLAVE_GUARDADO, JSON.stringify(e));
  }

  /** What the host hands the page before its script runs (null for a backup-only host). */
  entrega(): {
    problema: string;
    migrar: boolean;
    apartado: string | null;
    slices: Record<string, unknown>;
  } | null {
    if (this.soloBackups) return null;
    const slices: Record<string, unknown> = {};
    for (const k of this.db.keys()) slices[k] = JSON.parse(this.texto(k)!);
    return { problema: "", migrar: this.db.size === 0, apartado: this.apartado === "" ? null : this.apartado, slices };
  }

  /** A slice's stored text, or undefined. */
  texto(key: string): string | undefined {
    const s = this.db.get(key);
    if (s === undefined) return undefined;
    return "filas" in s ? "[" + s.filas.join(",") + "]" : s.texto;
  }

  private escribir(key: string, texto: string) {
    let v: unknown;
    try {
      v = JSON.parse(texto);
    } catch {
      throw key + ": el texto no es JSON";
    }
    const filas = Array.isArray(v) ? v.map((e) => JSON.stringify(e)) : null;
    this.db.set(key, filas !== null && "[" + filas.join(",") + "]" === texto ? { filas } : { texto });
  }

  private aplicar(c: SliceChange) {
    if (!c.key.startsWith("kivoFin_") || c.key === "kivoFin_") throw "clave inválida: " + c.key;
    if ("text" in c) return this.escribir(c.key, c.text);
    const s = this.db.get(c.key);
    if (s === undefined || !("filas" in s)) throw "kivo:entero";
    const { start, remove, insert } = c.splice;
    if (start + remove > s.filas.length) throw c.key + ": cambio fuera de la lista";
    const filas = [...s.filas];
    filas.splice(start, remove, ...insert);
    this.db.set(c.key, { filas });
  }

  /** A backup file is about to be written: refused while `backupsFallan` says so. */
  private escribirBackup() {
    if (this.backupsFallan !== null) throw this.backupsFallan;
  }

  /** As the host: a backup's own name already taken moves on to the next free second, its mark kept. */
  private nombreLibre(name: string): string {
    const own = ownName(name);
    if (own === null) return name;
    const marca = name.slice("kivo-finanzas-YYYYMMDD-HHMMSS".length, -".json".length);
    let libre = name;
    for (let i = 1; this.files.has(libre); i++) {
      libre = backupName(new Date(own.made.getTime() + i * 1000)).replace(/\.json$/, marca + ".json");
    }
    return libre;
  }

  /** The backup that holds the data now, as the host finds it: the last one written or restored, else the newest. */
  private poseedor(copia: string): string | null {
    const ultima =
      this.ultima !== null && this.files.has(this.ultima)
        ? this.ultima
        : (this.names()
            .filter((n) => ownName(n))
            .at(-1) ?? null);
    return ultima !== null && datosIguales(this.files.get(ultima)!, copia) ? ultima : null;
  }

  /** store_backup as the host runs it: never two in a row of the same data, then the rotation. */
  /** The save dialog, answered at once: a token for the file named `name`, or null when cancelled. */
  private elegir(name: string, kind: "backup" | "text"): string | null {
    if (!this.guardarElige) return null;
    const token = `elegido-${++this.siguienteToken}`;
    this.elegidos.set(token, { name, kind });
    return token;
  }

  /** The file behind `token`, which is spent; refused with the host's text when it names none of `kind`. */
  private tomar(token: string, kind: "backup" | "text"): string {
    const e = this.elegidos.get(token);
    this.elegidos.delete(token);
    if (e === undefined || e.kind !== kind) throw ELEGIDO_NO_VALE;
    return e.name;
  }

  private respaldar(
    name: string,
    siCambio: boolean,
    motivo?: "borrar" | "restaurar",
    guardar?: string,
  ): string | false {
    const copia = this.backupDeDatos();
    const poseedor = this.poseedor(copia);
    if (siCambio && poseedor !== null) return false;
    const marcadaYa = poseedor !== null && ownName(poseedor)?.marked === true;
    if (poseedor !== null && (motivo === undefined || marcadaYa)) return poseedor;
    this.escribirBackup();
    const marca = motivo === "borrar" ? "-antes-de-borrar" : motivo === "restaurar" ? "-antes-de-restaurar" : "";
    const pedido = motivo !== undefined && isStampedName(name) ? name.replace(/\.json$/, marca + ".json") : name;
    const libre = this.nombreLibre(pedido);
    this.files.set(libre, copia);
    this.escritas.push(libre);
    this.ultima = libre;
    if (poseedor !== null && poseedor !== guardar) this.files.delete(poseedor);
    if (this.ejemplo !== true || motivo !== undefined) this.rotar(guardar);
    return libre;
  }

  private rotar(guardar?: string) {
    for (const n of prunableBackups(this.names(), new Date(), guardar !== undefined ? [guardar] : []))
      this.files.delete(n);
  }

  private backupDeDatos(): string {
    const data: Record<string, string> = {};
    for (const k of this.db.keys()) data[k] = this.texto(k)!;
    return backupText(data, new Date());
  }

  names(): string[] {
    return [...this.files.keys()].sort();
  }

  /** The names of the backup files written, in order (a backup found unneeded is none). */
  writes(): string[] {
    return [...this.escritas];
  }

  deletes(): string[] {
    return this.calls.filter((c) => c[0] === "backup_delete").map((c) => String(c[1]?.name));
  }

  commits(): Llamada[] {
    return this.calls.filter((c) => c[0] === "store_commit");
  }

  /** Parsed content of a written file. */
  file(name: string): { app: string; ver: number; ts: number; data: Record<string, string> } {
    return JSON.parse(this.files.get(name)!);
  }
}
