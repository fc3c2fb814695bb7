// Reports: where the money went in a chosen month and the twelve before it. Each chart has its
// figures in a table beside it for screen readers; a category or a month opens Movements filtered to it.
import React, { useMemo, useState } from "react";
import type { Movimiento, Saldos, Sobre } from "../../core/catalog";
import { categoriaEn } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import type { Filtro } from "../../core/busqueda";
import { filtroMes, mesDe, type Mes } from "../../core/figuras";
import { diasDelMes, informe } from "../../core/informes";
import type { TasaDia } from "../../core/tasas";
import { dinero, importe } from "../../core/montos";
import { num } from "../../core/dinero";
import { textoSinSobre } from "../../ui/cifras";
import { notaCard, pantalla, soloLectores, tituloCard } from "../../ui/estilos";
import { ExportarCSV, type Exportar } from "../../ui/ExportarCSV";
import { Grafico, serie, type Serie } from "../../ui/Grafico";
import { Boton, Card, H } from "../../ui/primitives";
import { SelectorMes, nombreMes } from "../../ui/SelectorMes";
import type { VistaInforme } from "./Impreso";

export interface InformesProps {
  movs: Movimiento[];
  saldos: Saldos;
  sobres: Sobre[];
  tasas: TasaDia[];
  tasa: number;
  theme: string;
  /** Opens Movements with these filters. */
  verMovs: (f: Partial<Filtro>) => void;
  /** Saves movements as a spreadsheet file; resolves to the text that says how it went. */
  exportar?: Exportar;
  /** The month and valuation shown when the screen opens, and told back at each change (so that
   * a print from any screen prints what was last shown here). */
  vista?: VistaInforme;
  setVista?: (v: VistaInforme) => void;
  /** Prints the month shown. */
  imprimir?: () => void;
  now?: Date;
  /**
   * A month's spending still planned per category, in $ (scheduled movements not recorded yet): the
   * month's table then tells what was recorded from what is planned. None when missing.
   */
  programadoDelMes?: (mes: Mes) => Readonly<Record<string, number>>;
}

const MES_CORTO = ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"];
const corto = (m: Mes) => MES_CORTO[m.m];

const usd = (v: number) => importe(v, "$");
const bs = (v: number) => importe(v, "Bs ");
const conSigno = (v: number) => (v > 0 ? "+" : v < 0 ? "-" : "") + usd(Math.abs(v));

function Tabla({ titulo, columnas, filas }: { titulo: string; columnas: string[]; filas: string[][] }) {
  return (
    <table style={soloLectores}>
      <caption>{titulo}</caption>
      <thead>
        <tr>
          {columnas.map((c) => (
            <th key={c} scope="col">
              {c}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {filas.map((f) => (
          <tr key={f[0]}>
            <th scope="row">{f[0]}</th>
            {f.slice(1).map((v, i) => (
              <td key={i}>{v}</td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Seccion({ titulo, nota, children }: { titulo: string; nota?: React.ReactNode; children: React.ReactNode }) {
  return (
    <Card style={{ marginBottom: 14 }}>
      <section aria-label={titulo}>
        <h2 style={tituloCard}>{titulo}</h2>
        {nota ? <p style={notaCard}>{nota}</p> : null}
        {children}
      </section>
    </Card>
  );
}

export function Informes({
  movs,
  saldos,
  sobres,
  tasas,
  tasa,
  theme,
  verMovs,
  exportar,
  vista,
  setVista,
  imprimir,
  now = new Date(),
  programadoDelMes,
}: InformesProps) {
  const [mes, setMesState] = useState<Mes>(() => vista?.mes ?? mesDe(now));
  const [aTasaDeHoy, setATasaDeHoyState] = useState(vista?.aTasaDeHoy ?? false);
  // `now` only matters for the undated example data: the clock is read when the screen opens and at
  // each month switch.
  const [reloj, setReloj] = useState(now);
  const catalogo = useCatalogo();
  const setMes = (m: Mes) => {
    setMesState(m);
    setReloj(now);
    setVista?.({ mes: m, aTasaDeHoy });
  };
  const setATasaDeHoy = (b: boolean) => {
    setATasaDeHoyState(b);
    setVista?.({ mes, aTasaDeHoy: b });
  };
  const r = useMemo(
    () => informe({ movs, saldos, sobres, historial: tasas, hoy: tasa, mes, aTasaDeHoy, now: reloj, catalogo }),
    [movs, saldos, sobres, tasas, tasa, mes, aTasaDeHoy, reloj, catalogo],
  );
  const meses = r.meses;
  // What is planned for the month shown, when some is: the table marks it beside what was recorded.
  const planeado = programadoDelMes?.(mes);
  const programado = planeado && Object.values(planeado).some((v) => num(v) > 0) ? planeado : null;
  const elegido = meses[meses.length - 1];
  const etiquetas = useMemo(() => meses.map((x) => corto(x.mes)), [meses]);
  const largas = useMemo(() => meses.map((x) => nombreMes(x.mes)), [meses]);
  const verMes = (i: number) => verMovs(diasDelMes(meses[i].mes));
  const verCategoria = (cat: string) => verMovs({ ...diasDelMes(mes), tipo: "gasto", cat });

  const flujo = useMemo(
    () => [
      serie(meses, "Ingresos", "--pos", "barras", (x) => x.ingreso),
      serie(meses, "Gastos", "--neg", "barras", (x) => x.gasto),
      serie(meses, "Balance", "--gold", "linea", (x) => x.balance),
    ],
    [meses],
  );
  const riqueza = useMemo(() => [serie(meses, "Patrimonio", "--green", "linea", (x) => x.patrimonioUSD)], [meses]);
  const conTasa = meses.filter((x) => x.tasaHistorial !== null);
  const tasaSeries = useMemo(
    () => [serie(meses, "Tasa", "--blue", "linea", (x) => x.tasaHistorial ?? Number.NaN)],
    [meses],
  );
  const sobresSeries = useMemo(
    () => [
      serie(meses, "Planificado", "--purple", "barras", (x) => x.plan),
      serie(meses, "Gastado", "--orange", "barras", (x) => x.gastoSobres),
      serie(meses, "Sin sobre", "--text4", "barras", (x) => x.gastoSinSobre),
    ],
    [meses],
  );
  const costoSeries = useMemo(() => [serie(meses, "Ganado o perdido", "--red", "barras", (x) => x.costoTasa)], [meses]);
  const costoTotal = meses.reduce((s, x) => s + x.costoTasa, 0);

  const cats = r.categorias;
  const catEtiquetas = useMemo(() => cats.map((c) => categoriaEn(catalogo, "gasto", c.cat).icon), [cats, catalogo]);
  const catLargas = useMemo(() => cats.map((c) => categoriaEn(catalogo, "gasto", c.cat).label), [cats, catalogo]);
  const catSeries = useMemo(
    (): Serie[] => [
      { nombre: nombreMes(mes), color: "--green", tipo: "barras", valores: cats.map((c) => c.mes) },
      { nombre: "Mes anterior", color: "--blue", tipo: "barras", valores: cats.map((c) => c.anterior) },
      { nombre: "Promedio de 3 meses", color: "--text4", tipo: "barras", valores: cats.map((c) => c.promedio3) },
    ],
    [cats, mes],
  );

  const valoracion = aTasaDeHoy
    ? `Todo en bolívares valorado a la tasa de hoy (Bs ${dinero(tasa)} por $).`
    : "Cada movimiento en bolívares valorado a la tasa de su día; cada cierre de mes, a la última tasa de ese mes.";

  return (
    <div style={pantalla}>
      <H sub="Dónde se fue el dinero: el mes que elijas y los doce anteriores.">📊 Informes</H>
      <Card style={{ marginBottom: 14 }}>
        <SelectorMes mes={mes} setMes={setMes} now={now} />
        <label style={{ display: "flex", alignItems: "center", gap: 8, marginTop: 12, fontSize: 13, fontWeight: 600 }}>
          <input type="checkbox" checked={aTasaDeHoy} onChange={(e) => setATasaDeHoy(e.target.checked)} />
          Ver todo a la tasa de hoy
        </label>
        <p data-valoracion style={{ ...notaCard, margin: "6px 0 0" }}>
          {valoracion}
        </p>
        {(exportar || imprimir) && (
          <div style={{ display: "flex", alignItems: "center", gap: 10, marginTop: 10, flexWrap: "wrap" }}>
            {imprimir && (
              <Boton variante="contorno" onClick={imprimir}>
                Imprimir
              </Boton>
            )}
            {exportar && (
              <ExportarCSV
                exportar={exportar}
                que={() => {
                  const delMes = filtroMes(new Date(), mes);
                  return {
                    filas: movs.filter((m) => typeof m === "object" && m !== null && delMes(m)),
                    nombre: `movimientos-${nombreMes(mes).replace(" ", "-")}.csv`,
                  };
                }}
              />
            )}
          </div>
        )}
      </Card>

      <Seccion
        titulo={`Gastos por categoría · ${nombreMes(mes)}`}
        nota="Cada categoría junto al mes anterior y al promedio de los 3 meses anteriores. Toca una para ver sus movimientos."
      >
        {cats.length === 0 ? (
          <p style={notaCard}>No hay gastos en estos meses.</p>
        ) : (
          <>
            <Grafico
              titulo="Gastos por categoría"
              etiquetas={catEtiquetas}
              etiquetasLargas={catLargas}
              series={catSeries}
              formato={usd}
              abrir={(i) => verCategoria(cats[i].cat)}
              tema={theme}
            />
            <table style={{ width: "100%", borderCollapse: "collapse", marginTop: 10, fontSize: 12 }}>
              <caption style={soloLectores}>Gastos por categoría de {nombreMes(mes)}</caption>
              <thead>
                <tr style={{ color: "var(--text3)", textAlign: "right" }}>
                  <th scope="col" style={{ textAlign: "left", fontWeight: 600 }}>
                    Categoría
                  </th>
                  <th scope="col" style={{ fontWeight: 600 }}>
                    {programado ? "Anotado" : "Este mes"}
                  </th>
                  {programado && (
                    <th scope="col" style={{ fontWeight: 600 }}>
                      Programado
                    </th>
                  )}
                  <th scope="col" style={{ fontWeight: 600 }}>
                    Anterior
                  </th>
                  <th scope="col" style={{ fontWeight: 600 }}>
                    Prom. 3
                  </th>
                </tr>
              </thead>
              <tbody>
                {cats.map((c) => {
                  const k = categoriaEn(catalogo, "gasto", c.cat);
                  return (
                    <tr key={c.cat} style={{ borderTop: "1px solid var(--border)", textAlign: "right" }}>
                      <th scope="row" style={{ textAlign: "left", fontWeight: 400, padding: "4px 0" }}>
                        <Boton
                          onClick={() => verCategoria(c.cat)}
                          style={{ padding: "4px 0", textAlign: "left", color: "var(--text)", fontSize: 12.5 }}
                        >
                          {k.icon} {k.label}
                        </Boton>
                      </th>
                      <td style={{ fontWeight: 700 }}>{usd(c.mes)}</td>
                      {programado && (
                        <td style={{ color: "var(--blue)" }}>
                          {num(programado[c.cat]) > 0 ? usd(num(programado[c.cat])) : "\u2014"}
                        </td>
                      )}
                      <td style={{ color: "var(--text2)" }}>{usd(c.anterior)}</td>
                      <td style={{ color: "var(--text2)" }}>{usd(c.promedio3)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </>
        )}
      </Seccion>

      <Seccion
        titulo="Ingresos y gastos por mes"
        nota={`Balance de ${nombreMes(mes)}: ${conSigno(elegido.balance)}. Toca un mes para ver sus movimientos.`}
      >
        <Grafico
          titulo="Ingresos y gastos por mes"
          etiquetas={etiquetas}
          etiquetasLargas={largas}
          series={flujo}
          formato={usd}
          abrir={verMes}
          tema={theme}
        />
        <Tabla
          titulo="Ingresos, gastos y balance por mes"
          columnas={["Mes", "Ingresos", "Gastos", "Balance"]}
          filas={meses.map((x) => [nombreMes(x.mes), usd(x.ingreso), usd(x.gasto), conSigno(x.balance)])}
        />
      </Seccion>

      <Seccion
        titulo="Patrimonio al cierre de cada mes"
        nota={`Dólares más bolívares a la tasa del cierre. ${nombreMes(mes)}: ${usd(elegido.patrimonioUSD)} · ${bs(elegido.patrimonioBs)}.`}
      >
        <Grafico
          titulo="Patrimonio al cierre de cada mes"
          etiquetas={etiquetas}
          etiquetasLargas={largas.map((l, i) => `${l} (${bs(meses[i].patrimonioBs)})`)}
          series={riqueza}
          formato={usd}
          abrir={verMes}
          tema={theme}
        />
        <Tabla
          titulo="Patrimonio al cierre de cada mes"
          columnas={["Mes", "En dólares", "En bolívares", "Tasa del cierre"]}
          filas={meses.map((x) => [nombreMes(x.mes), usd(x.patrimonioUSD), bs(x.patrimonioBs), bs(x.tasaFin)])}
        />
      </Seccion>

      <Seccion
        titulo="La tasa en el tiempo"
        nota={
          r.cambioTasaPct === null
            ? "Anota la tasa de cada día en Ajustes para ver cómo se movió."
            : `Cambió ${r.cambioTasaPct >= 0 ? "+" : ""}${dinero(r.cambioTasaPct)}% en estos meses (de ${bs(r.tasas[0].tasa)} a ${bs(r.tasas[r.tasas.length - 1].tasa)} por $).`
        }
      >
        {conTasa.length > 0 && (
          <>
            <Grafico
              titulo="La tasa al cierre de cada mes"
              etiquetas={etiquetas}
              etiquetasLargas={largas}
              series={tasaSeries}
              formato={bs}
              tema={theme}
            />
            <Tabla
              titulo="La tasa al cierre de cada mes"
              columnas={["Mes", "Bs por $"]}
              filas={conTasa.map((x) => [nombreMes(x.mes), bs(x.tasaHistorial ?? 0)])}
            />
          </>
        )}
      </Seccion>

      <Seccion
        titulo="Sobres: planificado y gastado"
        nota={
          <>
            Lo presupuestado en tus sobres frente a lo gastado en sus categorías, y lo gastado en categorías sin sobre.
            {r.sinSobre.length > 0 && (
              <span data-sin-sobre style={{ display: "block", marginTop: 4, fontWeight: 600, color: "var(--text2)" }}>
                {`${nombreMes(mes)}: ${textoSinSobre(r.sinSobre, (c) => categoriaEn(catalogo, "gasto", c).label)}`}
              </span>
            )}
          </>
        }
      >
        <Grafico
          titulo="Sobres: planificado y gastado"
          etiquetas={etiquetas}
          etiquetasLargas={largas}
          series={sobresSeries}
          formato={usd}
          abrir={verMes}
          tema={theme}
        />
        <Tabla
          titulo="Sobres por mes"
          columnas={["Mes", "Planificado", "Gastado", "Sin sobre"]}
          filas={meses.map((x) => [nombreMes(x.mes), usd(x.plan), usd(x.gastoSobres), usd(x.gastoSinSobre)])}
        />
      </Seccion>

      <Seccion
        titulo="Lo que te costó la tasa"
        nota={`Lo que tus bolívares perdieron (o ganaron) en dólares mientras la tasa se movía: el saldo en Bs de cada día por el cambio de la tasa. En estos meses: ${conSigno(costoTotal)}.`}
      >
        <Grafico
          titulo="Lo que te costó la tasa"
          etiquetas={etiquetas}
          etiquetasLargas={largas}
          series={costoSeries}
          formato={conSigno}
          abrir={verMes}
          tema={theme}
        />
        <Tabla
          titulo="Lo que te costó la tasa por mes"
          columnas={["Mes", "Ganado o perdido"]}
          filas={meses.map((x) => [nombreMes(x.mes), conSigno(x.costoTasa)])}
        />
      </Seccion>
    </div>
  );
}
