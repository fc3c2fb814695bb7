// "¿Me alcanza?": each account's balance and the total, day by day up to a horizon, from today's
// balances, what is still to come and what is left in this month's envelopes; the day each account
// would go below zero is named and marked on the chart.
import React, { useMemo, useState } from "react";
import { cuentaDe, cuentasVisibles, type Catalogo } from "../../core/catalogo";
import { dividir, num } from "../../core/dinero";
import { dinero, importe } from "../../core/montos";
import {
  HORIZONTES,
  diaCorto,
  frasePronostico,
  montoCorto,
  pronosticar,
  type Horizonte,
  type MovFuturo,
  type Pronostico as Resultado,
} from "../../core/pronostico";
import { claveDia, fechaLegible } from "../../core/tasas";
import { useCatalogo } from "../../ui/catalogo";
import { Grafico, type Marca, type Serie } from "../../ui/Grafico";
import { notaCard, pantalla, soloLectores, tituloCard } from "../../ui/estilos";
import { Boton, Card, H } from "../../ui/primitives";
import type { ScreenId } from "../../ui/nav";

export interface PronosticoProps {
  saldos: Readonly<Record<string, unknown>>;
  tasa: number;
  /** The movements still to come (scheduled ones); none yet is a forecast of balances and envelopes. */
  futuros: readonly MovFuturo[];
  /** What is left to spend in this month's envelopes, in $. */
  sobresRestantes: number;
  theme: string;
  go?: (id: ScreenId) => void;
  /** Today (the clock when missing). */
  hoy?: string;
}

export const NOMBRE_HORIZONTE: Record<string, string> = {
  30: "30 días",
  60: "60 días",
  90: "90 días",
  ingreso: "Hasta el próximo ingreso",
};

/** The account's name, or the key itself for one the catalogue no longer holds. */
export const nombreEn = (c: Catalogo) => (key: string) => cuentaDe(c, key)?.name ?? key;

/** The accounts the forecast shows: those the person sees, and a hidden one that holds money or falls short. */
function mostradas(p: Resultado, c: Catalogo) {
  const visibles = new Set(cuentasVisibles(c).map((x) => x.key));
  return p.cuentas.filter((x) => visibles.has(x.key) || x.corto !== null || x.saldos.some((s) => s !== 0));
}

export function Pronostico({ saldos, tasa, futuros, sobresRestantes, theme, go, hoy }: PronosticoProps) {
  const catalogo = useCatalogo();
  const [horizonte, setHorizonte] = useState<Horizonte>("ingreso");
  const dia = hoy ?? claveDia(new Date());
  const p = useMemo(
    () => pronosticar({ saldos, catalogo, tasa, futuros, sobresRestantes, hoy: dia, horizonte }),
    [saldos, catalogo, tasa, futuros, sobresRestantes, dia, horizonte],
  );
  const nombre = nombreEn(catalogo);
  const cuentas = mostradas(p, catalogo);
  const ultimo = p.dias.length - 1;
  const aUSD = (v: number, cur: string) => (cur === "USD" ? v : dividir(v, tasa));

  const series: Serie[] = [
    { nombre: "Total", color: "--text", tipo: "linea", valores: p.totalUSD },
    ...cuentas.map((x): Serie => ({
      nombre: nombre(x.key),
      color: cuentaDe(catalogo, x.key)?.color ?? "--text3",
      tipo: "linea",
      valores: x.saldos.map((v) => aUSD(v, x.cur)),
    })),
  ];
  const marcas: Marca[] = [
    ...cuentas.filter((x) => x.corto).map((x) => ({ i: p.dias.indexOf(x.corto!.fecha), color: "--red" })),
    ...(p.corto ? [{ i: p.dias.indexOf(p.corto.fecha), color: "--red" }] : []),
  ];
  const etiquetas = useMemo(() => p.dias.map(diaCorto), [p]);
  const largas = useMemo(() => p.dias.map(fechaLegible), [p]);
  const usd = (v: number) => importe(v, "$");
  const cortos = [
    ...cuentas
      .filter((x) => x.corto)
      .map((x) => ({
        fecha: x.corto!.fecha,
        texto: `${nombre(x.key)} se queda corto el ${diaCorto(x.corto!.fecha)}: faltan ${montoCorto(x.corto!.falta, x.cur)}`,
      })),
    ...(p.corto
      ? [
          {
            fecha: p.corto.fecha,
            texto: `Tu dinero se queda corto el ${diaCorto(p.corto.fecha)}: faltan ${montoCorto(p.corto.falta, "USD")}`,
          },
        ]
      : []),
  ].sort((a, b) => (a.fecha < b.fecha ? -1 : a.fecha > b.fecha ? 1 : 0));

  return (
    <div style={pantalla}>
      <H sub="Tus saldos de hoy, lo que viene y lo que queda en tus sobres este mes.">¿Me alcanza?</H>
      {go && (
        <Boton variante="contorno" onClick={() => go("home")} style={{ marginBottom: 12, padding: "6px 12px" }}>
          ‹ Mi dinero
        </Boton>
      )}

      <div
        role="group"
        aria-label="Hasta cuándo"
        style={{ display: "flex", flexWrap: "wrap", gap: 6, marginBottom: 12 }}
      >
        {HORIZONTES.map((h) => (
          <Boton key={h} variante="chip" elegido={horizonte === h} color="var(--blue)" onClick={() => setHorizonte(h)}>
            {NOMBRE_HORIZONTE[h]}
          </Boton>
        ))}
      </div>

      <Card style={{ marginBottom: 12 }}>
        <section aria-label="Resumen del pronóstico">
          <p
            style={{
              fontWeight: 800,
              fontSize: 17,
              margin: "0 0 6px",
              color: p.primerCorto ? "var(--red)" : "var(--green)",
            }}
          >
            {frasePronostico(p, nombre)}
          </p>
          <p style={{ fontSize: 13, color: "var(--text2)", margin: 0 }}>
            El {fechaLegible(p.hasta)} tendrías {usd(p.totalUSD[ultimo])} (= {importe(p.totalBs[ultimo], "Bs ")}) en
            total.
          </p>
          {cortos.length > 1 && (
            <ul style={{ margin: "8px 0 0", padding: "0 0 0 18px", fontSize: 13, color: "var(--red)" }}>
              {cortos.map((c) => (
                <li key={c.texto}>{c.texto}</li>
              ))}
            </ul>
          )}
          {p.sinIngreso && (
            <p style={{ ...notaCard, margin: "8px 0 0" }}>
              No hay ingresos por venir: se muestran los próximos 30 días.
            </p>
          )}
        </section>
      </Card>

      <Card style={{ marginBottom: 12 }}>
        <section aria-label="Saldos día a día">
          <h2 style={tituloCard}>Día a día, en $</h2>
          <p style={notaCard}>
            Los montos en Bs por venir se valoran a la tasa de hoy (Bs {dinero(tasa)} por $1). La línea roja marca el
            día en que una cuenta se queda corta.
          </p>
          <Grafico
            titulo="Saldos por día, en dólares"
            etiquetas={etiquetas}
            etiquetasLargas={largas}
            series={series}
            formato={usd}
            tema={theme}
            marcas={marcas}
            anchoEtiqueta={52}
          />
          <table style={soloLectores}>
            <caption>Total por día</caption>
            <thead>
              <tr>
                <th scope="col">Día</th>
                <th scope="col">Total en $</th>
                <th scope="col">Total en Bs</th>
              </tr>
            </thead>
            <tbody>
              {p.dias.map((d, i) => (
                <tr key={d}>
                  <th scope="row">{fechaLegible(d)}</th>
                  <td>{usd(p.totalUSD[i])}</td>
                  <td>{importe(p.totalBs[i], "Bs ")}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      </Card>

      <Card style={{ marginBottom: 12 }}>
        <section aria-label="Por cuenta">
          <h2 style={tituloCard}>Por cuenta</h2>
          <table style={{ width: "100%", borderCollapse: "collapse", fontSize: 13 }}>
            <thead>
              <tr style={{ color: "var(--text3)", fontSize: 12 }}>
                <th scope="col" style={{ textAlign: "left", fontWeight: 600 }}>
                  Cuenta
                </th>
                <th scope="col" style={{ textAlign: "right", fontWeight: 600 }}>
                  Hoy
                </th>
                <th scope="col" style={{ textAlign: "right", fontWeight: 600 }}>
                  El {diaCorto(p.hasta)}
                </th>
              </tr>
            </thead>
            <tbody>
              {cuentas.map((x) => {
                const signo = x.cur === "USD" ? "$" : "Bs ";
                const fin = x.saldos[ultimo];
                const c = cuentaDe(catalogo, x.key);
                return (
                  <tr key={x.key} style={{ borderTop: "1px solid var(--border)" }}>
                    <th scope="row" style={{ textAlign: "left", fontWeight: 600, padding: "6px 0" }}>
                      <span aria-hidden="true">{c?.icon} </span>
                      {nombre(x.key)}
                      {x.corto && (
                        <span style={{ display: "block", fontSize: 11.5, fontWeight: 700, color: "var(--red)" }}>
                          Se queda corto el {diaCorto(x.corto.fecha)}: faltan {montoCorto(x.corto.falta, x.cur)}
                        </span>
                      )}
                    </th>
                    <td style={{ textAlign: "right", whiteSpace: "nowrap" }}>{importe(num(saldos[x.key]), signo)}</td>
                    <td
                      style={{
                        textAlign: "right",
                        whiteSpace: "nowrap",
                        fontWeight: 700,
                        color: fin < 0 ? "var(--red)" : "var(--text)",
                      }}
                    >
                      {importe(fin, signo)}
                      {x.cur !== "USD" && (
                        <span style={{ display: "block", fontSize: 11, fontWeight: 400, color: "var(--text3)" }}>
                          ≈ {usd(aUSD(fin, x.cur))}
                        </span>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          <p style={{ ...notaCard, margin: "10px 0 0" }}>
            {sobresRestantes > 0
              ? `Lo que queda en tus sobres este mes (${usd(sobresRestantes)}) cuenta en el total como gasto por venir, repartido hasta fin de mes.`
              : "Tus sobres de este mes no tienen nada por gastar."}
            {futuros.length === 0 ? " Aún no hay movimientos por venir: el pronóstico parte de tus saldos de hoy." : ""}
          </p>
        </section>
      </Card>
    </div>
  );
}
