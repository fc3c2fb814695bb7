// A chart of a few series over labelled points (months, categories), drawn by uPlot. The library is
// a file of its own (vendor/uplot.js), fetched by a script tag only when a chart is first shown, so
// the start-up script stays as it was. The values at a point show in a line above the chart on
// hover, on a tap, and with the focus on the chart (← → step, Enter opens the point). Every chart is
// paired with a table of the same figures, so the canvas itself is hidden from screen readers.
import React, { useEffect, useRef, useState } from "react";
import type uPlotT from "uplot";
import { cargarVendor } from "../core/vendor";

type UPlot = typeof uPlotT;

/** uPlot, loaded once on first use: its script and its style sheet, from the bundle. */
export function cargarUplot(): Promise<UPlot> {
  return cargarVendor<UPlot>("./vendor/uplot.js", "uPlot", "./vendor/uplot.css");
}

export interface Serie {
  nombre: string;
  /** A theme variable ("--green") or a colour. */
  color: string;
  valores: number[];
  /** Bars (side by side with the other bar series) or a line with points. */
  tipo: "barras" | "linea";
}

/** A series of one figure of each row (a month's income, its balance…). */
export const serie = <T,>(
  filas: T[],
  nombre: string,
  color: string,
  tipo: Serie["tipo"],
  f: (x: T) => number,
): Serie => ({ nombre, color, tipo, valores: filas.map(f) });

export interface GraficoProps {
  /** Names the chart for the keyboard and screen readers. */
  titulo: string;
  /** One per point: the axis label (short) and the readout's label (long). */
  etiquetas: string[];
  etiquetasLargas?: string[];
  series: Serie[];
  /** How a value reads: "$ 12,50". */
  formato: (v: number) => string;
  /** Opens the point (a month, a category) elsewhere; Enter or a click. */
  abrir?: (i: number) => void;
  /** The theme in use: the canvas takes its colours when drawn, so a new theme redraws it. */
  tema: string;
  alto?: number;
  /** On paper: no readout line and no keyboard stop, only the chart and its legend. */
  impreso?: boolean;
  /** Points marked by a dashed upright line in a colour (a day an account goes below zero). */
  marcas?: Marca[];
  /** The width an axis label takes, in px: on a narrower chart only every so many points get one. */
  anchoEtiqueta?: number;
}

export interface Marca {
  i: number;
  /** A theme variable ("--red") or a colour. */
  color: string;
}

// Read where the chart sits, so a printed report's light colours apply whatever the window's theme.
const color = (c: string, el: Element) =>
  c.startsWith("--") ? getComputedStyle(el).getPropertyValue(c).trim() || "#888" : c;

export function Grafico({
  titulo,
  etiquetas,
  etiquetasLargas,
  series,
  formato,
  abrir,
  tema,
  alto = 200,
  impreso = false,
  marcas,
  anchoEtiqueta = 30,
}: GraficoProps) {
  const caja = useRef<HTMLDivElement>(null);
  const grafico = useRef<uPlotT | null>(null);
  const [punto, setPunto] = useState<number | null>(null);
  const [fallo, setFallo] = useState(false);
  const [listo, setListo] = useState(false);
  const n = etiquetas.length;
  const largas = etiquetasLargas ?? etiquetas;
  const abrirRef = useRef(abrir);
  abrirRef.current = abrir;
  // What the drawn chart reads when it draws again with new figures (another month): the chart is
  // made anew only when its shape changes (the series, their kinds and colours, the theme).
  // Its series and height are read when it is made (`forma` says when they changed shape).
  const actual = useRef({ etiquetas, formato, n, series, alto, marcas, anchoEtiqueta });
  actual.current = { etiquetas, formato, n, series, alto, marcas, anchoEtiqueta };
  const forma = `${tema}|${alto}|${n <= 40}|${series.map((s) => `${s.tipo} ${s.color}`).join(",")}`;
  const datosDe = (): uPlotT.AlignedData =>
    // A missing value (a month before any rate) is a gap, never a point at 0.
    [
      etiquetas.map((_, i) => i),
      ...series.map((s) => s.valores.map((v) => (Number.isFinite(v) ? v : null))),
    ] as uPlotT.AlignedData;
  const datosRef = useRef(datosDe);
  datosRef.current = datosDe;

  useEffect(() => {
    let vivo = true;
    let u: uPlotT | null = null;
    let observador: ResizeObserver | null = null;
    cargarUplot().then(
      (UP) => {
        const el = caja.current;
        if (!vivo || !el) return;
        try {
          dibujar(UP, el);
        } catch (e) {
          // A chart that cannot be drawn leaves its table; never a screen stuck on "Cargando".
          el.setAttribute("data-error", String(e));
          setFallo(true);
        }
      },
      () => vivo && setFallo(true),
    );
    const dibujar = (UP: UPlot, el: HTMLDivElement) => {
      const { series, alto } = actual.current;
      const barras = series.filter((s) => s.tipo === "barras").length;
      const ancho = 0.8 / Math.max(1, barras);
      let j = 0;
      const texto = color("--text3", el);
      const rejilla = color("--border", el);
      const opts: uPlotT.Options = {
        width: Math.max(200, el.clientWidth),
        height: alto,
        legend: { show: false },
        // Room on the right for the last label when labels are wide (days), so it is not cut.
        padding: [8, actual.current.anchoEtiqueta > 30 ? 20 : 8, 0, 0],
        cursor: { drag: { x: false, y: false }, points: { size: 7 } },
        scales: { x: { time: false, range: () => [-0.5, actual.current.n - 0.5] } },
        axes: [
          {
            stroke: texto,
            grid: { show: false },
            ticks: { show: false },
            splits: () => actual.current.etiquetas.map((_, i) => i),
            // On a narrow chart every other label (the last one always shown).
            values: (uu, xs) => {
              const { etiquetas: et, n: nn, anchoEtiqueta: w } = actual.current;
              const paso = Math.max(1, Math.ceil((nn * w) / Math.max(1, uu.bbox.width / devicePixelRatio)));
              return xs.map((i) => ((nn - 1 - i) % paso === 0 ? (et[i] ?? "") : ""));
            },
            font: "11px 'DM Sans', sans-serif",
            gap: 4,
            size: 28,
          },
          {
            stroke: texto,
            grid: { stroke: rejilla, width: 1 },
            ticks: { show: false },
            values: (_u, vs) => vs.map((v) => actual.current.formato(v).replace(/,00$/, "")),
            font: "11px 'DM Sans', sans-serif",
            size: 64,
          },
        ],
        series: [
          {},
          ...series.map((s): uPlotT.Series => {
            const c = color(s.color, el);
            // Many points (the days of a forecast) read as a line: dots would only blur it.
            if (s.tipo === "linea")
              return {
                label: s.nombre,
                stroke: c,
                width: 2,
                points: { show: actual.current.n <= 40, size: 5, fill: c },
              };
            const desde = -0.4 + j++ * ancho;
            return {
              label: s.nombre,
              fill: c,
              stroke: c,
              width: 0,
              paths: UP.paths.bars!({
                disp: {
                  x0: { unit: 1, values: (uu: uPlotT) => (uu.data[0] as number[]).map((i) => i + desde) },
                  size: { unit: 1, values: (uu: uPlotT) => (uu.data[0] as number[]).map(() => ancho * 0.9) },
                },
              } as uPlotT.Series.BarsPathBuilderOpts),
              points: { show: false },
            };
          }),
        ],
        hooks: {
          setCursor: [(uu) => setPunto(uu.cursor.idx ?? null)],
          draw: [
            (uu) => {
              const lista = actual.current.marcas;
              if (!lista || lista.length === 0) return;
              const ctx = uu.ctx;
              ctx.save();
              ctx.lineWidth = 2 * devicePixelRatio;
              ctx.setLineDash([5 * devicePixelRatio, 4 * devicePixelRatio]);
              for (const m of lista) {
                const x = uu.valToPos(m.i, "x", true);
                ctx.strokeStyle = color(m.color, el);
                ctx.beginPath();
                ctx.moveTo(x, uu.bbox.top);
                ctx.lineTo(x, uu.bbox.top + uu.bbox.height);
                ctx.stroke();
              }
              ctx.restore();
            },
          ],
        },
      };
      u = new UP(opts, datosRef.current(), el);
      grafico.current = u;
      u.over.addEventListener("click", () => {
        const i = u?.cursor.idx;
        if (typeof i === "number") abrirRef.current?.(i);
      });
      observador = new ResizeObserver(() => {
        if (u && el.clientWidth > 0) u.setSize({ width: Math.max(200, el.clientWidth), height: alto });
      });
      observador.observe(el);
      setListo(true);
    };
    return () => {
      vivo = false;
      observador?.disconnect();
      u?.destroy();
      grafico.current = null;
    };
    // Made anew when its shape or the theme changes; new figures of the same shape only redraw it.
  }, [forma]);

  useEffect(() => {
    grafico.current?.setData(datosRef.current());
  }, [etiquetas, series, marcas]);

  // The keyboard moves the chart's own cursor, so the focus shows what the pointer shows.
  const ir = (i: number) => {
    const u = grafico.current;
    const k = Math.max(0, Math.min(n - 1, i));
    setPunto(k);
    if (u) u.setCursor({ left: u.valToPos(k, "x"), top: u.bbox.height / devicePixelRatio / 2 });
  };
  const onKeyDown = (e: React.KeyboardEvent) => {
    if (n === 0) return;
    const actual = punto ?? n - 1;
    if (e.key === "ArrowLeft") ir(actual - 1);
    else if (e.key === "ArrowRight") ir(actual + 1);
    else if (e.key === "Home") ir(0);
    else if (e.key === "End") ir(n - 1);
    else if (e.key === "Enter" && punto !== null && abrir) abrir(punto);
    else return;
    e.preventDefault();
  };

  const lectura =
    punto !== null && punto >= 0 && punto < n
      ? `${largas[punto]}: ${series.map((s) => `${s.nombre} ${formato(s.valores[punto])}`).join(" · ")}`
      : "Pasa el puntero, toca o usa las flechas para ver los valores.";

  const leyenda = (
    <div style={{ display: "flex", flexWrap: "wrap", gap: 12, marginTop: 6 }} aria-hidden="true">
      {series.map((s) => (
        <span
          key={s.nombre}
          style={{ fontSize: 11, color: "var(--text3)", display: "flex", alignItems: "center", gap: 5 }}
        >
          <span
            style={{
              width: 10,
              height: 10,
              borderRadius: 3,
              background: s.color.startsWith("--") ? `var(${s.color})` : s.color,
            }}
          />
          {s.nombre}
        </span>
      ))}
    </div>
  );
  const estado = listo ? "listo" : fallo ? "fallo" : "cargando";

  if (impreso)
    return (
      <div aria-hidden="true">
        <div style={{ minHeight: alto }}>
          <div ref={caja} data-grafico={estado} />
          {fallo && <p style={{ fontSize: 12, margin: 0 }}>No se pudo dibujar el gráfico.</p>}
        </div>
        {leyenda}
      </div>
    );

  return (
    <div>
      <p
        data-lectura
        style={{ fontSize: 12, color: "var(--text2)", margin: "0 0 6px", minHeight: 32 }}
        aria-hidden="true"
      >
        {lectura}
      </p>
      <div
        role="group"
        tabIndex={0}
        aria-label={`${titulo}. Usa las flechas para recorrer los valores${abrir ? "; Intro abre los movimientos" : ""}.`}
        onKeyDown={onKeyDown}
        onFocus={() => punto === null && n > 0 && ir(n - 1)}
        style={{ position: "relative", borderRadius: 10, cursor: abrir ? "pointer" : "default", minHeight: alto }}
      >
        <div ref={caja} aria-hidden="true" data-grafico={estado} />
        {!listo && (
          <p aria-hidden="true" style={{ fontSize: 12, color: "var(--text4)", margin: 0 }}>
            {fallo ? "No se pudo dibujar el gráfico; las cifras están en la tabla." : "Cargando gráfico..."}
          </p>
        )}
      </div>
      {leyenda}
    </div>
  );
}
