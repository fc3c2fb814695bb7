// The rate of every day, in Settings: newest first with the change from the entry before, a form to
// type or correct a day's rate, deleting a wrong entry, and pasting or importing a list of days.
// Every change goes through App as one action, so "Deshacer" takes back each one whole.
import React, { useMemo, useState } from "react";
import { textoFecha } from "../../core/fechas";
import { escribirNumero, dinero } from "../../core/montos";
import {
  fechaLegible,
  filasHistorial,
  leerDiaYTasa,
  leerImportacion,
  tasaDudosa,
  type Importacion,
  type TasaDia,
} from "../../core/tasas";
import { notaCard, tituloCard } from "../../ui/estilos";
import { Aviso, BotonForm, CampoEtiquetado, campoDeForm } from "../../ui/formulario";
import { Boton, Card } from "../../ui/primitives";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";

export interface HistorialTasasProps {
  tasas: TasaDia[];
  tasaDia: (fecha: string, tasa: number) => void;
  quitarTasaDia: (fecha: string) => void;
  importarTasas: (nuevas: TasaDia[], reemplazos: TasaDia[]) => void;
  /**
   * Asks for a text file and reads it (the host's open dialog, with its size bound): its text, the
   * reason it cannot be read, or null when the person cancelled. Without it there is no file button.
   */
  abrirTexto?: () => Promise<{ texto: string } | { error: string } | null>;
  /** The clock, for tests. */
  now?: Date;
}

/** The longest list of rates read from a file: ten years of days take a tenth of it. */
export const TEXTO_TASAS_MAXIMO = 1024 * 1024;
export const TASAS_DEMASIADO_GRANDE =
  "El archivo es demasiado grande para una lista de tasas (más de 1 MiB): elige el CSV con las fechas y las tasas.";

/** Rows drawn at first; a long history shows the rest on request, so opening stays quick. */
export const FILAS_VISIBLES = 30;

const fila: React.CSSProperties = {
  display: "flex",
  alignItems: "center",
  gap: 8,
  padding: "8px 0",
  borderTop: "1px solid var(--border)",
  fontSize: 14,
};
const chico: React.CSSProperties = { padding: "6px 10px", fontSize: 12, borderRadius: 9, width: "auto" };

function cambioTexto(p: number | null): string {
  if (p === null) return "";
  const signo = p > 0 ? "+" : p < 0 ? "\u2212" : "";
  return `${signo}${dinero(Math.abs(p))} %`;
}

function cuenta(n: number, uno: string, varios: string): string {
  return `${n} ${n === 1 ? uno : varios}`;
}

/** What an import would do, in words: "Se agregan 3 días · se reemplaza 1 · se rechazan 2 líneas". */
export function resumenImportacion(imp: Importacion): string {
  const partes = [
    `Se ${imp.nuevas.length === 1 ? "agrega" : "agregan"} ${cuenta(imp.nuevas.length, "día", "días")}`,
    `se ${imp.reemplazos.length === 1 ? "reemplaza" : "reemplazan"} ${cuenta(imp.reemplazos.length, "día", "días")}`,
    `se ${imp.rechazos.length === 1 ? "rechaza" : "rechazan"} ${cuenta(imp.rechazos.length, "línea", "líneas")}`,
  ];
  if (imp.iguales.length > 0) partes.push(`${cuenta(imp.iguales.length, "día", "días")} ya con esa tasa`);
  return partes.join(" · ");
}

/** A rate that asks first: the question, "Sí, guardar" and "No, corregir". */
export function Pregunta({ texto, si, no }: { texto: string; si: () => void; no: () => void }) {
  return (
    <div
      role="alertdialog"
      aria-label="¿Seguro?"
      style={{
        margin: "8px 0 10px",
        padding: "10px 12px",
        borderRadius: 12,
        border: "1px solid var(--orange)",
        background: "var(--surface2)",
      }}
    >
      <p style={{ margin: "0 0 8px", fontSize: 13, fontWeight: 700, color: "var(--orange)" }}>{texto}</p>
      <div style={{ display: "flex", gap: 8 }}>
        <Boton variante="contorno" color="var(--orange)" onClick={si} style={chico}>
          Sí, guardar
        </Boton>
        <Boton variante="suave" onClick={no} style={chico}>
          No, corregir
        </Boton>
      </div>
    </div>
  );
}

function Importar({
  tasas,
  importarTasas,
  abrirTexto,
  now,
  cerrar,
}: Pick<HistorialTasasProps, "tasas" | "importarTasas" | "abrirTexto"> & { now?: Date; cerrar: () => void }) {
  const [texto, setTexto] = useState("");
  const [error, setError] = useState("");
  useCerrarConEsc(cerrar);
  const imp = useMemo(() => (texto.trim() === "" ? null : leerImportacion(texto, tasas, now)), [texto, tasas, now]);
  // Days whose rate asks first are left out unless ticked.
  const [marcadas, setMarcadas] = useState<ReadonlySet<string>>(new Set());
  const entra = (e: TasaDia) => !imp?.dudas.has(e.fecha) || marcadas.has(e.fecha);
  const nuevas = imp ? imp.nuevas.filter(entra) : [];
  const reemplazos = imp ? imp.reemplazos.filter(entra) : [];
  const aplicables = nuevas.length + reemplazos.length;
  // An unreadable file leaves the field as it was, and says why.
  const leerArchivo = async () => {
    if (!abrirTexto) return;
    setError("");
    const r = await abrirTexto().catch(() => ({ error: "No se pudo leer el archivo." }));
    if (r === null) return;
    if ("error" in r) return setError(r.error);
    if (r.texto.length > TEXTO_TASAS_MAXIMO) return setError(TASAS_DEMASIADO_GRANDE);
    setTexto(r.texto);
  };
  return (
    <div style={{ marginTop: 12 }}>
      <p style={notaCard}>
        Pega dos columnas copiadas de una hoja de cálculo, o un CSV: fecha (día/mes/año) y tasa, una línea por día.
      </p>
      <textarea
        aria-label="Días y tasas para importar"
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
        placeholder={"01/12/2026;36,50\n02/12/2026;36,72"}
        rows={5}
        style={{ ...campoDeForm, fontFamily: "monospace", fontSize: 14, resize: "vertical" }}
      />
      {abrirTexto && (
        <BotonForm variante="suave" onClick={() => void leerArchivo()} style={{ marginBottom: 10 }}>
          Elegir archivo CSV
        </BotonForm>
      )}
      {error && <Aviso>{error}</Aviso>}
      {imp && (
        <div aria-live="polite" style={{ fontSize: 13, marginBottom: 10 }}>
          <p style={{ margin: "0 0 6px", fontWeight: 700 }}>{resumenImportacion(imp)}</p>
          {imp.reemplazos.length > 0 && (
            <ul style={{ margin: "0 0 6px", paddingLeft: 18, color: "var(--text2)" }}>
              {imp.reemplazos.slice(0, 20).map((r) => (
                <li key={r.fecha}>
                  {fechaLegible(r.fecha)}: Bs {escribirNumero(r.antes)} → Bs {escribirNumero(r.tasa)}
                </li>
              ))}
            </ul>
          )}
          {imp.dudas.size > 0 && (
            <ul aria-label="Tasas que parecen un error" style={{ listStyle: "none", margin: "0 0 6px", padding: 0 }}>
              {[...imp.nuevas, ...imp.reemplazos]
                .filter((e) => imp.dudas.has(e.fecha))
                .slice(0, 20)
                .map((e) => (
                  <li key={e.fecha} style={{ color: "var(--orange)", fontWeight: 600, margin: "2px 0" }}>
                    <label style={{ display: "flex", gap: 8, alignItems: "flex-start", cursor: "pointer" }}>
                      <input
                        type="checkbox"
                        checked={marcadas.has(e.fecha)}
                        onChange={(ev) => {
                          const m = new Set(marcadas);
                          if (ev.target.checked) m.add(e.fecha);
                          else m.delete(e.fecha);
                          setMarcadas(m);
                        }}
                      />
                      <span>
                        ⚠️ {fechaLegible(e.fecha)}: Bs {escribirNumero(e.tasa)}. {imp.dudas.get(e.fecha)}. Márcala si es
                        correcta.
                      </span>
                    </label>
                  </li>
                ))}
            </ul>
          )}
          {imp.rechazos.length > 0 && (
            <ul style={{ margin: 0, paddingLeft: 18, color: "var(--red)" }}>
              {imp.rechazos.slice(0, 20).map((r) => (
                <li key={r.linea}>
                  Línea {r.linea} («{r.texto}»): {r.motivo}
                </li>
              ))}
            </ul>
          )}
        </div>
      )}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm
          disabled={aplicables === 0}
          onClick={() => {
            if (!imp || aplicables === 0) return;
            importarTasas(nuevas, reemplazos);
            cerrar();
          }}
        >
          {`Importar ${cuenta(aplicables, "tasa", "tasas")}`}
        </BotonForm>
        <BotonForm variante="suave" onClick={cerrar}>
          Cancelar
        </BotonForm>
      </div>
    </div>
  );
}

export function HistorialTasas({ tasas, tasaDia, quitarTasaDia, importarTasas, abrirTexto, now }: HistorialTasasProps) {
  const [fecha, setFecha] = useState(() => textoFecha(now ?? new Date()));
  const [tasa, setTasa] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  const [visibles, setVisibles] = useState(FILAS_VISIBLES);
  const [importando, setImportando] = useState(false);
  const filas = useMemo(() => filasHistorial(tasas), [tasas]);

  // A day's rate far from a near day's waits here for "Sí, guardar".
  const [pregunta, setPregunta] = useState<{ fecha: string; tasa: number; texto: string } | null>(null);
  const guardar = (confirmada = false) => {
    const l = leerDiaYTasa(fecha, tasa, now ?? new Date());
    if ("error" in l) return setAviso(l.error);
    setAviso(null);
    const duda = confirmada ? null : tasaDudosa(tasas, l.ok.fecha, l.ok.tasa);
    if (duda !== null) return setPregunta({ ...l.ok, texto: duda });
    setPregunta(null);
    setTasa("");
    tasaDia(l.ok.fecha, l.ok.tasa);
  };

  return (
    <Card style={{ marginBottom: 10 }}>
      <h2 id="kivo-historial-titulo" style={tituloCard}>
        📈 Historial de la tasa
      </h2>
      <p style={notaCard}>
        Cada gasto o ingreso en Bs vale en $ lo que valía con la tasa de su día. Escribe o corrige la tasa de un día
        anterior.
      </p>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          guardar();
        }}
        style={{ display: "grid", gridTemplateColumns: "minmax(0,1fr) minmax(0,1fr)", gap: 8 }}
      >
        <CampoEtiquetado
          texto="Día"
          valor={fecha}
          cambiar={(v) => (setAviso(null), setPregunta(null), setFecha(v))}
          placeholder="día/mes/año"
          teclado="numeric"
        />
        <CampoEtiquetado
          texto="Tasa (Bs por $)"
          valor={tasa}
          cambiar={(v) => (setAviso(null), setPregunta(null), setTasa(v))}
          placeholder="36,50"
          teclado="decimal"
        />
        <div style={{ gridColumn: "1 / -1" }}>
          {aviso && <Aviso>{aviso}</Aviso>}
          {pregunta && (
            <Pregunta
              texto={`${pregunta.texto}: Bs ${escribirNumero(pregunta.tasa)} el ${fechaLegible(pregunta.fecha)}.`}
              si={() => guardar(true)}
              no={() => setPregunta(null)}
            />
          )}
          <div style={{ display: "flex", gap: 8 }}>
            <BotonForm type="submit">Guardar tasa del día</BotonForm>
            {!importando && (
              <BotonForm variante="suave" onClick={() => setImportando(true)}>
                Pegar o importar
              </BotonForm>
            )}
          </div>
        </div>
      </form>
      {importando && (
        <Importar
          tasas={tasas}
          importarTasas={importarTasas}
          abrirTexto={abrirTexto}
          now={now}
          cerrar={() => setImportando(false)}
        />
      )}
      {filas.length === 0 ? (
        <p style={{ ...notaCard, margin: "12px 0 0" }}>Aún no hay tasas guardadas: la de hoy se guarda al cambiarla.</p>
      ) : (
        <ul aria-labelledby="kivo-historial-titulo" style={{ listStyle: "none", margin: "12px 0 0", padding: 0 }}>
          {filas.slice(0, visibles).map((f) => {
            const dia = fechaLegible(f.fecha);
            return (
              <li key={f.fecha} style={fila}>
                <span style={{ flex: 1, minWidth: 0 }}>
                  <span style={{ fontWeight: 700 }}>{dia}</span>{" "}
                  <span style={{ color: "var(--gold)", fontWeight: 700, marginLeft: 4, whiteSpace: "nowrap" }}>
                    Bs {escribirNumero(f.tasa)}
                  </span>{" "}
                  {f.cambioPct !== null && (
                    <span
                      style={{
                        marginLeft: 4,
                        fontSize: 12,
                        whiteSpace: "nowrap",
                        color: f.cambioPct > 0 ? "var(--red)" : f.cambioPct < 0 ? "var(--green)" : "var(--text3)",
                      }}
                    >
                      {cambioTexto(f.cambioPct)}
                    </span>
                  )}
                </span>
                <Boton
                  variante="suave"
                  aria-label={`Corregir la tasa del ${dia}`}
                  onClick={() => {
                    setFecha(dia);
                    setTasa(escribirNumero(f.tasa));
                    setAviso(null);
                    setPregunta(null);
                  }}
                  style={chico}
                >
                  Corregir
                </Boton>
                <Boton
                  variante="contorno"
                  color="var(--red)"
                  aria-label={`Eliminar la tasa del ${dia}`}
                  onClick={() => quitarTasaDia(f.fecha)}
                  style={chico}
                >
                  Eliminar
                </Boton>
              </li>
            );
          })}
        </ul>
      )}
      {filas.length > visibles && (
        <BotonForm variante="suave" onClick={() => setVisibles(visibles + FILAS_VISIBLES)} style={{ marginTop: 8 }}>
          {`Ver ${Math.min(FILAS_VISIBLES, filas.length - visibles)} días más antiguos`}
        </BotonForm>
      )}
    </Card>
  );
}
