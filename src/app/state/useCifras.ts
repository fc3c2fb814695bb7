// The figures the screens show, derived from the data: each made once per input it depends on,
// not at every drawing.
import { useMemo, useState } from "react";
import { asesorar } from "../core/advisor";
import type { Catalogo } from "../core/catalogo";
import { gastoReferencia, mesDe, patrimonio, totalesMes, type Mes } from "../core/figuras";
import { sobresDelMes } from "../core/sobresMes";
import { alDolar, claveDia, inicioDia } from "../core/tasas";
import type { Datos } from "./reducir";

export function useCifras(d: Datos, catalogo: Catalogo) {
  const { tasa, saldos, movs, sobres, metas, tasas } = d;
  // Every dollar figure of spending and income values a movement through this one valuation.
  // Keyed on the day too: at midnight yesterday's movements go from today's rate to their day's (the
  // valuation reads only which day "now" is, so the day's start stands for the clock).
  const diaHoy = claveDia(new Date());
  const aDolar = useMemo(() => alDolar(tasas, tasa, new Date(inicioDia(diaHoy) ?? Date.now())), [tasas, tasa, diaHoy]);
  const reparto = useMemo(() => sobresDelMes(sobres, catalogo, movs, aDolar), [sobres, catalogo, movs, aDolar]);
  // The advisor and the score look at the envelopes the person keeps, as they always did; the empty
  // ones of categories without a record are on the Envelopes screen only.
  const sobresCalc = useMemo(() => reparto.sobres.filter((s) => s.guardado), [reparto]);
  // The month the dashboard and the envelopes show: null follows the clock (the current month).
  const [mesVisto, setMesVisto] = useState<Mes | null>(null);
  // The clock's month, the same object for as long as it is the same month, so that what is keyed on
  // it follows the clock into a new month and is not made again at every drawing.
  const ahora = mesDe(new Date());
  const claveHoy = ahora.y * 12 + ahora.m;
  const esteMes = useMemo((): Mes => ({ y: Math.floor(claveHoy / 12), m: claveHoy % 12 }), [claveHoy]);
  const mes = mesVisto ?? esteMes;
  const pasado = mes.y !== esteMes.y || mes.m !== esteMes.m;
  const repartoDelMes = useMemo(
    () => (pasado ? sobresDelMes(sobres, catalogo, movs, aDolar, new Date(), mes) : null),
    [pasado, mes, sobres, catalogo, movs, aDolar],
  );
  // The current month's totals and those of the month shown: a pass over every movement each, made
  // once per list, valuation and month rather than at every drawing and again by the dashboard.
  const totalesHoy = useMemo(() => totalesMes(movs, aDolar, new Date(), esteMes), [movs, aDolar, esteMes]);
  const totalesVisto = useMemo(
    () => (pasado ? totalesMes(movs, aDolar, new Date(), mes) : totalesHoy),
    [pasado, mes, movs, aDolar, totalesHoy],
  );
  const { gastoMesUSD, ingresoMesUSD } = totalesHoy;
  // The emergency fund is measured against the last full months, not the days of this one so far.
  // Only the month of "now" counts, so the month's first day stands for the clock.
  const gastoFondo = useMemo(
    () => gastoReferencia(movs, aDolar, new Date(esteMes.y, esteMes.m, 1)).gasto,
    [movs, aDolar, esteMes],
  );
  const { pctBs } = patrimonio(saldos, tasa, catalogo);
  const consejos = useMemo(
    () => asesorar(pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD, gastoFondo, catalogo),
    [pctBs, sobresCalc, metas, gastoMesUSD, ingresoMesUSD, gastoFondo, catalogo],
  );
  return {
    aDolar,
    reparto,
    sobresCalc,
    esteMes,
    mes,
    setMesVisto,
    repartoDelMes,
    totalesHoy,
    totalesVisto,
    gastoFondo,
    consejos,
  };
}
