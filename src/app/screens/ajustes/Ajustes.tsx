import React, { useState } from "react";
import { claveDia, tasaDudosa, tasaUsable } from "../../core/tasas";
import { escribirNumero } from "../../core/montos";
import { campo, notaCard, outfit, pantalla, tituloCard } from "../../ui/estilos";
import { CampoNumero } from "../../ui/CampoNumero";
import { Boton, Card, H } from "../../ui/primitives";
import { HistorialTasas, Pregunta, type HistorialTasasProps } from "./HistorialTasas";
import { RespaldoDisco } from "./RespaldoDisco";
import { CuentasCategorias, type AccionesCatalogo } from "./CuentasCategorias";
import type { AvisosEscritorio } from "../../core/slices";

export interface AjustesProps extends Partial<Omit<HistorialTasasProps, "now">> {
  tasa: number;
  /** `edicion` names the edit of the field the rate was typed in (one undo step for all of it). */
  setTasa: (x: number, edicion?: number) => void;
  reset: () => void;
  /** The changes of the household's accounts and categories; without them the card is not shown. */
  catalogo?: AccionesCatalogo;
  /** The desktop notification at start of what is due, and the switch that turns it off. */
  avisos?: AvisosEscritorio;
  setAvisos?: (a: AvisosEscritorio) => void;
}

export function Ajustes({
  tasa,
  setTasa,
  reset,
  tasas,
  tasaDia,
  quitarTasaDia,
  importarTasas,
  abrirTexto,
  catalogo,
  avisos,
  setAvisos,
}: AjustesProps) {
  // A rate far from a near day's asks first: it is held here until the person says yes.
  const [pregunta, setPregunta] = useState<{ x: number; texto: string } | null>(null);
  const alCambiar = (x: number, edicion: number) => {
    const duda = tasaDudosa(tasas ?? [], claveDia(new Date()), x);
    if (duda === null) {
      setPregunta(null);
      setTasa(x, edicion);
    } else setPregunta({ x, texto: duda });
  };
  return (
    <div style={pantalla}>
      <H sub="Actualiza la tasa BCV del día para que todo cuadre.">⚙️ Ajustes</H>
      <Card style={{ marginBottom: 10 }}>
        <h2 id="kivo-tasa-titulo" style={{ ...tituloCard, marginBottom: 8 }}>
          💱 Tasa BCV (Bs por $)
        </h2>
        {/* A rate above 0 only: a negative one would turn every bolívar into negative dollars. */}
        <CampoNumero
          aria-labelledby="kivo-tasa-titulo"
          valor={tasa}
          acepta={tasaUsable}
          alCambiar={alCambiar}
          style={{ ...campo, ...outfit, color: "var(--gold)", fontWeight: 800, fontSize: 18 }}
        />
        {pregunta && (
          <Pregunta
            texto={`${pregunta.texto}: Bs ${escribirNumero(pregunta.x)}.`}
            si={() => {
              setPregunta(null);
              setTasa(pregunta.x);
            }}
            no={() => setPregunta(null)}
          />
        )}
        <p style={{ fontSize: 12, color: "var(--text4)", margin: "6px 0 0" }}>
          Todos tus Bs se convierten a $ con esta tasa.
        </p>
      </Card>
      {tasas && tasaDia && quitarTasaDia && importarTasas && (
        <HistorialTasas
          tasas={tasas}
          tasaDia={tasaDia}
          quitarTasaDia={quitarTasaDia}
          importarTasas={importarTasas}
          abrirTexto={abrirTexto}
        />
      )}
      {catalogo && <CuentasCategorias acciones={catalogo} />}
      {avisos && setAvisos && (
        <Card style={{ marginBottom: 10 }}>
          <h2 style={tituloCard}>🔔 Avisos</h2>
          <label style={{ display: "flex", alignItems: "center", gap: 10, fontSize: 13, cursor: "pointer" }}>
            <input
              type="checkbox"
              role="switch"
              checked={avisos.programados}
              onChange={(e) => setAvisos({ ...avisos, programados: e.target.checked })}
              style={{ width: 18, height: 18, accentColor: "var(--green)" }}
            />
            Avisarme en el escritorio al abrir, si hay algo por pagar o por cobrar hoy
          </label>
        </Card>
      )}
      <RespaldoDisco />
      <Card>
        <h2 style={tituloCard}>🗑️ Empezar de cero</h2>
        <p style={notaCard}>Borra los datos de ejemplo y arranca con tus números reales.</p>
        <Boton variante="contorno" color="var(--red)" onClick={() => reset()}>
          Borrar todo
        </Boton>
      </Card>
    </div>
  );
}
