// Advice rules and the financial-health score: pure functions of the month's figures.
import type { Meta, SobreCalc } from "./catalog";
import { CATALOGO_BASE, categoriaEn, type Catalogo } from "./catalogo";
import { digitos, fmt, fmtDecimal1, fmtEntero } from "./montos";
import { num } from "./dinero";

export type Nivel = "alto" | "medio" | "ok";

export interface Consejo {
  nivel: Nivel;
  icon: string;
  titulo: string;
  texto: string;
}

/** The emergency fund: the first goal whose `fija` is true. */
export function fondoDe(metas: Meta[]): Meta | undefined {
  return metas.find((m) => m !== null && typeof m === "object" && m.fija === true);
}

/**
 * The fund's target in whole dollars: three months of a month's spending (the reference of
 * `gastoReferencia`: the last full months' average, else this month's), at least 100.
 */
export function fondoObjetivo(gastoMensual: number): number {
  // Math.round rounds an exact half upwards, which is what the target wants.
  const t = Math.round(num(gastoMensual) * 3);
  return Number.isFinite(t) ? Math.max(100, t) : 100;
}

const ESCUDO = "\u{1F6E1}\u{FE0F}";
const SALVAVIDAS = "\u{1F6DF}";
const ORDEN: Record<Nivel, number> = { alto: 0, medio: 1, ok: 2 };

export function asesorar(
  pctBs: number,
  sobresCalc: SobreCalc[],
  metas: Meta[],
  gastoMesUSD: number,
  ingresoMesUSD: number,
  /** The month's spending the fund is measured against; this month's when missing. */
  gastoFondo: number = gastoMesUSD,
  catalogo: Catalogo = CATALOGO_BASE,
): Consejo[] {
  const out: Consejo[] = [];
  const pct = num(pctBs);
  const gasto = num(gastoMesUSD);
  const ingreso = num(ingresoMesUSD);

  // 1. How much of the money sits in bolívares.
  if (pct > 35) {
    out.push({
      nivel: "alto",
      icon: ESCUDO,
      titulo: "Mucho bolívar en el bolsillo",
      texto: `El ${fmtEntero(pct)}% de tu dinero está en Bs. Si la tasa sube, ese monto pierde valor. Mantén en Bs solo lo de la semana (pasajes, pago móvil) y pasa el resto a $ o USDT.`,
    });
  } else if (pct > 0) {
    out.push({
      nivel: "ok",
      icon: ESCUDO,
      titulo: "Escudo cambiario sano",
      texto: `Solo el ${fmtEntero(pct)}% de tu dinero está en Bs. Bien: tienes lo justo para el día a día y el resto protegido en divisas.`,
    });
  }

  // 2. The emergency fund, measured against three months of spending.
  const fondo = fondoDe(metas);
  if (fondo) {
    const mensual = num(gastoFondo);
    const objetivo = fondoObjetivo(mensual);
    const saved = num(fondo.saved);
    const progreso = (saved / objetivo) * 100;
    if (progreso < 100) {
      const meses = saved / (mensual === 0 ? 1 : mensual);
      out.push({
        nivel: progreso < 30 ? "alto" : "medio",
        icon: SALVAVIDAS,
        titulo: "Tu colchón todavía está flaco",
        texto: `Tu fondo de emergencia cubre ${fmtDecimal1(num(meses))} meses de gastos. La meta sana son 3 meses (~$${digitos(objetivo)}). Aparta algo fijo cada quincena, aunque sean $10: la constancia gana.`,
      });
    } else {
      out.push({
        nivel: "ok",
        icon: SALVAVIDAS,
        titulo: "Fondo de emergencia completo",
        texto: "Tienes 3+ meses de gastos cubiertos. Cualquier ahorro extra ya puede ir a tus otras metas.",
      });
    }
  }

  // 3. Every envelope spent beyond its budget (a budget of 0 with any spending counts).
  for (const s of sobresCalc) {
    const spent = num(s.spent);
    const budget = num(s.budget);
    if (spent > budget) {
      const cat = categoriaEn(catalogo, "gasto", s.id);
      out.push({
        nivel: "alto",
        icon: cat.icon,
        titulo: "Te pasaste en " + cat.label.toLowerCase(),
        texto: `Llevas $${fmt(spent)} de un sobre de $${fmt(budget)}. Lo que gastes de más sale de otro sobre o de tu ahorro: frena aquí hasta la próxima quincena.`,
      });
    }
  }

  // 4. Treats as a share of the month's spending.
  const antojos = sobresCalc.find((s) => s.id === "antojos");
  if (antojos && gasto > 0) {
    const parte = num(antojos.spent) / gasto;
    if (parte > 0.2) {
      out.push({
        nivel: "medio",
        icon: "\u{1F41C}",
        titulo: "Gasto hormiga detectado",
        texto: `Los antojos son el ${fmtEntero(num(parte * 100))}% de tus gastos del mes. No es dejar de vivir: es ponerle tope. Prueba la regla "un delivery a la semana" y el resto a tu meta.`,
      });
    }
  }

  // 5. Savings rate, only in a month with income.
  if (ingreso > 0) {
    const tasaAhorro = num(((ingreso - gasto) / ingreso) * 100);
    if (tasaAhorro < 0) {
      out.push({
        nivel: "alto",
        icon: "\u{1F4C9}",
        titulo: "Este mes gastas más de lo que entra",
        texto:
          "Estás en rojo: revisa los sobres de antojos y otros para recortar ya, y evita agarrar deuda para cubrir el hueco.",
      });
    } else if (tasaAhorro < 10) {
      out.push({
        nivel: "medio",
        icon: "\u{2696}\u{FE0F}",
        titulo: "Vas justo, sin margen",
        texto: `Solo te queda el ${fmtEntero(tasaAhorro)}% de lo que ganas. Meta mínima: guardar el 10%. Págate a ti primero apenas cobres, antes de gastar.`,
      });
    } else {
      out.push({
        nivel: "ok",
        icon: "\u{1F331}",
        titulo: `Estás guardando el ${fmtEntero(tasaAhorro)}% de tus ingresos`,
        texto:
          "Vas por buen camino. Si puedes, automatiza: apenas cobres, pasa ese % a tu meta antes de tocar el resto.",
      });
    }
  }

  // Array.prototype.sort is stable, so items of one level keep the order the rules gave them.
  return out.sort((a, b) => ORDEN[a.nivel] - ORDEN[b.nivel]);
}

/**
 * Health score out of 100: shield (25 − 0.5·pctBs, not below 0), savings (1.6·rate, 0 to 25),
 * fund (0.3·progress, at most 30) and envelopes (20·share within budget); capped at 100,
 * an exact half rounding upwards. Inputs that are not numbers count as 0.
 */
export function saludScore(pctBs: number, tasaAhorro: number, fondoPct: number, sobresOk: number): number {
  const escudo = Math.max(0, 25 - 0.5 * sinNaN(pctBs));
  const ahorro = Math.min(25, 1.6 * Math.max(0, sinNaN(tasaAhorro)));
  const fondo = Math.min(30, 0.3 * sinNaN(fondoPct));
  const sobres = 20 * sinNaN(sobresOk);
  const total = Math.round(Math.min(100, escudo + ahorro + fondo + sobres));
  // Only absurd inputs (−Infinity, or +Infinity against −Infinity) get here without a finite sum.
  return Number.isFinite(total) ? total : 0;
}

function sinNaN(x: number): number {
  return typeof x === "number" && !Number.isNaN(x) ? x : 0;
}
