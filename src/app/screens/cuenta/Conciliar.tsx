// Reconciling an account with the bank: the person types the balance of the statement on a day, the
// app shows what it holds on that day and the difference, and records the difference as one dated
// adjustment when asked. The register below lists the movements after that day meanwhile.
import React, { useState } from "react";
import type { CuentaDef } from "../../core/catalogo";
import { textoFecha } from "../../core/fechas";
import { importe, leerNumero } from "../../core/montos";
import { diferenciaAl, momentoDelSaldo, saldoAl, type Registro } from "../../core/registro";
import { cifra, notaCard, tituloCard } from "../../ui/estilos";
import { Aviso, BotonForm, Etiquetado, campoDeForm } from "../../ui/formulario";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { Card } from "../../ui/primitives";
import { SALDO_ILEGIBLE } from "./FormAjuste";

/** A statement compared: the moment it closes at, the day as typed, and its balance. */
export interface Comparado {
  ts: number;
  dia: string;
  real: number;
}

export function Conciliar({
  cuenta,
  registro,
  comparado,
  comparar,
  conciliar,
  cerrar,
}: {
  cuenta: CuentaDef;
  registro: Registro;
  comparado: Comparado | null;
  comparar: (c: Comparado | null) => void;
  conciliar: (k: string, real: number, ts: number) => void;
  cerrar: () => void;
}) {
  const [fecha, setFecha] = useState(() => textoFecha(new Date()));
  const [texto, setTexto] = useState("");
  const [aviso, setAviso] = useState<string | null>(null);
  useCerrarConEsc(cerrar);
  const moneda = cuenta.cur === "USD" ? "$" : "Bs ";

  const ver = () => {
    const mo = momentoDelSaldo(fecha, "cierre");
    if ("error" in mo) return setAviso(mo.error);
    const n = leerNumero(texto);
    if (n === null) return setAviso(SALDO_ILEGIBLE);
    comparar({ ts: mo.ts, dia: textoFecha(new Date(mo.ts)), real: n });
  };
  const cambiar = (f: (v: string) => void) => (e: React.ChangeEvent<HTMLInputElement>) => {
    setAviso(null);
    comparar(null);
    f(e.target.value);
  };

  // Worked out from the register as it stands: once the difference is recorded it reads nothing.
  const diferencia = comparado ? diferenciaAl(registro, comparado.ts, comparado.real) : 0;
  const enApp = comparado ? saldoAl(registro, comparado.ts) : 0;

  return (
    <Card style={{ marginBottom: 12 }}>
      <h2 style={tituloCard}>Conciliar con el banco</h2>
      <p style={notaCard}>Escribe el saldo de tu estado de cuenta y el día al que corresponde.</p>
      <Etiquetado texto="Día del estado de cuenta">
        <input
          type="text"
          inputMode="numeric"
          autoComplete="off"
          placeholder="dd/mm/aaaa"
          value={fecha}
          onChange={cambiar(setFecha)}
          style={campoDeForm}
        />
      </Etiquetado>
      <Etiquetado texto={`Saldo del banco (${moneda.trim()})`}>
        <input
          type="text"
          inputMode="decimal"
          autoComplete="off"
          autoFocus
          placeholder="Por ejemplo 120,50"
          value={texto}
          onChange={cambiar(setTexto)}
          style={campoDeForm}
        />
      </Etiquetado>
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={ver} style={{ flex: 1, padding: 10, fontSize: 14 }}>
          Comparar
        </BotonForm>
        <BotonForm variante="suave" onClick={cerrar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
          Cerrar
        </BotonForm>
      </div>
      {comparado && (
        <div
          role="status"
          aria-label="Comparación con el banco"
          style={{ marginTop: 14, display: "grid", gap: 6, fontSize: 13 }}
        >
          <div style={{ display: "flex", justifyContent: "space-between", gap: 8 }}>
            <span>En la app al {comparado.dia}</span>
            <span style={cifra(14, "var(--text2)", 700)}>{importe(enApp, moneda)}</span>
          </div>
          <div style={{ display: "flex", justifyContent: "space-between", gap: 8 }}>
            <span>En el banco</span>
            <span style={cifra(14, "var(--text2)", 700)}>{importe(comparado.real, moneda)}</span>
          </div>
          {diferencia === 0 ? (
            <div style={{ fontWeight: 700, color: "var(--green)" }}>Cuadra con el banco ✓</div>
          ) : (
            <>
              <div style={{ display: "flex", justifyContent: "space-between", gap: 8, fontWeight: 700 }}>
                <span>Diferencia</span>
                <span style={cifra(15, diferencia < 0 ? "var(--red)" : "var(--green)")}>
                  {(diferencia < 0 ? "\u2212" : "\uFF0B") + importe(Math.abs(diferencia), moneda)}
                </span>
              </div>
              <BotonForm
                variante="menta"
                onClick={() => conciliar(cuenta.key, comparado.real, comparado.ts)}
                style={{ marginTop: 6, padding: 12, fontSize: 14 }}
              >
                Anotar la diferencia como ajuste
              </BotonForm>
            </>
          )}
        </div>
      )}
    </Card>
  );
}
