// The store when the desktop host keeps the data in its database. The slices arrive as JSON before App
// is mounted (datos.json, asked for by datos.js and parsed here); every change is committed to the
// host right after the action: the slices written in one drawing go in one transaction, a list
// slice as the elements that changed. A commit that fails keeps the changes here, says so in a
// persistent notice, and is sent again with the next change and every few seconds.
import type { SliceChange } from "./comandos";
import { diferencia } from "./diff";
import { invocar, type HostCore } from "./host";

export const REINTENTO_MS = 5000;
/** The host's answer to a list change of a slice it does not keep as a list. */
const PIDE_ENTERO = "kivo:entero";

export const AVISO_NO_GUARDA =
  "⚠️ Tus últimos cambios no se han podido guardar en el disco. Siguen en pantalla y se guardarán en cuanto se pueda. Motivo: ";
export const AVISO_PROBLEMA = "⚠️ Tus cambios no se están guardando. ";
/** Added when the stored data could not be read: what is on screen is not the person's. */
export const AVISO_EJEMPLO = " Lo que ves son datos de ejemplo, no los tuyos: no se guardará nada de lo que cambies.";
export const DATOS_ILEGIBLES = "Los datos guardados llegaron ilegibles y no se han tocado: ";

export interface Entrega {
  problema: string;
  /** False when the stored data could not be read: the page shows the example data and saves nothing. */
  leidos: boolean;
  migrar: boolean;
  /**
   * The damaged database file the host set aside, when it found one and no database ("" otherwise):
   * the page then tells the person and offers the newest backup.
   */
  apartado: string;
  slices: Record<string, unknown>;
}

type ConEntrega = { __KIVO_DB__?: unknown; __KIVO_DATOS__?: unknown };

function entregaDe(e: unknown): Entrega | null {
  if (e === null || typeof e !== "object") return null;
  const { problema, leidos, migrar, apartado, slices } = e as Partial<Entrega>;
  if (slices === null || typeof slices !== "object" || Array.isArray(slices)) return null;
  return {
    problema: typeof problema === "string" ? problema : "",
    leidos: leidos !== false,
    migrar: migrar === true,
    apartado: typeof apartado === "string" ? apartado : "",
    slices,
  };
}

/** What a stand-in host put on the page before its scripts ran. */
export function leerEntrega(win: Window): Entrega | null {
  return entregaDe((win as unknown as ConEntrega).__KIVO_DB__);
}

/**
 * What the host delivered, when it is one with a database: the answer to datos.json parsed as JSON.
 * An answer that does not parse still means a database: the page says so and saves nothing, and
 * never turns to the web view's own storage instead.
 */
export async function recibirEntrega(win: Window): Promise<Entrega | null> {
  const puesta = leerEntrega(win);
  if (puesta) return puesta;
  const w = win as unknown as ConEntrega;
  let texto: unknown = null;
  try {
    texto = await w.__KIVO_DATOS__;
  } catch {
    texto = null;
  }
  if (typeof texto !== "string") return null;
  let entrega: Entrega | null;
  try {
    entrega = entregaDe(JSON.parse(texto));
    if (!entrega) throw new Error("no trae los datos");
  } catch (e) {
    entrega = {
      problema: DATOS_ILEGIBLES + (e instanceof Error ? e.message : String(e)),
      leidos: false,
      migrar: false,
      apartado: "",
      slices: {},
    };
  }
  w.__KIVO_DB__ = entrega;
  return entrega;
}

export class StoreHost {
  /** The latest value of each slice the page has, by full key. */
  private actual = new Map<string, unknown>();
  /** What the database holds, as the value the page had when it was committed. */
  private enDisco = new Map<string, unknown>();
  private sucias = new Set<string>();
  private enteras = new Set<string>();
  private importar: SliceChange[] | null = null;
  /** The values read from the old storage, which the import puts in the database. */
  private importados = new Map<string, unknown>();
  private enVuelo: Promise<void> | null = null;
  private pendiente = false;
  private congelado = false;
  private reintento: ReturnType<typeof setTimeout> | null = null;
  private aviso = "";
  private oyentes = new Set<(aviso: string) => void>();
  /** The stored data could not be read: nothing of the page (the example data) is ever sent. */
  private sinLeer: boolean;
  /** The damaged file the host set aside at this start ("" when none). */
  readonly apartado: string;
  /** A problem found at start over data that was read: an empty commit asks whether it is gone. */
  private probar = false;

  constructor(
    private h: HostCore,
    entrega: Entrega,
    viejas: Record<string, string>,
    private alGuardar: () => void,
  ) {
    for (const [k, v] of Object.entries(entrega.slices)) {
      this.actual.set(k, v);
      this.enDisco.set(k, v);
    }
    this.sinLeer = !entrega.leidos;
    this.apartado = entrega.apartado;
    if (this.sinLeer) {
      this.aviso = AVISO_PROBLEMA + (entrega.problema || DATOS_ILEGIBLES) + AVISO_EJEMPLO;
      return;
    }
    if (entrega.problema) {
      this.aviso = AVISO_PROBLEMA + entrega.problema;
      this.probar = true;
      this.reintentar();
    }
    if (entrega.migrar) this.prepararImportacion(viejas);
  }

  /** True when the stored data could not be read: what the page shows is the example data. */
  sinDatos(): boolean {
    return this.sinLeer;
  }

  /** An earlier release kept the slices in the web view's storage: they move in one transaction. */
  private prepararImportacion(viejas: Record<string, string>) {
    const cambios: SliceChange[] = [];
    for (const [k, texto] of Object.entries(viejas)) {
      let v: unknown;
      try {
        v = JSON.parse(texto);
      } catch {
        continue; // unreadable: it read as the seed value before, and does now
      }
      this.actual.set(k, v);
      this.importados.set(k, v);
      cambios.push({ key: k, text: texto });
    }
    if (cambios.length > 0) this.importar = cambios;
  }

  has(key: string): boolean {
    return this.actual.has(key);
  }

  get(key: string): unknown {
    return this.actual.get(key);
  }

  set(key: string, v: unknown): void {
    this.actual.set(key, v);
    this.sucias.add(key);
    if (this.pendiente) return;
    // Everything written in this turn (one drawing's slices) goes in one commit.
    this.pendiente = true;
    queueMicrotask(() => {
      this.pendiente = false;
      void this.guardar();
    });
  }

  /** Commits what is not in the database yet; one commit at a time. */
  guardar(): Promise<void> {
    if (this.enVuelo) return this.enVuelo.then(() => this.guardar());
    if (this.sinLeer || this.congelado || (this.sucias.size === 0 && this.importar === null && !this.probar)) {
      return Promise.resolve();
    }
    const p = this.enviar().finally(() => {
      this.enVuelo = null;
    });
    this.enVuelo = p;
    return p;
  }

  private async enviar(): Promise<void> {
    let escrito = false;
    if (this.importar !== null) {
      try {
        await invocar(this.h, "store_commit", { changes: this.importar, import: true });
      } catch (e) {
        this.fallo(e);
        return;
      }
      // The values moved are those the page read: what it holds now is compared with them.
      for (const [k, v] of this.importados) this.enDisco.set(k, v);
      this.importar = null;
      escrito = true;
    }
    const claves = [...this.sucias];
    this.sucias.clear();
    const enviados = new Map<string, unknown>();
    const changes: SliceChange[] = [];
    for (const k of claves) {
      const v = this.actual.get(k);
      const base = this.enDisco.get(k);
      if (this.enDisco.has(k) && v === base) continue;
      if (Array.isArray(v) && Array.isArray(base) && !this.enteras.has(k)) {
        const d = diferencia(base, v);
        enviados.set(k, v);
        if (d === null) continue;
        const insert = d.insert.map((e) => JSON.stringify(e) ?? "null");
        changes.push({ key: k, splice: { start: d.start, remove: d.remove, insert } });
        continue;
      }
      const text = JSON.stringify(v);
      if (text === undefined) continue; // nothing JSON can hold; never comes from App
      enviados.set(k, v);
      changes.push({ key: k, text });
    }
    const probando = changes.length === 0 && this.probar;
    if (changes.length > 0 || probando) {
      try {
        await invocar(this.h, "store_commit", { changes });
      } catch (e) {
        for (const k of claves) if (!this.sucias.has(k)) this.sucias.add(k);
        if (e === PIDE_ENTERO) {
          for (const c of changes) if ("splice" in c) this.enteras.add(c.key);
          return this.enviar();
        }
        // Nothing was lost: the start's notice stays, and the question is asked again later.
        if (probando) this.reintentar();
        else this.fallo(e);
        return;
      }
      this.probar = false;
    }
    for (const [k, v] of enviados) this.enDisco.set(k, v);
    for (const k of enviados.keys()) this.enteras.delete(k);
    // Only a real commit ends a notice: a problem found at start stays until one succeeds.
    if (changes.length > 0 || escrito || probando) {
      this.decir("");
      this.alGuardar();
    }
  }

  private fallo(e: unknown) {
    const nuevo = this.aviso === "" || !this.aviso.startsWith(AVISO_NO_GUARDA);
    this.decir(AVISO_NO_GUARDA + (typeof e === "string" ? e : e instanceof Error ? e.message : String(e)));
    // A backup file may still be writable where the database is not: the changes go there too.
    if (nuevo) this.alGuardar();
    this.reintentar();
  }

  private reintentar() {
    if (this.reintento !== null) return;
    this.reintento = setTimeout(() => {
      this.reintento = null;
      void this.guardar();
    }, REINTENTO_MS);
  }

  private decir(aviso: string) {
    if (aviso === this.aviso) return;
    this.aviso = aviso;
    for (const o of this.oyentes) o(aviso);
  }

  /** Every slice as the text the database holds for it (or will, once committed), by full key. */
  snapshot(): Record<string, string> {
    const out: Record<string, string> = {};
    for (const [k, v] of this.actual) {
      const t = JSON.stringify(v);
      if (t !== undefined) out[k] = t;
    }
    return out;
  }

  avisoActual(): string {
    return this.aviso;
  }

  oir(o: (aviso: string) => void): () => void {
    this.oyentes.add(o);
    return () => this.oyentes.delete(o);
  }

  /**
   * Sends what is not committed yet and tells whether the database now holds everything the page
   * shows: then a backup can be made from the database itself.
   */
  async alDia(): Promise<boolean> {
    await this.guardar().catch(() => undefined);
    return !this.sinLeer && !this.congelado && !this.pendiente && this.sucias.size === 0 && this.importar === null;
  }

  /** For a restore: waits for the commit under way and sends nothing more until `soltar`. */
  async congelar(): Promise<void> {
    this.congelado = true;
    if (this.enVuelo) await this.enVuelo.catch(() => undefined);
  }

  /** True once a restore took over: what the page holds is about to be replaced. */
  congeladoAhora(): boolean {
    return this.congelado;
  }

  soltar(): void {
    this.congelado = false;
    void this.guardar();
  }
}

let activo: StoreHost | null = null;

/** The store of the host's database, when the page has one. */
export function storeHost(): StoreHost | null {
  return activo;
}

export function ponerStoreHost(s: StoreHost | null): void {
  activo = s;
}
