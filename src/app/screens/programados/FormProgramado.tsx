// The schedule form: what comes back (an expense, an income or a transfer), its amount, how it
// repeats and until when. Correcting a schedule asks from which day the change holds, so the days
// before keep what they were.
import React, { useState } from "react";
import { categoriasVisibles, cuentaDe, cuentasVisibles } from "../../core/catalogo";
import { textoFecha } from "../../core/fechas";
import { proxima, type Programado, type Repite } from "../../core/programados";
import { claveDia } from "../../core/tasas";
import { useCatalogo } from "../../ui/catalogo";
import {
  Aviso,
  BotonForm,
  CampoEtiquetado,
  campoDeForm,
  Etiquetado,
  ListaDesplegable,
  Opciones,
} from "../../ui/formulario";
import { Boton, Card } from "../../ui/primitives";
import { ENTRADA_MS } from "../../ui/estilos";
import { claveDe, formDeProg, formProgInicial, leerFormProg, type FormProg } from "./campos";

const REPITE: [Repite, string][] = [
  ["mensual", "Cada mes"],
  ["quincenal", "Quincenal"],
  ["semanal", "Cada semana"],
  ["cada14", "Cada 14 días"],
  ["dias", "Cada tantos días"],
  ["anual", "Cada año"],
];

export interface FormProgramadoProps {
  /** The schedule being corrected, or null for a new one. */
  original: Programado | null;
  /** A new schedule (or one corrected from its start). */
  guardar: (p: Omit<Programado, "id">) => void;
  /** A correction that holds from `desde` on. */
  guardarDesde?: (desde: string, p: Partial<Programado>) => void;
  cancelar: () => void;
  /** A new one's fields to start from (Repetir… on a movement). */
  semilla?: Programado | null;
}

export function FormProgramado({ original, guardar, guardarDesde, cancelar, semilla }: FormProgramadoProps) {
  const cat = useCatalogo();
  const hoy = claveDia(new Date());
  const [f, setF] = useState<FormProg>(() => {
    const desde = original ?? semilla;
    return desde ? formDeProg(desde) : formProgInicial();
  });
  // From which day a correction holds: the next time it falls due, today's or later.
  const [desde, setDesde] = useState(() => {
    const k = original ? proxima(original, hoy > original.inicio ? hoy : original.inicio) : null;
    const [y, m, d] = (k ?? hoy).split("-").map(Number);
    return textoFecha(new Date(y, m - 1, d));
  });
  const [aviso, setAviso] = useState<string | null>(null);
  const poner = (p: Partial<FormProg>) => {
    setAviso(null);
    setF((x) => ({ ...x, ...p }));
  };
  const transferencia = f.tipo === "transferencia";
  const cuenta = cuentaDe(cat, f.cuenta);
  const destino = cuentaDe(cat, f.destino);
  const enBs = !transferencia && cuenta?.cur === "BS";
  const entreMonedas = transferencia && cuenta && destino && cuenta.cur !== destino.cur;
  const signo = (c: string | undefined) => (c === "BS" ? "Bs" : "$");
  const opcionesCuenta = cuentasVisibles(cat).map((c) => [c.key, `${c.icon} ${c.name} (${signo(c.cur)})`] as const);

  const alGuardar = () => {
    const r = leerFormProg(f, cat);
    if ("error" in r) return setAviso(r.error);
    if (!original || !guardarDesde) return guardar(r.ok);
    const k = claveDe(desde);
    if (k === null) return setAviso("Escribe desde qué día vale el cambio, como día/mes/año.");
    // The start itself can change only for the whole schedule, from its first day.
    if (k <= original.inicio) return guardar(r.ok);
    const { inicio: _inicio, ...cambios } = r.ok;
    guardarDesde(k, cambios);
  };

  return (
    <Card style={{ marginBottom: 16, animation: `fadeUp ${ENTRADA_MS}ms ease both` }}>
      <h2 style={{ fontWeight: 700, fontSize: 14, margin: "0 0 10px" }}>
        {original ? "✏️ Corrigiendo un programado" : "🗓️ Nuevo programado"}
      </h2>
      <Opciones
        valor={f.tipo}
        opciones={[
          ["gasto", "\u2212 Gasto"],
          ["ingreso", "\uFF0B Ingreso"],
          ["transferencia", "\u21C4 Transferencia"],
        ]}
        colores={{ gasto: "var(--red)", ingreso: "var(--green)", transferencia: "var(--blue)" }}
        elegir={(tipo) =>
          poner(tipo === "transferencia" ? { tipo } : { tipo, cat: tipo === "gasto" ? "servicios" : "sueldo" })
        }
      />
      {!transferencia && (
        <div style={{ display: "flex", flexWrap: "wrap", gap: 6, marginBottom: 12 }}>
          {categoriasVisibles(cat, f.tipo).map((c) => (
            <Boton
              key={c.key}
              variante="chip"
              elegido={f.cat === c.key}
              color={c.color}
              onClick={() => poner({ cat: c.key })}
            >
              {c.icon} {c.label}
            </Boton>
          ))}
        </div>
      )}
      <CampoEtiquetado
        texto="Descripción"
        valor={f.desc}
        cambiar={(desc) => poner({ desc })}
        placeholder="Ej: condominio, quincena, cuota"
      />
      <Etiquetado texto={transferencia ? "Sale de" : "Cuenta"}>
        <ListaDesplegable
          etiqueta={transferencia ? "Sale de" : "Cuenta"}
          valor={f.cuenta}
          elegir={(v) => poner({ cuenta: v })}
          opciones={opcionesCuenta}
          estilo={campoDeForm}
        />
      </Etiquetado>
      {transferencia && (
        <Etiquetado texto="Entra a">
          <ListaDesplegable
            etiqueta="Entra a"
            valor={f.destino}
            elegir={(v) => poner({ destino: v })}
            opciones={opcionesCuenta}
            estilo={campoDeForm}
          />
        </Etiquetado>
      )}
      <Opciones
        valor={f.montoTipo}
        opciones={[
          ["fijo", "Fijo"],
          ["aproximado", "Aproximado"],
          ["preguntar", "Preguntar cada vez"],
        ]}
        elegir={(montoTipo) => poner({ montoTipo })}
      />
      {enBs && f.montoTipo !== "preguntar" && (
        <label style={{ display: "flex", alignItems: "center", gap: 8, fontSize: 13, marginBottom: 10 }}>
          <input type="checkbox" checked={f.enDolares} onChange={(e) => poner({ enDolares: e.target.checked })} />
          Precio en $ (se paga en Bs a la tasa del día)
        </label>
      )}
      {f.montoTipo !== "preguntar" && (
        <CampoEtiquetado
          texto={
            enBs && f.enDolares
              ? "Precio en $"
              : `${f.montoTipo === "aproximado" ? "Monto aproximado" : entreMonedas ? "Sale" : "Monto"} en ${signo(cuenta?.cur)}`
          }
          valor={f.monto}
          cambiar={(monto) => poner({ monto })}
          placeholder="0,00"
          teclado="decimal"
        />
      )}
      {entreMonedas && f.montoTipo !== "preguntar" && (
        <CampoEtiquetado
          texto={`Entra en ${signo(destino?.cur)}`}
          valor={f.montoDestino}
          cambiar={(montoDestino) => poner({ montoDestino })}
          placeholder="0,00"
          teclado="decimal"
        />
      )}
      <Etiquetado texto="Se repite">
        <ListaDesplegable
          etiqueta="Se repite"
          valor={f.repite}
          elegir={(v) => poner({ repite: v as Repite })}
          opciones={REPITE}
          estilo={campoDeForm}
        />
      </Etiquetado>
      {f.repite === "dias" && (
        <CampoEtiquetado
          texto="Cada cuántos días"
          valor={f.cada}
          cambiar={(cada) => poner({ cada })}
          placeholder="30"
          teclado="numeric"
        />
      )}
      {f.repite === "quincenal" && (
        <Opciones
          valor={f.quincena}
          opciones={[
            ["15yUltimo", "El 15 y el último"],
            ["1y15", "El 1 y el 15"],
          ]}
          elegir={(quincena) => poner({ quincena })}
        />
      )}
      {f.repite === "mensual" && (
        <CampoEtiquetado
          texto="Día del mes (el último si el mes es más corto)"
          valor={f.dia}
          cambiar={(dia) => poner({ dia })}
          placeholder="5"
          teclado="numeric"
        />
      )}
      {!original && (
        <CampoEtiquetado
          texto="Primera vez (día/mes/año)"
          valor={f.inicio}
          cambiar={(inicio) => poner({ inicio })}
          placeholder="dd/mm/aaaa"
          teclado="numeric"
        />
      )}
      <Etiquetado texto="Termina">
        <ListaDesplegable
          etiqueta="Termina"
          valor={f.termina}
          elegir={(v) => poner({ termina: v as FormProg["termina"] })}
          opciones={[
            ["nunca", "Nunca"],
            ["fecha", "Un día"],
            ["veces", "Tras unas veces (cuotas)"],
          ]}
          estilo={campoDeForm}
        />
      </Etiquetado>
      {f.termina === "fecha" && (
        <CampoEtiquetado
          texto="Último día (día/mes/año)"
          valor={f.fin}
          cambiar={(fin) => poner({ fin })}
          placeholder="dd/mm/aaaa"
          teclado="numeric"
        />
      )}
      {f.termina === "veces" && (
        <CampoEtiquetado
          texto="Cuántas veces en total"
          valor={f.veces}
          cambiar={(veces) => poner({ veces })}
          placeholder="4"
          teclado="numeric"
        />
      )}
      {original && guardarDesde && (
        <CampoEtiquetado
          texto="El cambio vale desde (día/mes/año)"
          valor={desde}
          cambiar={(v) => {
            setAviso(null);
            setDesde(v);
          }}
          placeholder="dd/mm/aaaa"
          teclado="numeric"
        />
      )}
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={alGuardar} style={{ flex: 2 }}>
          {original ? "Guardar cambios" : "Guardar"}
        </BotonForm>
        <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1 }}>
          Cancelar
        </BotonForm>
      </div>
    </Card>
  );
}
