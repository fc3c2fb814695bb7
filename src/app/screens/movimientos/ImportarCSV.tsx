// The preview of a spreadsheet file brought into Movements: which column holds each field (guessed
// from the heading, or remembered from the last import), every row as the movement it would be or
// the reason it cannot be one, likely duplicates marked and left unticked, and one button that
// imports the ticked rows as one change ("Deshacer" takes them all back).
import React, { useMemo, useState } from "react";
import type { Movimiento } from "../../core/catalog";
import { cuentasVisibles, cuentaDe, tablaDe } from "../../core/catalogo";
import { nombreCuenta } from "../../core/busqueda";
import { useCatalogo } from "../../ui/catalogo";
import { textoFecha } from "../../core/fechas";
import {
  ARCHIVO_VACIO,
  CAMPOS,
  ELIGE_CUENTA,
  NOMBRE_CAMPO,
  POSIBLE_DUPLICADO,
  SIN_COLUMNAS,
  adivinarCuenta,
  adivinarMapeo,
  clavesGuardadas,
  elegidasAlInicio,
  esEncabezado,
  mapeoCompleto,
  mapeoParaGuardar,
  type Campo,
  type FilaLeida,
  type Mapeo,
  type MapeoGuardado,
} from "../../core/importar";
import { TIPOS } from "../../core/csv";
import { esTransferencia } from "../../core/movimientos";
import { entero } from "../../core/montos";
import { importeDeMov } from "../../ui/cifras";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { campo, notaCard, tituloCard } from "../../ui/estilos";
import { Aviso, BotonForm, Etiquetado, ListaDesplegable } from "../../ui/formulario";
import { Card } from "../../ui/primitives";
import { useLectura } from "./useLectura";

export interface ImportarCSVProps {
  /** The file's rows as the parser split them. */
  filas: string[][];
  /** The stored movements, to find likely duplicates. */
  movs: Movimiento[];
  /** The mapping of the last import, if any. */
  guardado: MapeoGuardado | null;
  importar: (movs: Omit<Movimiento, "id">[], mapeo: MapeoGuardado) => void;
  cerrar: () => void;
  /** The clock, for tests. */
  now?: Date;
}

export const LEYENDO_FILAS = "Leyendo las filas…";
/** Rows drawn at first; a long file shows the rest on request, so the preview opens at once. */
export const FILAS_VISIBLES = 200;

const plural = (n: number, uno: string, varios: string) => `${entero(n)} ${n === 1 ? uno : varios}`;

/** The preview in words: "12 filas: 10 para importar · 1 con problemas · 1 posible duplicado". */
export function resumen(filas: readonly FilaLeida[]): string {
  let malas = 0;
  let duplicadas = 0;
  for (const f of filas) {
    if (!f.mov) malas++;
    else if (f.duplicado) duplicadas++;
  }
  const partes = [
    `${plural(filas.length - malas - duplicadas, "para importar", "para importar")}`,
    plural(malas, "con problemas", "con problemas"),
    plural(duplicadas, "posible duplicado", "posibles duplicados"),
  ];
  return `${plural(filas.length, "fila", "filas")}: ${partes.join(" · ")}`;
}

const campoChico: React.CSSProperties = { ...campo, padding: "9px 10px", marginBottom: 10 };
const filaLista: React.CSSProperties = {
  display: "flex",
  alignItems: "flex-start",
  gap: 10,
  padding: "9px 0",
  borderTop: "1px solid var(--border)",
  fontSize: 14,
};

/** A labelled drop-down list. */
function Lista({
  texto,
  valor,
  elegir,
  opciones,
}: {
  texto: string;
  valor: string;
  elegir: (v: string) => void;
  opciones: [string, string][];
}) {
  return (
    <Etiquetado texto={texto}>
      <ListaDesplegable etiqueta={texto} valor={valor} elegir={elegir} opciones={opciones} estilo={campoChico} chica />
    </Etiquetado>
  );
}

function Fila({ f, elegida, cambiar }: { f: FilaLeida; elegida: boolean; cambiar: (v: boolean) => void }) {
  const m = f.mov;
  const titulo = m ? `${textoFecha(new Date(m.ts as number))} · ${m.desc}` : f.celdas.join(" ; ");
  const catalogo = useCatalogo();
  const tabla = m && (m.tipo === "gasto" || m.tipo === "ingreso") ? tablaDe(catalogo, m.tipo) : null;
  const cat = m && tabla && Object.prototype.hasOwnProperty.call(tabla, m.cat) ? tabla[m.cat].label : "";
  const t = m !== null && esTransferencia(m as Movimiento);
  const cuentas = m
    ? t
      ? `${nombreCuenta(m.cuenta, catalogo)} → ${nombreCuenta((m as unknown as { destino: string }).destino, catalogo)}`
      : nombreCuenta(m.cuenta, catalogo)
    : "";
  return (
    <li style={filaLista}>
      {/* Drawn by us: WebKitGTK paints an unticked box dark on the dark theme's card, nearly unseen. */}
      <span style={{ position: "relative", width: 20, height: 20, marginTop: 1, flex: "none" }}>
        <input
          type="checkbox"
          checked={elegida}
          disabled={!m}
          aria-label={`Importar la línea ${f.linea}`}
          onChange={(e) => cambiar(e.target.checked)}
          style={{
            appearance: "none",
            WebkitAppearance: "none",
            margin: 0,
            width: 20,
            height: 20,
            borderRadius: 5,
            border: `2px solid ${elegida ? "var(--green)" : "var(--text3)"}`,
            background: elegida ? "var(--green)" : "transparent",
            opacity: m ? 1 : 0.35,
            cursor: m ? "pointer" : "default",
          }}
        />
        {elegida && (
          <span
            aria-hidden="true"
            style={{
              position: "absolute",
              inset: 0,
              display: "flex",
              alignItems: "center",
              justifyContent: "center",
              fontSize: 13,
              fontWeight: 800,
              color: "#0B1018",
              pointerEvents: "none",
            }}
          >
            ✓
          </span>
        )}
      </span>
      <span style={{ flex: 1, minWidth: 0 }}>
        <span style={{ display: "block", fontWeight: 600, overflowWrap: "anywhere" }}>{titulo}</span>
        <span style={{ display: "block", fontSize: 12, color: "var(--text3)", marginTop: 2 }}>
          Línea {f.linea}
          {m && ` · ${cuentas} · ${TIPOS[m.tipo] ?? ""}${cat ? ` · ${cat}` : ""}`}
        </span>
        {f.motivo && (
          <span style={{ display: "block", fontSize: 12, color: "var(--red)", fontWeight: 600, marginTop: 2 }}>
            {f.motivo}
          </span>
        )}
        {m && f.duplicado && (
          <span style={{ display: "block", fontSize: 12, color: "var(--gold)", fontWeight: 600, marginTop: 2 }}>
            {POSIBLE_DUPLICADO}: ya hay uno igual (día, monto, cuenta y descripción)
          </span>
        )}
      </span>
      {m && (
        <span
          style={{
            fontWeight: 700,
            whiteSpace: "nowrap",
            color: m.tipo === "ingreso" ? "var(--green)" : "var(--text)",
          }}
        >
          {importeDeMov({ ...m, id: 0 } as Movimiento)}
        </span>
      )}
    </li>
  );
}

export function ImportarCSV({ filas, movs, guardado, importar, cerrar, now }: ImportarCSVProps) {
  const catalogo = useCatalogo();
  const conEncabezado = filas.length > 0 && esEncabezado(filas[0]);
  const encabezado = conEncabezado ? filas[0] : null;
  const [mapeo, setMapeo] = useState<Mapeo>(() => {
    const m = adivinarMapeo(encabezado, guardado);
    return { ...m, cuenta: adivinarCuenta(filas, conEncabezado, m, guardado, catalogo) };
  });
  useCerrarConEsc(cerrar);
  const guardadas = useMemo(() => clavesGuardadas(movs), [movs]);
  // A long file is read a part at a time, its progress shown meanwhile.
  const { leidas, hecho } = useLectura(filas, conEncabezado, mapeo, guardadas, now, catalogo);
  // The ticks belong to one reading: a changed mapping starts from the rows it reads.
  const [elegidas, setElegidas] = useState<{ de: FilaLeida[]; v: boolean[] }>(() => ({
    de: leidas,
    v: elegidasAlInicio(leidas),
  }));
  const marcas = elegidas.de === leidas ? elegidas.v : elegidasAlInicio(leidas);
  const [visibles, setVisibles] = useState(FILAS_VISIBLES);
  const ancho = filas.reduce((n, f) => Math.max(n, f.length), 0);
  const nombres = Array.from({ length: ancho }, (_, i) =>
    encabezado && String(encabezado[i] ?? "").trim() !== "" ? String(encabezado[i]).trim() : `Columna ${i + 1}`,
  );
  const cuantas = marcas.reduce((n, v) => n + (v ? 1 : 0), 0);
  const completo = mapeoCompleto(mapeo);

  const marcar = (v: boolean[]) => setElegidas({ de: leidas, v });
  const columna = (c: Campo) => (
    <Lista
      key={c}
      texto={NOMBRE_CAMPO[c]}
      valor={String(mapeo.columnas[c])}
      elegir={(v) => setMapeo({ ...mapeo, columnas: { ...mapeo.columnas, [c]: Number(v) } })}
      opciones={[["-1", "— ninguna —"], ...nombres.map((n, i): [string, string] => [String(i), n])]}
    />
  );

  return (
    <Card style={{ marginBottom: 14 }}>
      <h2 id="kivo-importar-titulo" style={tituloCard}>
        📥 Importar CSV
      </h2>
      {leidas.length === 0 && filas.length <= 1 ? (
        <Aviso>{ARCHIVO_VACIO}</Aviso>
      ) : (
        <>
          <p style={notaCard}>
            Elige qué columna del archivo tiene cada dato. Las filas que no se pueden leer dicen por qué; las que
            parecen repetidas quedan sin marcar.
          </p>
          <div
            role="group"
            aria-label="Columnas del archivo"
            style={{ display: "grid", gridTemplateColumns: "repeat(auto-fill, minmax(140px, 1fr))", gap: "0 10px" }}
          >
            {CAMPOS.map(columna)}
            <Lista
              texto="Cuenta si no dice"
              valor={mapeo.cuenta ?? ""}
              elegir={(v) => setMapeo({ ...mapeo, cuenta: v === "" ? null : v })}
              opciones={[
                ...(mapeo.cuenta === null ? ([["", "— elige —"]] as [string, string][]) : []),
                ...cuentasVisibles(catalogo).map((c): [string, string] => [c.key, c.name]),
                // The one a guess or the last import chose stays listed even when hidden since.
                ...(mapeo.cuenta !== null && cuentaDe(catalogo, mapeo.cuenta)?.oculta
                  ? ([[mapeo.cuenta, nombreCuenta(mapeo.cuenta, catalogo)]] as [string, string][])
                  : []),
              ]}
            />
          </div>
          {mapeo.columnas.tipo < 0 && (
            <p style={{ ...notaCard, margin: "0 0 8px" }}>
              Sin columna de tipo, un monto negativo es un gasto; si el archivo tiene montos negativos, los positivos
              son ingresos, y si no, gastos.
            </p>
          )}
          {!completo && <Aviso>{SIN_COLUMNAS}</Aviso>}
          {completo && mapeo.cuenta === null && leidas.some((f) => f.motivo === ELIGE_CUENTA) && (
            <Aviso>{ELIGE_CUENTA} Nada queda marcado hasta que la elijas en «Cuenta si no dice».</Aviso>
          )}
          {hecho !== null ? (
            <p style={{ margin: "4px 0 8px", fontSize: 14, display: "flex", alignItems: "center", gap: 10 }}>
              <progress
                aria-label="Progreso de la lectura"
                max={100}
                value={Math.round(hecho * 100)}
                style={{ width: 140, accentColor: "var(--gold)" }}
              />
              <span role="status">{LEYENDO_FILAS}</span>
            </p>
          ) : (
            <p aria-live="polite" style={{ margin: "4px 0 8px", fontWeight: 700, fontSize: 14 }}>
              {resumen(leidas)}
            </p>
          )}
          <div style={{ display: "flex", gap: 8, flexWrap: "wrap", marginBottom: 4 }}>
            <BotonForm
              variante="enlace"
              onClick={() => marcar(leidas.map((f) => f.mov !== null))}
              style={{ width: "auto" }}
            >
              Marcar todas
            </BotonForm>
            <BotonForm variante="enlace" onClick={() => marcar(leidas.map(() => false))} style={{ width: "auto" }}>
              Desmarcar todas
            </BotonForm>
          </div>
          <ul aria-labelledby="kivo-importar-titulo" style={{ listStyle: "none", margin: 0, padding: 0 }}>
            {leidas.slice(0, visibles).map((f, i) => (
              <Fila
                key={f.linea}
                f={f}
                elegida={marcas[i]}
                cambiar={(v) => marcar(marcas.map((x, j) => (j === i ? v : x)))}
              />
            ))}
          </ul>
          {leidas.length > visibles && (
            <BotonForm variante="suave" onClick={() => setVisibles(visibles + FILAS_VISIBLES)} style={{ marginTop: 8 }}>
              {`Ver ${entero(Math.min(FILAS_VISIBLES, leidas.length - visibles))} filas más`}
            </BotonForm>
          )}
        </>
      )}
      <div style={{ display: "flex", gap: 8, marginTop: 12 }}>
        <BotonForm
          disabled={cuantas === 0 || hecho !== null}
          onClick={() => {
            if (hecho !== null) return;
            const elegidos = leidas.flatMap((f, i) => (marcas[i] && f.mov ? [f.mov] : []));
            if (elegidos.length === 0) return;
            importar(elegidos, mapeoParaGuardar(encabezado, mapeo));
            cerrar();
          }}
        >
          {cuantas === 1 ? "Importar 1 movimiento" : `Importar ${entero(cuantas)} movimientos`}
        </BotonForm>
        <BotonForm variante="suave" onClick={cerrar}>
          Cancelar
        </BotonForm>
      </div>
    </Card>
  );
}
