// One account on the dashboard with its balance: a tap opens its register, and "Ajustar saldo" records
// the difference with what is really in it (screens/cuenta/FormAjuste.tsx).
import React, { useState } from "react";
import { CATALOGO_BASE, cuentaDe } from "../../core/catalogo";
import { importe } from "../../core/montos";
import { cifra } from "../../ui/estilos";
import { useCatalogo } from "../../ui/catalogo";
import { BotonForm } from "../../ui/formulario";
import { Boton } from "../../ui/primitives";
import { FormAjuste } from "../cuenta/FormAjuste";

export { SALDO_ILEGIBLE } from "../cuenta/FormAjuste";

export function CuentaFila({
  k,
  saldo,
  ajustar,
  abrir,
}: {
  k: string;
  saldo: number;
  ajustar?: (k: string, real: number, ts?: number) => void;
  /** Opens the account's register. */
  abrir?: (k: string) => void;
}) {
  const cuenta = cuentaDe(useCatalogo(), k);
  const c = cuenta ?? CATALOGO_BASE.cuentas.efectivo;
  const [abierto, setAbierto] = useState(false);
  const moneda = c.cur === "USD" ? "$" : "Bs ";
  const fila = (
    <>
      <span aria-hidden="true" style={{ fontSize: 20 }}>
        {c.icon}
      </span>
      <span style={{ flex: 1, minWidth: 0, fontSize: 14, fontWeight: 500 }}>{c.name}</span>
      {/* An overdrawn account reads red, not in its own colour. */}
      <span style={cifra(15, saldo < 0 ? "var(--red)" : c.color, 700)}>{importe(saldo, moneda)}</span>
    </>
  );
  const junto: React.CSSProperties = { display: "flex", alignItems: "center", gap: 12, flex: 1, minWidth: 0 };

  return (
    <div style={{ borderBottom: "1px solid var(--border)" }}>
      <div style={{ display: "flex", alignItems: "center", gap: 12, padding: "10px 4px" }}>
        {abrir ? (
          <Boton
            title="Ver sus movimientos"
            onClick={() => abrir(k)}
            style={{ ...junto, padding: 0, color: "inherit", font: "inherit", textAlign: "left" }}
          >
            {fila}
          </Boton>
        ) : (
          <span style={junto}>{fila}</span>
        )}
        {ajustar && cuenta && !abierto && (
          <BotonForm variante="enlace" aria-label={`Ajustar saldo de ${c.name}`} onClick={() => setAbierto(true)}>
            Ajustar saldo
          </BotonForm>
        )}
      </div>
      {ajustar && cuenta && abierto && (
        <FormAjuste
          cuenta={cuenta}
          saldo={saldo}
          ajustar={(key, real, ts) => ajustar(key, real, ts)}
          cerrar={() => setAbierto(false)}
        />
      )}
    </div>
  );
}
