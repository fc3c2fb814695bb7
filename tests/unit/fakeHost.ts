// A stand-in for the desktop host's bridge: a backup folder in memory and the four commands.
import { buscarHost } from "../../src/app/platform/host";

export type Llamada = [string, Record<string, unknown> | undefined];

export class FakeHost {
  files = new Map<string, string>();
  calls: Llamada[] = [];
  /** Error text the next command of that name rejects with (stays until cleared). */
  falla: Partial<Record<string, string>> = {};
  /** When set, "backup_list" resolves with this instead of the folder's names. */
  listado: unknown = undefined;

  core = {
    invoke: (command: string, args?: Record<string, unknown>): Promise<unknown> => {
      this.calls.push([command, args]);
      const err = this.falla[command];
      if (err !== undefined) return Promise.reject(err);
      const name = String(args?.name ?? "");
      switch (command) {
        case "backup_write":
          this.files.set(name, String(args?.contents));
          return Promise.resolve(null);
        case "backup_list":
          return Promise.resolve(this.listado !== undefined ? this.listado : [...this.files.keys()].sort());
        case "backup_delete":
          this.files.delete(name);
          return Promise.resolve(null);
        case "backup_summary": {
          if (!this.files.has(name)) return Promise.reject("No such file (os error 2)");
          const d = JSON.parse(this.files.get(name)!).data ?? {};
          let movs = 0;
          try {
            movs = JSON.parse(d.kivoFin_movs).length ?? 0;
          } catch {
            movs = 0; // as the host: a list it cannot read counts none
          }
          return Promise.resolve({ movimientos: movs, saldos: d.kivoFin_saldos ?? null, tasa: d.kivoFin_tasa ?? null });
        }
        case "backup_read":
          return this.files.has(name)
            ? Promise.resolve(this.files.get(name))
            : Promise.reject("No such file (os error 2)");
        default:
          return Promise.reject("unknown command");
      }
    },
  };

  names(): string[] {
    return [...this.files.keys()].sort();
  }

  writes(): string[] {
    return this.calls.filter((c) => c[0] === "backup_write").map((c) => String(c[1]?.name));
  }

  deletes(): string[] {
    return this.calls.filter((c) => c[0] === "backup_delete").map((c) => String(c[1]?.name));
  }

  /** Parsed content of a written file. */
  file(name: string): { app: string; ver: number; ts: number; data: Record<string, string> } {
    return JSON.parse(this.files.get(name)!);
  }
}

type ConHost = { __HOST__?: unknown };

/** Puts the fake bridge on the page and lets the UI look it up, as at start. */
export function conHost(h: FakeHost): FakeHost {
  (window as unknown as ConHost).__HOST__ = { core: h.core };
  buscarHost();
  return h;
}

export function sinHost(): void {
  delete (window as unknown as ConHost).__HOST__;
  buscarHost();
}

/** Lets every pending promise chain of the fake host settle. */
export async function asentar(): Promise<void> {
  for (let i = 0; i < 30; i++) await Promise.resolve();
}
