// One account on the dashboard with its balance, and "Ajustar saldo": the person types what is
// really in the account and the difference is recorded as an adjustment.
import React, { useState } from "react";
import { CATALOGO_BASE, cuentaDe } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import { mismoMonto } from "../../core/dinero";
import { leerNumero, importe } from "../../core/montos";
import { cifra } from "../../ui/estilos";
import { Aviso, BotonForm, campoDeForm } from "../../ui/formulario";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";

export const SALDO_ILEGIBLE = "Escribe el saldo con números, por ejemplo 120,50.";

export function CuentaFila({
  k,
  saldo,
  ajustar,
}: {
  k: string;
  saldo: number;
  ajustar?: (k: string, real: number) => void;
}) {
  const c = cuentaDe(useCatalogo(), k) ?? CATALOGO_BASE.cuentas.efectivo;
  const [texto, setTexto] = useState<string | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  const moneda = c.cur === "USD" ? "$" : "Bs ";
  const cancelar = () => {
    setTexto(null);
    setAviso(null);
  };
  useCerrarConEsc(cancelar, texto !== null);

  const guardar = () => {
    // A balance may be below zero (an overdrawn account), so a minus is taken.
    const n = leerNumero(texto ?? "");
    if (n === null) return setAviso(SALDO_ILEGIBLE);
    // Compared in céntimos: the balance as shown records nothing.
    if (!mismoMonto(n, saldo)) ajustar?.(k, n);
    setTexto(null);
    setAviso(null);
  };

  return (
    <div style={{ borderBottom: "1px solid var(--border)" }}>
      <div style={{ display: "flex", alignItems: "center", gap: 12, padding: "10px 4px" }}>
        <span aria-hidden="true" style={{ fontSize: 20 }}>
          {c.icon}
        </span>
        <span style={{ flex: 1, minWidth: 0, fontSize: 14, fontWeight: 500 }}>{c.name}</span>
        {/* An overdrawn account reads red, not in its own colour. */}
        <span style={cifra(15, saldo < 0 ? "var(--red)" : c.color, 700)}>{importe(saldo, moneda)}</span>
        {ajustar && texto === null && (
          <BotonForm variante="enlace" aria-label={`Ajustar saldo de ${c.name}`} onClick={() => setTexto("")}>
            Ajustar saldo
          </BotonForm>
        )}
      </div>
      {texto !== null && (
        <div style={{ padding: "0 4px 10px" }}>
          <input
            type="text"
            inputMode="decimal"
            autoComplete="off"
            autoFocus
            aria-label={`Saldo real de ${c.name}`}
            placeholder={`Lo que hay de verdad en ${c.name} (${c.cur === "USD" ? "$" : "Bs"})`}
            value={texto}
            onChange={(e) => {
              setAviso(null);
              setTexto(e.target.value);
            }}
            style={campoDeForm}
          />
          {aviso && <Aviso>{aviso}</Aviso>}
          <div style={{ display: "flex", gap: 8 }}>
            <BotonForm onClick={guardar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
              Ajustar
            </BotonForm>
            <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
              Cancelar
            </BotonForm>
          </div>
        </div>
      )}
    </div>
  );
}
