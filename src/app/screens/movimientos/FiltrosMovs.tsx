// The search field and the filters of the Movements screen, and what was found: how many movements,
// their income, spending and balance, and one button that clears everything.
import React, { useState } from "react";
import { todasLasCuentas, type Catalogo } from "../../core/catalogo";
import { useCatalogo } from "../../ui/catalogo";
import type { Avisos, Filtro, Tipo } from "../../core/busqueda";
import type { Totales } from "../../core/meses";
import { campo } from "../../ui/estilos";
import { Aviso, Etiquetado, ListaDesplegable } from "../../ui/formulario";
import { Boton } from "../../ui/primitives";
import { Balance, LineasTotales } from "./ListaMovs";

const TIPOS: [Tipo | "", string][] = [
  ["", "Todos los tipos"],
  ["gasto", "Gastos"],
  ["ingreso", "Ingresos"],
  ["transferencia", "Transferencias"],
  ["ajuste", "Ajustes de saldo"],
  ["meta", "Metas de ahorro"],
];
const MONEDAS: [string, string][] = [
  ["", "Dólares y bolívares"],
  ["USD", "Dólares ($)"],
  ["BS", "Bolívares (Bs)"],
];
// Every category and account, hidden ones too: their movements are still there to be found.
const categoriasOp = (c: Catalogo): [string, string][] => [
  ["", "Todas las categorías"],
  ...Object.values(c.gasto).map((x): [string, string] => [x.key, `${x.icon} ${x.label}`]),
  ...Object.values(c.ingreso)
    .filter((x) => x.key !== "otros")
    .map((x): [string, string] => [x.key, `${x.icon} ${x.label}`]),
];
const cuentasOp = (c: Catalogo): [string, string][] => [
  ["", "Todas las cuentas"],
  ...todasLasCuentas(c).map((x): [string, string] => [x.key, `${x.icon} ${x.name}`]),
];

/** A whole number with "." between thousands: 200.000. */
const entero = (n: number) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");

/** How many of the filters (not the search text) are set. */
export function filtrosPuestos(f: Filtro): number {
  return [f.tipo, f.cuenta, f.cat, f.moneda, f.desde.trim(), f.hasta.trim()].filter((v) => v !== "").length;
}

export interface FiltrosMovsProps {
  filtro: Filtro;
  cambiar: (p: Partial<Filtro>) => void;
  limpiar: () => void;
  /** What matches, while anything narrows the list; null otherwise. */
  encontrado: Totales | null;
  avisos: Avisos;
  buscador: React.RefObject<HTMLInputElement>;
}

const campoChico: React.CSSProperties = { ...campo, padding: "9px 10px", marginBottom: 8 };

export function FiltrosMovs({ filtro, cambiar, limpiar, encontrado, avisos, buscador }: FiltrosMovsProps) {
  const catalogo = useCatalogo();
  const [abierto, setAbierto] = useState(false);
  // A day half typed is no date yet: its message waits until the field is left.
  const [dejados, setDejados] = useState({ desde: false, hasta: false });
  const puestos = filtrosPuestos(filtro);

  const lista = (texto: string, clave: "tipo" | "cuenta" | "cat" | "moneda", opciones: [string, string][]) => (
    <Etiquetado texto={texto}>
      <ListaDesplegable
        etiqueta={texto}
        valor={filtro[clave]}
        elegir={(v) => cambiar({ [clave]: v } as Partial<Filtro>)}
        opciones={opciones}
        estilo={campoChico}
        chica
      />
    </Etiquetado>
  );
  const dia = (texto: string, clave: "desde" | "hasta") => (
    <Etiquetado texto={texto}>
      <input
        type="text"
        inputMode="numeric"
        autoComplete="off"
        placeholder="dd/mm/aaaa"
        value={filtro[clave]}
        aria-invalid={avisos[clave] && dejados[clave] ? true : undefined}
        onChange={(e) => {
          setDejados({ ...dejados, [clave]: false });
          cambiar({ [clave]: e.target.value });
        }}
        onBlur={() => setDejados({ ...dejados, [clave]: true })}
        style={campoChico}
      />
    </Etiquetado>
  );

  // Esc clears the search text first, then (pressed again on an empty search) the filters too.
  const onKeyDown = (e: React.KeyboardEvent) => {
    if (e.key !== "Escape") return;
    if (filtro.texto !== "") cambiar({ texto: "" });
    else if (encontrado) limpiar();
    else return;
    e.preventDefault();
  };

  return (
    <div role="search" aria-label="Buscar movimientos" onKeyDown={onKeyDown} style={{ marginBottom: 6 }}>
      <div style={{ display: "flex", gap: 8, alignItems: "stretch" }}>
        <input
          ref={buscador}
          type="search"
          aria-label="Buscar"
          aria-keyshortcuts="Control+F"
          autoComplete="off"
          placeholder="Buscar (café, Zelle, 36,5…)"
          value={filtro.texto}
          onChange={(e) => cambiar({ texto: e.target.value })}
          style={{ ...campo, flex: 1, minWidth: 0 }}
        />
        <Boton
          variante="suave"
          aria-expanded={abierto}
          aria-controls="kivo-filtros-movs"
          onClick={() => setAbierto(!abierto)}
          style={{ flexShrink: 0, fontSize: 13, padding: "0 12px", borderRadius: 12 }}
        >
          {puestos > 0 ? `Filtros (${puestos})` : "Filtros"}
        </Boton>
      </div>
      {abierto && (
        <div id="kivo-filtros-movs" style={{ marginTop: 10 }}>
          {/* Two lists a row where both fit whole ("Todas las categorías"), one on a phone. */}
          <div style={{ display: "grid", gridTemplateColumns: "repeat(auto-fit, minmax(260px, 1fr))", columnGap: 10 }}>
            {lista("Tipo", "tipo", TIPOS)}
            {lista("Cuenta", "cuenta", cuentasOp(catalogo))}
            {lista("Categoría", "cat", categoriasOp(catalogo))}
            {lista("Moneda", "moneda", MONEDAS)}
          </div>
          <div style={{ display: "grid", gridTemplateColumns: "1fr 1fr", columnGap: 10 }}>
            {dia("Desde (día/mes/año)", "desde")}
            {dia("Hasta (día/mes/año)", "hasta")}
          </div>
        </div>
      )}
      {avisos.desde && dejados.desde && <Aviso>Desde: {avisos.desde}</Aviso>}
      {avisos.hasta && dejados.hasta && <Aviso>Hasta: {avisos.hasta}</Aviso>}
      {avisos.rango && <Aviso>{avisos.rango}</Aviso>}
      {encontrado && (
        <div
          data-consulta={filtro.texto}
          style={{
            marginTop: 10,
            padding: "10px 12px",
            borderRadius: 12,
            background: "var(--surface2)",
            border: "1px solid var(--border)",
          }}
        >
          <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 8 }}>
            <span role="status" style={{ fontWeight: 700, fontSize: 14 }}>
              {encontrado.n === 1 ? "1 movimiento" : `${entero(encontrado.n)} movimientos`}
            </span>
            <Balance t={encontrado} size={15} />
          </div>
          <LineasTotales t={encontrado} />
          <Boton variante="enlace" onClick={limpiar} style={{ marginTop: 6, fontSize: 12 }}>
            Quitar búsqueda y filtros
          </Boton>
        </div>
      )}
    </div>
  );
}
