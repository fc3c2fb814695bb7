// "Ajustar saldo": the person types what is really in an account, today or on an earlier day (the
// balance the account opened with on the day recording starts), and the difference is recorded as an
// adjustment at that moment.
import React, { useState } from "react";
import type { CuentaDef } from "../../core/catalogo";
import { mismoMonto } from "../../core/dinero";
import { textoFecha } from "../../core/fechas";
import { leerNumero } from "../../core/montos";
import { momentoDelSaldo } from "../../core/registro";
import { Aviso, BotonForm, Etiquetado, campoDeForm } from "../../ui/formulario";
import { useCerrarConEsc } from "../../ui/cerrarConEsc";
import { notaCard } from "../../ui/estilos";

export const SALDO_ILEGIBLE = "Escribe el saldo con números, por ejemplo 120,50.";

export function FormAjuste({
  cuenta,
  saldo,
  ajustar,
  cerrar,
}: {
  cuenta: CuentaDef;
  /** Today's balance: typing it again today records nothing. */
  saldo: number;
  ajustar: (k: string, real: number, ts?: number) => void;
  cerrar: () => void;
}) {
  const [texto, setTexto] = useState("");
  const [fecha, setFecha] = useState(() => textoFecha(new Date()));
  const [aviso, setAviso] = useState<string | null>(null);
  useCerrarConEsc(cerrar);
  const simbolo = cuenta.cur === "USD" ? "$" : "Bs";

  const guardar = () => {
    // A balance may be below zero (an overdrawn account), so a minus is taken.
    const n = leerNumero(texto);
    if (n === null) return setAviso(SALDO_ILEGIBLE);
    const mo = momentoDelSaldo(fecha, "inicio");
    if ("error" in mo) return setAviso(mo.error);
    if (mo.hoy) {
      // Compared in céntimos: the balance as shown records nothing.
      if (!mismoMonto(n, saldo)) ajustar(cuenta.key, n);
    } else {
      ajustar(cuenta.key, n, mo.ts);
    }
    cerrar();
  };

  return (
    <div style={{ padding: "0 4px 10px" }}>
      <input
        type="text"
        inputMode="decimal"
        autoComplete="off"
        autoFocus
        aria-label={`Saldo real de ${cuenta.name}`}
        placeholder={`Lo que hay de verdad en ${cuenta.name} (${simbolo})`}
        value={texto}
        onChange={(e) => {
          setAviso(null);
          setTexto(e.target.value);
        }}
        style={campoDeForm}
      />
      <Etiquetado texto="Fecha del saldo">
        <input
          type="text"
          inputMode="numeric"
          autoComplete="off"
          placeholder="dd/mm/aaaa"
          value={fecha}
          onChange={(e) => {
            setAviso(null);
            setFecha(e.target.value);
          }}
          style={campoDeForm}
        />
      </Etiquetado>
      <p style={{ ...notaCard, marginTop: -4 }}>
        Para el saldo inicial, pon el día en que empiezas a anotar y lo que había al empezar ese día.
      </p>
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={guardar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
          Ajustar
        </BotonForm>
        <BotonForm variante="suave" onClick={cerrar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
          Cancelar
        </BotonForm>
      </div>
    </div>
  );
}
