// The month of Informes on paper: light whatever the window's theme, with no navigation, the month's
// figures, the charts, the list of its movements and "Página n de m" on every sheet. The web view
// prints no page numbers, so the report lays out its own sheets: first every piece in one column, to
// measure it; then the pieces on sheets that each fit a printed page (A4 or Letter); then the print.
import React, { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { createPortal } from "react-dom";
import type { Movimiento, Saldos, Sobre } from "../../core/catalog";
import { categoriaEn } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { etiquetaCategoria, fecha, TIPOS } from "../../core/csv";
import { nombreCuenta } from "../../core/busqueda";
import { filtroMes, montoUSD, type Mes } from "../../core/figuras";
import { esTransferencia } from "../../core/movimientos";
import { numeroDePagina, paginar, type Hoja, type Pieza } from "../../core/impresion";
import { informe } from "../../core/informes";
import type { AlDolar, TasaDia } from "../../core/tasas";
import { dinero, importe } from "../../core/montos";
import { importeDeMov, signoDe, textoSinSobre } from "../../ui/cifras";
import { Grafico, serie, type Serie } from "../../ui/Grafico";
import { nombreMes } from "../../ui/SelectorMes";

/** What Informes shows, and so what is printed. */
export interface VistaInforme {
  mes: Mes;
  aTasaDeHoy: boolean;
}

export interface ImpresoProps {
  movs: Movimiento[];
  saldos: Saldos;
  sobres: Sobre[];
  tasas: TasaDia[];
  tasa: number;
  vista: VistaInforme;
  /** The valuation of every figure at each movement's own day's rate. */
  valor: AlDolar;
  /** Called once the print is over (printed, cancelled or failed). */
  terminar: () => void;
  /** Prints the page as it is; the report stays on the page until this has settled. */
  imprimir: () => Promise<unknown>;
  now?: Date;
}

// A sheet in CSS pixels. The web view scales the printed document to the printable width, so a
// sheet fits a page while its height to width stays within the printable box's: 1.27 on Letter (GTK
// leaves a quarter inch at the top and sides, 0.56 in at the bottom) and 1.40 on A4; 880 / 720 leaves
// room for a printer's wider margins. A landscape page is far shorter than that: its sheets run over.
export const ANCHO_HOJA = 720;
export const ALTO_HOJA = 880;
const PIE = 28;
/** How long the charts may take to be drawn before the report is printed without them. */
const ESPERA_GRAFICOS_MS = 5000;

const usd = (v: number) => importe(v, "$");
const bs = (v: number) => importe(v, "Bs ");
const conSigno = (v: number) => (v > 0 ? "+" : v < 0 ? "-" : "") + usd(Math.abs(v));
const MES_CORTO = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"];

const titulo: React.CSSProperties = { fontSize: 15, fontWeight: 700, margin: "0 0 4px" };
const nota: React.CSSProperties = { fontSize: 11, color: "var(--text2)", margin: "0 0 8px" };
const celda: React.CSSProperties = { padding: "3px 6px", textAlign: "right", whiteSpace: "nowrap" };
const COLUMNAS_MOVS = "70px 1fr 120px 92px 112px 74px";

function FilaMov({ m, enUSD, cabeza }: { m?: Movimiento; enUSD?: number; cabeza?: boolean }) {
  const catalogo = useCatalogo();
  const c = cabeza
    ? ["Fecha", "Descripción", "Categoría", "Cuenta", "Monto", "En $"]
    : [
        fecha(m!),
        String(m!.desc ?? ""),
        etiquetaCategoria(m!, catalogo) || (TIPOS[String(m!.tipo)] ?? ""),
        nombreCuenta(m!.cuenta, catalogo),
        importeDeMov(m!),
        signoDe(m!) + usd(Math.abs(enUSD ?? 0)),
      ];
  const dosLados = !cabeza && esTransferencia(m!);
  return (
    <div
      data-cabeza={cabeza ? "" : undefined}
      style={{
        display: "grid",
        gridTemplateColumns: COLUMNAS_MOVS,
        fontSize: 11,
        borderBottom: cabeza ? "1.5px solid var(--text3)" : "1px solid var(--border)",
        fontWeight: cabeza ? 700 : 400,
        color: cabeza ? "var(--text2)" : "var(--text)",
      }}
    >
      {c.map((v, i) => (
        <div
          key={i}
          // A transfer's two sides may take two lines; every other figure keeps to one.
          style={{
            ...celda,
            textAlign: i >= 4 ? "right" : "left",
            whiteSpace: i === 1 || (i === 4 && dosLados) ? "normal" : "nowrap",
          }}
        >
          {v}
        </div>
      ))}
    </div>
  );
}

function Cifra({ etiqueta, valor, sub }: { etiqueta: string; valor: string; sub?: string }) {
  return (
    <div style={{ border: "1px solid var(--line2)", borderRadius: 8, padding: "8px 10px" }}>
      <div style={{ fontSize: 11, color: "var(--text2)" }}>{etiqueta}</div>
      <div style={{ fontSize: 17, fontWeight: 800 }}>{valor}</div>
      {sub ? <div style={{ fontSize: 10.5, color: "var(--text3)" }}>{sub}</div> : null}
    </div>
  );
}

export function Impreso({
  movs,
  saldos,
  sobres,
  tasas,
  tasa,
  vista,
  valor,
  terminar,
  imprimir,
  now = new Date(),
}: ImpresoProps) {
  const { mes, aTasaDeHoy } = vista;
  // The clock as the printing began: the report says when it was printed, and the undated example
  // data is dated by it.
  const [reloj] = useState(now);
  const catalogo = useCatalogo();
  const [raiz] = useState(() => {
    const el = document.createElement("div");
    el.id = "impreso";
    el.setAttribute("aria-hidden", "true");
    return el;
  });
  useLayoutEffect(() => {
    document.body.appendChild(raiz);
    return () => raiz.remove();
  }, [raiz]);

  const r = useMemo(
    () => informe({ movs, saldos, sobres, historial: tasas, hoy: tasa, mes, aTasaDeHoy, now: reloj, catalogo }),
    [movs, saldos, sobres, tasas, tasa, mes, aTasaDeHoy, reloj, catalogo],
  );
  const meses = r.meses;
  const elegido = meses[meses.length - 1];
  const etiquetas = useMemo(() => meses.map((x) => MES_CORTO[x.mes.m]), [meses]);
  const delMes = useMemo(() => {
    const f = filtroMes(reloj, mes);
    return movs.filter((m) => typeof m === "object" && m !== null && f(m));
  }, [movs, mes, reloj]);
  const enUSD = (m: Movimiento) => (aTasaDeHoy ? montoUSD(m, tasa) : valor(m));

  const grafico = (t: string, n: string, series: Serie[], formato: (v: number) => string, et = etiquetas) => (
    <>
      <h2 style={titulo}>{t}</h2>
      <p style={nota}>{n}</p>
      <Grafico titulo={t} etiquetas={et} series={series} formato={formato} tema="light" alto={170} impreso />
    </>
  );
  const cats = r.categorias;
  const costoTotal = meses.reduce((s, x) => s + x.costoTasa, 0);

  // Every piece as its own element, in print order; the list's rows last, each its own piece.
  const piezas: React.ReactNode[] = [];
  const esFila: boolean[] = [];
  const conSiguiente: boolean[] = [];
  const agregar = (n: React.ReactNode, fila = false, siguiente = false) => {
    piezas.push(n);
    esFila.push(fila);
    conSiguiente.push(siguiente);
  };
  agregar(
    <header>
      <div style={{ fontSize: 12, fontWeight: 700, color: "var(--green)" }}>KIVO Vorediva</div>
      <h1 style={{ fontSize: 24, fontWeight: 800, margin: "2px 0 4px" }}>Informe de {nombreMes(mes)}</h1>
      <p style={nota}>
        {aTasaDeHoy
          ? `Todo en bolívares valorado a la tasa de hoy (Bs ${dinero(tasa)} por $).`
          : "Cada movimiento en bolívares valorado a la tasa de su día; cada cierre de mes, a la última tasa de ese mes."}{" "}
        Impreso el {reloj.toLocaleDateString("es-VE")}.
      </p>
    </header>,
  );
  agregar(
    <div style={{ display: "grid", gridTemplateColumns: "repeat(3, 1fr)", gap: 8 }}>
      <Cifra etiqueta="Ingresos del mes" valor={usd(elegido.ingreso)} />
      <Cifra etiqueta="Gastos del mes" valor={usd(elegido.gasto)} />
      <Cifra etiqueta="Balance del mes" valor={conSigno(elegido.balance)} />
      <Cifra
        etiqueta="Patrimonio al cierre"
        valor={usd(elegido.patrimonioUSD)}
        sub={`${bs(elegido.patrimonioBs)} a ${bs(elegido.tasaFin)} por $`}
      />
      <Cifra
        etiqueta="Lo que te costó la tasa"
        valor={conSigno(elegido.costoTasa)}
        sub={`En 13 meses: ${conSigno(costoTotal)}`}
      />
      <Cifra etiqueta="Movimientos del mes" valor={String(delMes.length)} />
    </div>,
  );
  if (cats.length > 0) {
    agregar(
      <>
        {grafico(
          `Gastos por categoría · ${nombreMes(mes)}`,
          "Cada categoría junto al mes anterior y al promedio de los 3 meses anteriores.",
          [
            { nombre: nombreMes(mes), color: "--green", tipo: "barras", valores: cats.map((c) => c.mes) },
            { nombre: "Mes anterior", color: "--blue", tipo: "barras", valores: cats.map((c) => c.anterior) },
            { nombre: "Promedio de 3 meses", color: "--text4", tipo: "barras", valores: cats.map((c) => c.promedio3) },
          ],
          usd,
          cats.map((c) => categoriaEn(catalogo, "gasto", c.cat).label),
        )}
        <table style={{ width: "100%", borderCollapse: "collapse", fontSize: 11, marginTop: 6 }}>
          <thead>
            <tr style={{ color: "var(--text2)" }}>
              <th style={{ ...celda, textAlign: "left" }}>Categoría</th>
              <th style={celda}>Este mes</th>
              <th style={celda}>Anterior</th>
              <th style={celda}>Prom. 3</th>
            </tr>
          </thead>
          <tbody>
            {cats.map((c) => (
              <tr key={c.cat} style={{ borderTop: "1px solid var(--border)" }}>
                <td style={{ ...celda, textAlign: "left" }}>{categoriaEn(catalogo, "gasto", c.cat).label}</td>
                <td style={{ ...celda, fontWeight: 700 }}>{usd(c.mes)}</td>
                <td style={celda}>{usd(c.anterior)}</td>
                <td style={celda}>{usd(c.promedio3)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </>,
    );
  }
  agregar(
    grafico(
      "Ingresos y gastos por mes",
      `Balance de ${nombreMes(mes)}: ${conSigno(elegido.balance)}.`,
      [
        serie(meses, "Ingresos", "--pos", "barras", (x) => x.ingreso),
        serie(meses, "Gastos", "--neg", "barras", (x) => x.gasto),
        serie(meses, "Balance", "--gold", "linea", (x) => x.balance),
      ],
      usd,
    ),
  );
  agregar(
    <table style={{ width: "100%", borderCollapse: "collapse", fontSize: 11 }}>
      <thead>
        <tr style={{ color: "var(--text2)" }}>
          {["Mes", "Ingresos", "Gastos", "Balance", "Patrimonio", "En bolívares"].map((c, i) => (
            <th key={c} style={{ ...celda, textAlign: i === 0 ? "left" : "right" }}>
              {c}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {meses.map((x) => (
          <tr key={x.mes.y * 12 + x.mes.m} style={{ borderTop: "1px solid var(--border)" }}>
            <td style={{ ...celda, textAlign: "left" }}>{nombreMes(x.mes)}</td>
            <td style={celda}>{usd(x.ingreso)}</td>
            <td style={celda}>{usd(x.gasto)}</td>
            <td style={celda}>{conSigno(x.balance)}</td>
            <td style={celda}>{usd(x.patrimonioUSD)}</td>
            <td style={celda}>{bs(x.patrimonioBs)}</td>
          </tr>
        ))}
      </tbody>
    </table>,
  );
  agregar(
    grafico(
      "Patrimonio al cierre de cada mes",
      "Dólares más bolívares a la tasa del cierre.",
      [serie(meses, "Patrimonio", "--green", "linea", (x) => x.patrimonioUSD)],
      usd,
    ),
  );
  if (meses.some((x) => x.tasaHistorial !== null))
    agregar(
      grafico(
        "La tasa en el tiempo",
        r.cambioTasaPct === null
          ? "La tasa al cierre de cada mes."
          : `Cambió ${r.cambioTasaPct >= 0 ? "+" : ""}${dinero(r.cambioTasaPct)}% en estos meses.`,
        [serie(meses, "Tasa", "--blue", "linea", (x) => x.tasaHistorial ?? Number.NaN)],
        bs,
      ),
    );
  agregar(
    grafico(
      "Sobres: planificado y gastado",
      "Lo presupuestado en tus sobres frente a lo gastado en sus categorías, y lo gastado en categorías sin sobre." +
        (r.sinSobre.length > 0 ? ` ${textoSinSobre(r.sinSobre, (c) => categoriaEn(catalogo, "gasto", c).label)}.` : ""),
      [
        serie(meses, "Planificado", "--purple", "barras", (x) => x.plan),
        serie(meses, "Gastado", "--orange", "barras", (x) => x.gastoSobres),
        serie(meses, "Sin sobre", "--text4", "barras", (x) => x.gastoSinSobre),
      ],
      usd,
    ),
  );
  agregar(
    grafico(
      "Lo que te costó la tasa",
      `Lo que tus bolívares perdieron (o ganaron) en dólares mientras la tasa se movía. En estos meses: ${conSigno(costoTotal)}.`,
      [serie(meses, "Ganado o perdido", "--red", "barras", (x) => x.costoTasa)],
      conSigno,
    ),
  );
  const cabezaMovs = (
    <>
      <h2 style={{ ...titulo, marginTop: 6 }}>Movimientos de {nombreMes(mes)}</h2>
      {delMes.length === 0 ? <p style={nota}>No hay movimientos en este mes.</p> : <FilaMov cabeza />}
    </>
  );
  agregar(cabezaMovs, false, delMes.length > 0);
  for (const m of delMes) agregar(<FilaMov m={m} enUSD={enUSD(m)} />, true);

  // Measured once in one column, then laid out on sheets. Each piece of the column says itself what
  // it is (a row of the list, kept with the next piece), so the measuring reads only the page.
  const columna = useRef<HTMLDivElement>(null);
  const [hojas, setHojas] = useState<Hoja[] | null>(null);
  useLayoutEffect(() => {
    const el = columna.current;
    if (!el || hojas) return;
    const cabeza = el.querySelector("[data-cabeza]")?.getBoundingClientRect().height ?? 0;
    // A pixel of slack per piece against rounding on the printed page.
    const lista: Pieza[] = Array.from(el.children).map((c) => ({
      alto: Math.ceil(c.getBoundingClientRect().height) + 1,
      conSiguiente: c.hasAttribute("data-con-siguiente"),
      cabeza: c.hasAttribute("data-fila") ? Math.ceil(cabeza) + 1 : undefined,
    }));
    setHojas(paginar(lista, ALTO_HOJA - PIE));
  }, [hojas]);

  // Printed once every chart on the sheets is drawn (or has failed), or after a while without them.
  const impreso = useRef(false);
  useEffect(() => {
    if (!hojas || impreso.current) return;
    let cuadro = 0;
    const desde = performance.now();
    const mirar = () => {
      const estados = Array.from(raiz.querySelectorAll("[data-grafico]")).map((g) => g.getAttribute("data-grafico"));
      if (estados.some((e) => e === "cargando") && performance.now() - desde < ESPERA_GRAFICOS_MS) {
        cuadro = requestAnimationFrame(mirar);
        return;
      }
      impreso.current = true;
      void imprimir().finally(terminar);
    };
    cuadro = requestAnimationFrame(mirar);
    return () => cancelAnimationFrame(cuadro);
  }, [hojas, raiz, imprimir, terminar]);

  const pie = `KIVO Vorediva · Informe de ${nombreMes(mes)}`;
  const contenido = !hojas ? (
    <div ref={columna} style={{ width: ANCHO_HOJA }}>
      {piezas.map((p, i) => (
        <div
          key={i}
          data-fila={esFila[i] || undefined}
          data-con-siguiente={conSiguiente[i] || undefined}
          style={{ paddingBottom: esFila[i] || conSiguiente[i] ? 0 : 14 }}
        >
          {p}
        </div>
      ))}
    </div>
  ) : (
    hojas.map((h, n) => (
      <section key={n} className="hoja" data-hoja={n + 1} style={{ width: ANCHO_HOJA, height: ALTO_HOJA }}>
        {h.conCabeza && <FilaMov cabeza />}
        {h.piezas.map((i) => (
          <div key={i} style={{ paddingBottom: esFila[i] || conSiguiente[i] ? 0 : 14 }}>
            {piezas[i]}
          </div>
        ))}
        <footer className="pie">
          <span>{pie}</span>
          <span>{numeroDePagina(n + 1, hojas.length)}</span>
        </footer>
      </section>
    ))
  );
  return createPortal(contenido, raiz);
}
