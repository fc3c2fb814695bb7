// The dashboard: all the money in both currencies, the share in bolívares, the health score,
// the month's balance and every account.
import React from "react";
import { type Meta, type Movimiento, type Saldos, type SobreCalc } from "../../core/catalog";
import { fmt, dinero, entero, importe } from "../../core/montos";
import { num, dividir } from "../../core/dinero";
import { mesDe, patrimonio, totalesMes, type Mes, type TotalesMes, type Valor } from "../../core/figuras";
import { fondoDe, fondoObjetivo, saludScore } from "../../core/advisor";
import { ENTRADA_MS, cifra, outfit, pantalla } from "../../ui/estilos";
import { Card, Chip, H } from "../../ui/primitives";
import type { ScreenId } from "../../ui/nav";
import { SelectorMes } from "../../ui/SelectorMes";
import { CuentaFila } from "./CuentaFila";
import { TarjetaPronostico } from "./TarjetaPronostico";
import type { MovFuturo } from "../../core/pronostico";
import { clavesEn, cuentasVisibles, todasLasCuentas } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { PorPagar, type PorPagarProps } from "./PorPagar";

export interface HomeProps {
  saldos: Saldos;
  tasa: number;
  movs: Movimiento[];
  sobresCalc: SobreCalc[];
  metas: Meta[];
  go: (id: ScreenId) => void;
  /** A month's spending the emergency fund is measured against (App's reference); this month's when missing. */
  gastoFondo?: number;
  /** How movements are valued in dollars (App's one valuation); `tasa` for every one when missing. */
  valor?: Valor;
  /** The month of the month's figures (the current one when missing), and how to switch it. */
  mes?: Mes;
  setMes?: (m: Mes) => void;
  /** The totals of the current month and of `mes`, when App has them already; worked out here otherwise. */
  totales?: { actual: TotalesMes; visto: TotalesMes };
  /** Records an adjustment that brings an account to the typed balance. */
  ajustar?: (cuenta: string, real: number, ts?: number) => void;
  /** Opens an account's register. */
  abrirCuenta?: (cuenta: string) => void;
  /** What the "¿Me alcanza?" card forecasts from besides the balances; no card without it. */
  pronostico?: { futuros: readonly MovFuturo[]; sobresRestantes: number };
  /** What the schedules bring in the next days, with its actions; no list when missing. */
  porPagar?: PorPagarProps;
}

const etiqueta: React.CSSProperties = {
  fontSize: 12,
  color: "var(--text3)",
  fontWeight: 600,
  textTransform: "uppercase",
  letterSpacing: "0.5px",
};

/** The two figures side by side: the health score and the month's balance. */
const figuraMedia: React.CSSProperties = { ...outfit, fontSize: 30, fontWeight: 800, lineHeight: 1.25 };

export function Home({
  saldos,
  tasa,
  movs,
  sobresCalc,
  metas,
  gastoFondo,
  valor,
  mes,
  setMes,
  totales,
  go,
  ajustar,
  abrirCuenta,
  pronostico,
  porPagar,
}: HomeProps) {
  // The same figures App derives, from the same functions, so the two always agree.
  const catalogo = useCatalogo();
  const s = (saldos ?? {}) as Record<string, number>;
  const { usd, bsUSD: bsEnUSD, pctBs, totalBs } = patrimonio(s as Saldos, tasa, catalogo);
  let bs = 0;
  for (const k of clavesEn(catalogo, "BS")) bs += num(s[k]);
  const total = usd + bsEnUSD;
  const ahora = new Date();
  const esteMes = mesDe(ahora);
  const visto = mes ?? esteMes;
  const pasado = visto.y !== esteMes.y || visto.m !== esteMes.m;
  // The score is today's health: it takes the current month whatever month the figures show.
  const actual = totales?.actual ?? totalesMes(movs ?? [], valor ?? tasa, ahora);
  const { gastoMesUSD: gastoMes, ingresoMesUSD: ingresoMes } =
    totales?.visto ?? (pasado ? totalesMes(movs ?? [], valor ?? tasa, ahora, visto) : actual);
  const tasaAhorro =
    actual.ingresoMesUSD > 0 ? ((actual.ingresoMesUSD - actual.gastoMesUSD) / actual.ingresoMesUSD) * 100 : 0;
  const fondo = fondoDe(metas ?? []);
  const fondoPct = fondo ? dividir(num(fondo.saved), fondoObjetivo(gastoFondo ?? actual.gastoMesUSD)) * 100 : 0;
  const sc = sobresCalc ?? [];
  const sobresOk = sc.length > 0 ? sc.filter((e) => e.spent <= e.budget).length / sc.length : 1;
  const score = saludScore(pctBs, tasaAhorro, fondoPct, sobresOk);
  const scoreColor = score >= 70 ? "var(--green)" : score >= 40 ? "var(--gold)" : "var(--red)";
  const balance = ingresoMes - gastoMes;
  // An overdrawn account is never healthy-looking: its row, the totals and the shield say so.
  const enRojo = todasLasCuentas(catalogo).some((c) => num(s[c.key]) < 0);
  const color = (n: number, sano: string) => (n < 0 ? "var(--red)" : sano);

  const fecha = ahora.toLocaleDateString("es-VE", { weekday: "long", day: "numeric", month: "long" });
  const abrirAsesor = () => go("asesor");

  return (
    <div style={pantalla}>
      <H sub={`${fecha} \u2022 Tasa BCV: Bs ${dinero(tasa)}`}>¡Épale! 👋</H>

      <Card style={{ padding: 20, marginBottom: 12 }}>
        <div style={etiqueta}>Todo tu dinero hoy</div>
        <div
          style={{
            ...outfit,
            fontSize: 38,
            fontWeight: 900,
            color: color(total, "var(--green)"),
            margin: "6px 0 2px",
            animation: `pop ${ENTRADA_MS}ms ease`,
            lineHeight: 1.1,
          }}
        >
          {importe(total, "$")}
        </div>
        <div style={{ fontSize: 13, color: color(totalBs, "var(--text3)") }}>= {importe(totalBs, "Bs ")}</div>
        <div style={{ display: "flex", flexWrap: "wrap", gap: 10, marginTop: 14 }}>
          <Chip color={color(usd, "var(--green)")}>💵 {importe(usd, "$")} en divisas</Chip>
          <Chip color={color(bs, "var(--blue)")}>
            {"\u{1F1FB}\u{1F1EA}"} {importe(bs, "Bs ")} ({importe(bsEnUSD, "$")})
          </Chip>
        </div>
      </Card>

      {porPagar && <PorPagar {...porPagar} />}

      <Card style={{ marginBottom: 12 }}>
        <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", marginBottom: 8 }}>
          <span style={{ fontWeight: 700, fontSize: 14 }}>{"\u{1F6E1}\u{FE0F}"} Escudo cambiario</span>
          {enRojo ? (
            <Chip color="var(--red)">Saldo en rojo</Chip>
          ) : pctBs > 35 ? (
            <Chip color="var(--red)">Expuesto</Chip>
          ) : (
            <Chip color="var(--green)">Protegido</Chip>
          )}
        </div>
        <div
          role="img"
          aria-label={`${entero(100 - pctBs)}% en divisas, ${entero(pctBs)}% en bolívares`}
          style={{ height: 12, borderRadius: 8, background: "var(--surface2)", overflow: "hidden", display: "flex" }}
        >
          {/* A negative share (negative balances) is not drawn; the other segment then fills the bar. */}
          <div
            style={{
              width: `${Math.max(0, 100 - pctBs)}%`,
              flexShrink: 0,
              background: "linear-gradient(90deg,#2ED8A3,#26b98b)",
            }}
          />
          <div
            style={{
              width: `${Math.max(0, pctBs)}%`,
              flexShrink: 0,
              background: "linear-gradient(90deg,#F5A623,#E17055)",
            }}
          />
        </div>
        <div
          style={{
            display: "flex",
            justifyContent: "space-between",
            fontSize: 11,
            color: "var(--text3)",
            marginTop: 6,
            gap: 8,
          }}
        >
          <span>{entero(100 - pctBs)}% en divisas (protegido)</span>
          <span style={{ textAlign: "right" }}>{entero(pctBs)}% en Bs (pierde con la tasa)</span>
        </div>
      </Card>

      {pronostico && (
        <TarjetaPronostico
          saldos={s}
          tasa={tasa}
          futuros={pronostico.futuros}
          sobresRestantes={pronostico.sobresRestantes}
          abrir={() => go("pronostico")}
        />
      )}

      {/* Today's health, whatever month is shown below: it stands outside the month's block. */}
      <Card
        role="button"
        tabIndex={0}
        onClick={abrirAsesor}
        onKeyDown={(e) => {
          if (e.key === "Enter" || e.key === " ") {
            e.preventDefault();
            abrirAsesor();
          }
        }}
        style={{ cursor: "pointer", marginBottom: 12, display: "flex", alignItems: "center", gap: 12 }}
      >
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ fontSize: 12, color: "var(--text3)" }}>Salud financiera de hoy</div>
          <div style={{ fontSize: 11, color: "var(--text4)", marginTop: 2 }}>toca para ver consejos →</div>
        </div>
        <div style={{ ...figuraMedia, color: scoreColor }}>
          {Number.isFinite(score) ? String(score) : "\u2014"}
          <span style={{ fontSize: 14, color: "var(--text4)" }}>/100</span>
        </div>
      </Card>

      <section aria-label="El mes" style={{ marginBottom: 12 }}>
        {setMes && (
          <div style={{ marginBottom: 10 }}>
            <SelectorMes mes={visto} setMes={setMes} now={ahora} />
          </div>
        )}
        <Card>
          <div style={{ fontSize: 12, color: "var(--text3)" }}>Balance del mes</div>
          <div
            style={{
              ...figuraMedia,
              color: balance >= 0 ? "var(--green)" : "var(--red)",
              overflowWrap: "anywhere",
            }}
          >
            {balance >= 0 ? "+" : "\u2212"}${dinero(Math.abs(balance))}
          </div>
          <div style={{ fontSize: 11, color: "var(--text4)" }}>
            entró ${dinero(ingresoMes)} · salió ${dinero(gastoMes)}
          </div>
        </Card>
      </section>

      <div style={{ ...etiqueta, margin: "6px 0 8px" }}>Tus cuentas</div>
      {cuentasVisibles(catalogo).map((c) => (
        <CuentaFila key={c.key} k={c.key} saldo={num(s[c.key])} ajustar={ajustar} abrir={abrirCuenta} />
      ))}
    </div>
  );
}
