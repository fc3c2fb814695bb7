// Movements: a fold-out form to record an expense, an income or a transfer, a search with filters,
// and the list month by month, newest first. A row opens its movement in the form, to correct or
// delete it; the search and filters stay as they are meanwhile.
import React, { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Movimiento, Saldos } from "../../core/catalog";
import { indiceDe } from "../../core/movimientos";
import { SIN_FILTRO, buscar, filtrando, prepararBusqueda, refina, type Filtro } from "../../core/busqueda";
import { agrupar } from "../../core/meses";
import { alDolar, type AlDolar, type TasaDia } from "../../core/tasas";
import { pantalla } from "../../ui/estilos";
import { ExportarCSV, type Exportar } from "../../ui/ExportarCSV";
import { Boton, H } from "../../ui/primitives";
import { FiltrosMovs } from "./FiltrosMovs";
import { formInicial, type Form } from "./campos";
import type { Catalogo } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { EditarMov, FormMov } from "./FormMov";
import { ImportarCSV } from "./ImportarCSV";
import type { MapeoGuardado } from "../../core/importar";
import { ListaMovs } from "./ListaMovs";
import type { Registro } from "../programados/registrar";

export interface MovsProps {
  movs: Movimiento[];
  addMov: (m: Movimiento) => void;
  tasa: number;
  /** The rate history: the form's dollar hint values a movement at the rate it will count at. */
  tasas?: TasaDia[];
  /** A movement's dollar value (bolívares at their own day's rate); today's rate for all when missing. */
  valor?: AlDolar;
  /** Replaces the movement shown at `pos` (with `id`) by `m`, keeping its id. */
  editMov?: (id: number, m: Movimiento, pos?: number) => void;
  delMov?: (id: number, pos?: number) => void;
  /** The filters it opens with (a month or a category chosen on another screen). */
  filtroInicial?: Partial<Filtro>;
  /** Saves these movements as a spreadsheet file; resolves to the text that says how it went. */
  exportar?: Exportar;
  /** A keyboard shortcut's request: open the new-movement form, go to the search, or close the form. */
  pedido?: PedidoMovs;
  /** Asks for a spreadsheet file and gives its rows: null when cancelled, the reason when unreadable. */
  /** Asks for a spreadsheet file and splits it into rows, telling the share split so far (0 to 1). */
  abrirCsv?: (avance?: (hecho: number) => void) => Promise<{ filas: string[][] } | { error: string } | null>;
  /** Records the chosen rows of an import as one change, and remembers its mapping. */
  importarMovs?: (movs: Omit<Movimiento, "id">[], mapeo: MapeoGuardado) => void;
  /** The mapping of the last import. */
  mapeoCsv?: MapeoGuardado | null;
  /** The balances, for the form to say when a movement takes an account below zero. */
  saldos?: Saldos;
  /** "Repetir…" on a movement open in the form: a schedule made from it. */
  repetir?: (m: Movimiento) => void;
  /** Opens the list of schedules. */
  verProgramados?: () => void;
}

/**
 * A request from elsewhere: open the new-movement form (filled in from a due schedule when `registro`
 * comes with it), go to the search, or close the form.
 */
export interface PedidoMovs {
  modo: "nuevo" | "buscar" | "cerrar";
  n: number;
  registro?: Registro;
}

/** A movement open in the form: where it was (its form keeps only the fields the person changed). */
interface Edicion {
  id: Movimiento["id"];
  pos: number;
}

/** The list without movements: one array, so that what is keyed on the list is not made anew. */
const NINGUNO: Movimiento[] = [];

export function Movs({
  movs,
  addMov,
  tasa,
  tasas,
  valor,
  editMov,
  delMov,
  filtroInicial,
  exportar,
  pedido,
  abrirCsv,
  importarMovs,
  mapeoCsv,
  saldos,
  repetir,
  verProgramados,
}: MovsProps) {
  // The due schedule the new-movement form is recording, when it was opened from the due list.
  const [registro, setRegistro] = useState<Registro | null>(null);
  const [importado, setImportado] = useState("");
  // The share of the chosen file split so far, while it is being split (a long file takes a moment).
  const [leyendo, setLeyendo] = useState<number | null>(null);
  // The rows of the file being previewed; `n` starts a fresh preview for each file opened.
  const [archivo, setArchivo] = useState<{ filas: string[][]; n: number } | null>(null);
  const [open, setOpen] = useState(false);
  const catalogo = useCatalogo();
  const [form, setForm] = useState<Form>(() => formInicial(new Date(), catalogo));
  const [edicion, setEdicion] = useState<Edicion | null>(null);
  const arriba = useRef<HTMLDivElement>(null);
  const buscador = useRef<HTMLInputElement>(null);
  const [filtro, setFiltro] = useState<Filtro>(() => ({ ...SIN_FILTRO, ...filtroInicial }));
  const lista = movs ?? NINGUNO;

  // What the list shows: the movements that match (all of them without a filter), by month. Recomputed
  // only when the list, the filter or the rate changes; never while typing in the form.
  const activo = filtrando(filtro);
  // Typing on in the search looks only among what the text so far found.
  const previo = useRef<{ lista: Movimiento[]; filtro: Filtro; indices: number[]; catalogo: Catalogo } | null>(null);
  const { indices, avisos } = useMemo(() => {
    if (!activo) {
      previo.current = null;
      return { indices: null, avisos: {} };
    }
    const p = previo.current;
    const dentro = p && p.lista === lista && refina(p.filtro, filtro) ? p.indices : null;
    const mismo = p && p.lista === lista && p.catalogo === catalogo && refina(p.filtro, filtro);
    const r = buscar(lista, filtro, undefined, mismo ? dentro : null, catalogo);
    previo.current = { lista, filtro, indices: r.indices, catalogo };
    return r;
  }, [lista, filtro, activo, catalogo]);
  const aDolar = useMemo(() => valor ?? alDolar([], tasa), [valor, tasa]);
  const vista = useMemo(() => agrupar(lista, indices, aDolar), [lista, indices, aDolar]);

  const cambiarFiltro = useCallback((p: Partial<Filtro>) => setFiltro((f) => ({ ...f, ...p })), []);
  const limpiar = useCallback(() => setFiltro(SIN_FILTRO), []);
  // What a search needs of a long list takes a moment to build: it is built in slices, after the
  // list is drawn, while nothing else happens, so that the first keystroke finds it ready. A
  // keystroke that comes sooner finishes it at once.
  useEffect(() => prepararPoco(lista, catalogo), [lista, catalogo]);

  // Ctrl+F goes to the search field, as it does in every program with a search.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "f") {
        e.preventDefault();
        buscador.current?.focus();
        buscador.current?.select();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  // Each new request once, also the one that brought the screen up.
  useEffect(() => {
    if (!pedido) return;
    if (pedido.modo === "nuevo") {
      setEdicion(null);
      setOpen(true);
      setRegistro(pedido.registro ?? null);
      if (pedido.registro) setForm({ ...formInicial(), ...pedido.registro.plantilla });
      arriba.current?.scrollIntoView?.({ block: "start" });
    } else if (pedido.modo === "buscar") {
      buscador.current?.focus();
    } else {
      setEdicion(null);
      setOpen(false);
      setRegistro(null);
    }
  }, [pedido]);

  const abrirMov = useCallback((m: Movimiento, pos: number) => {
    setEdicion({ id: m.id, pos });
    setOpen(true);
    // The form is above the list: bring it into view for a row clicked far down.
    arriba.current?.scrollIntoView?.({ block: "start" });
  }, []);

  const cerrar = () => {
    setEdicion(null);
    setOpen(false);
    setRegistro(null);
  };
  // A due schedule's form given up leaves no fields of it for the next new movement.
  const cancelar = () => {
    if (registro) setForm(formInicial());
    cerrar();
  };

  // The movement as it is stored now: it may change while the form is open (an undo), or be gone.
  const i = edicion ? indiceDe(movs ?? [], edicion.id, edicion.pos) : -1;
  const actual = i >= 0 ? movs[i] : null;
  const perdida = edicion !== null && actual === null;
  useEffect(() => {
    if (perdida) cerrar();
  }, [perdida]);

  const guardarNuevo = (m: Movimiento) => {
    // A due schedule's movement carries its link to the schedule and the occurrence.
    addMov(registro ? ({ ...m, ...registro.enlace } as Movimiento) : m);
    setRegistro(null);
    setForm({
      ...form,
      desc: "",
      monto: "",
      montoDestino: "",
      tasaOp: "",
      tasaMov: "",
      precioUSD: "",
      fecha: formInicial().fecha,
    });
    setOpen(false);
  };

  return (
    <div ref={arriba} style={{ ...pantalla, scrollMarginTop: 12 }}>
      <H sub="Cada bolívar y cada dólar, anotado. Eso ya te pone por delante del 90%.">💸 Movimientos</H>

      <Boton
        variante="primario"
        aria-expanded={open}
        onClick={() => (open ? cancelar() : setOpen(true))}
        style={{ marginBottom: 14, ...(open ? { background: "var(--surface2)", color: "var(--text2)" } : null) }}
      >
        {open ? "\u2715 Cancelar" : "\uFF0B Anotar movimiento"}
      </Boton>

      {verProgramados && (
        <Boton variante="enlace" onClick={verProgramados} style={{ display: "block", margin: "-6px 0 12px" }}>
          🗓️ Programados
        </Boton>
      )}
      {open && edicion && actual && repetir && actual.tipo !== "ajuste" && (
        <Boton variante="suave" onClick={() => repetir(actual)} style={{ marginBottom: 8 }}>
          🔁 Repetir…
        </Boton>
      )}
      {open && !edicion && registro && (
        <div role="status" style={{ fontSize: 13, fontWeight: 600, color: "var(--gold)", marginBottom: 8 }}>
          {registro.nota}
        </div>
      )}
      {open && edicion && actual && (
        <EditarMov
          key={`e${edicion.pos}:${String(edicion.id)}`}
          tasa={tasa}
          tasas={tasas}
          original={actual}
          saldos={saldos}
          guardar={(m) => {
            editMov?.(edicion.id, m, i);
            cerrar();
          }}
          eliminar={() => {
            delMov?.(edicion.id, i);
            cerrar();
          }}
        />
      )}
      {open && !edicion && (
        <FormMov
          key="nuevo"
          form={form}
          setForm={(p) => setForm((f) => ({ ...f, ...p }))}
          tasa={tasa}
          tasas={tasas}
          original={null}
          saldos={saldos}
          guardar={guardarNuevo}
        />
      )}

      <FiltrosMovs
        filtro={filtro}
        cambiar={cambiarFiltro}
        limpiar={limpiar}
        encontrado={activo ? vista.totales : null}
        avisos={avisos}
        buscador={buscador}
      />
      {(exportar || abrirCsv) && (
        <div style={{ display: "flex", alignItems: "center", gap: 10, margin: "0 0 12px", flexWrap: "wrap" }}>
          {exportar && (
            <ExportarCSV
              exportar={exportar}
              // What the list shows: with a search or filters, only what matches.
              que={() => ({
                filas: indices ? indices.map((i) => lista[i]) : lista,
                nombre: activo ? "movimientos-filtrados.csv" : "movimientos.csv",
              })}
            />
          )}
          {abrirCsv && importarMovs && (
            <Boton
              variante="contorno"
              aria-disabled={leyendo !== null || undefined}
              onClick={() => {
                if (leyendo !== null) return;
                setImportado("");
                let elegido = false;
                void abrirCsv((hecho) => {
                  if (!elegido) setImportado(LEYENDO_ARCHIVO);
                  elegido = true;
                  setLeyendo(hecho);
                }).then((r) => {
                  setLeyendo(null);
                  if (elegido) setImportado("");
                  if (r === null) return;
                  if ("error" in r) return setImportado(r.error);
                  setArchivo((a) => ({ filas: r.filas, n: (a?.n ?? 0) + 1 }));
                });
              }}
            >
              Importar CSV
            </Boton>
          )}
          {leyendo !== null && (
            <progress
              aria-label="Progreso de la lectura del archivo"
              max={100}
              value={Math.round(leyendo * 100)}
              style={{ width: 120, accentColor: "var(--gold)" }}
            />
          )}
          <span role="status" style={{ fontSize: 12, color: "var(--text3)" }}>
            {importado}
          </span>
        </div>
      )}
      {archivo && importarMovs && (
        <ImportarCSV
          key={archivo.n}
          filas={archivo.filas}
          movs={lista}
          guardado={mapeoCsv ?? null}
          importar={importarMovs}
          cerrar={() => setArchivo(null)}
        />
      )}
      <ListaMovs movs={lista} vista={vista} abrir={abrirMov} />
    </div>
  );
}

export const LEYENDO_ARCHIVO = "Leyendo el archivo…";

/** Movements whose search texts are built in one step: about a millisecond in the web view. */
const POR_PASO = 500;
/** How long one slice may keep the page busy, in ms. */
const TANDA_MS = 8;

/**
 * Builds the search of `movs` a slice at a time between other work; the returned function stops it.
 * The next slice is asked for with a message, not a timer: chained timers wait at least 4 ms each,
 * which at 200,000 movements adds more than the build itself.
 */
function prepararPoco(movs: Movimiento[], catalogo: Catalogo): () => void {
  let vivo = true;
  let frame = 0;
  const canal = typeof MessageChannel === "function" ? new MessageChannel() : null;
  const siguiente = () => {
    if (canal) canal.port2.postMessage(0);
    else setTimeout(tanda, 0);
  };
  const tanda = () => {
    if (!vivo) return;
    const t0 = performance.now();
    while (performance.now() - t0 < TANDA_MS) {
      if (prepararBusqueda(movs, POR_PASO, catalogo)) return;
    }
    siguiente();
  };
  if (canal) canal.port1.onmessage = tanda;
  // After the list's first paint, which it must not delay.
  frame = requestAnimationFrame(() => {
    frame = 0;
    setTimeout(tanda, 0);
  });
  return () => {
    vivo = false;
    if (frame) cancelAnimationFrame(frame);
    canal?.port1.close();
  };
}
