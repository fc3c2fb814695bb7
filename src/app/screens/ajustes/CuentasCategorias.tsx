// "Cuentas y categorías" in Ajustes: the household's accounts and categories, each renamed, given an
// emoji (and a category a colour), hidden or shown; new ones added; an added empty account deleted;
// a category merged into another. Every change goes through an action that says why it cannot be
// done, shown here; done, it is one "Deshacer".
import React, { useState } from "react";
import { tablaDe, todasLasCuentas, type CategoriaDef, type CuentaDef, type TipoCuenta } from "../../core/catalogo";
import type {
  CambiosCategoria,
  CambiosCuenta,
  CamposCategoria,
  CamposCuenta,
  TipoCategoria,
} from "../../core/catalogoPropio";
import type { Moneda } from "../../core/catalog";
import { useCatalogo } from "../../ui/catalogo";
import { notaCard, tituloCard } from "../../ui/estilos";
import { Aviso, BotonForm, Etiquetado, ListaDesplegable, Opciones, campoDeForm } from "../../ui/formulario";
import { Boton, Card } from "../../ui/primitives";

/** The reason a change was refused, or null once it is made. */
type Hecho = string | null;

export interface AccionesCatalogo {
  addCuenta: (c: CamposCuenta) => Hecho;
  editCuenta: (key: string, c: CambiosCuenta) => Hecho;
  delCuenta: (key: string) => Hecho;
  addCategoria: (c: CamposCategoria) => Hecho;
  editCategoria: (tipo: TipoCategoria, key: string, c: CambiosCategoria) => Hecho;
  unirCategorias: (tipo: TipoCategoria, de: string, a: string) => Hecho;
}

export const TIPOS_CUENTA: [TipoCuenta, string][] = [
  ["efectivo", "Efectivo"],
  ["banco", "Banco"],
  ["pagoMovil", "Pago móvil"],
  ["cripto", "Cripto"],
  ["otra", "Otra"],
];
const EMOJI_TIPO: Record<TipoCuenta, string> = {
  efectivo: "\u{1F4B5}",
  banco: "\u{1F3E6}",
  pagoMovil: "\u{1F4F1}",
  cripto: "\u{1FA99}",
  otra: "\u{1F4B3}",
};

/** The colours a category may take, with the name a screen reader says. */
export const COLORES: [string, string][] = [
  ["#F5A623", "naranja"],
  ["#E17055", "coral"],
  ["#FF6B9D", "rosado"],
  ["#6C5CE7", "morado"],
  ["#0984E3", "azul"],
  ["#2ED8A3", "verde"],
  ["#F5C64F", "amarillo"],
  ["#7A8699", "gris"],
];

const fila: React.CSSProperties = {
  display: "flex",
  alignItems: "center",
  flexWrap: "wrap",
  gap: 8,
  padding: "8px 0",
  borderTop: "1px solid var(--border)",
};
const nombreFila: React.CSSProperties = { flex: "1 1 140px", minWidth: 0, fontSize: 14, fontWeight: 600 };
const detalle: React.CSSProperties = { fontSize: 12, color: "var(--text3)", fontWeight: 500 };
const subtitulo: React.CSSProperties = { ...tituloCard, fontSize: 13, margin: "14px 0 6px" };
const chico: React.CSSProperties = { padding: "6px 10px", fontSize: 12.5 };
// The row's buttons wrap together, under the name on a narrow screen, never one by one.
const botones: React.CSSProperties = { display: "flex", gap: 6, marginLeft: "auto" };

function Campo({
  texto,
  valor,
  cambiar,
  placeholder,
}: {
  texto: string;
  valor: string;
  cambiar: (v: string) => void;
  placeholder?: string;
}) {
  return (
    <Etiquetado texto={texto}>
      <input
        type="text"
        autoComplete="off"
        value={valor}
        placeholder={placeholder}
        onChange={(e) => cambiar(e.target.value)}
        style={campoDeForm}
      />
    </Etiquetado>
  );
}

function Colores({ valor, elegir }: { valor: string; elegir: (c: string) => void }) {
  return (
    <div role="group" aria-label="Color" style={{ display: "flex", flexWrap: "wrap", gap: 8, marginBottom: 12 }}>
      {COLORES.map(([c, nombre]) => (
        <Boton
          key={c}
          aria-label={`Color ${nombre}`}
          aria-pressed={valor.toUpperCase() === c}
          onClick={() => elegir(c)}
          style={{
            width: 30,
            height: 30,
            borderRadius: 15,
            background: c,
            border: valor.toUpperCase() === c ? "3px solid var(--text)" : "1px solid var(--border)",
          }}
        />
      ))}
    </div>
  );
}

/** Save and cancel under a small form, with the reason of a refusal above them. */
function Pie({ aviso, guardar, cancelar }: { aviso: string | null; guardar: () => void; cancelar: () => void }) {
  return (
    <>
      {aviso && <Aviso>{aviso}</Aviso>}
      <div style={{ display: "flex", gap: 8 }}>
        <BotonForm onClick={guardar} style={{ flex: 2, padding: 10, fontSize: 14 }}>
          Guardar
        </BotonForm>
        <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
          Cancelar
        </BotonForm>
      </div>
    </>
  );
}

function FilaCuenta({ c, acciones }: { c: CuentaDef; acciones: AccionesCatalogo }) {
  const [edicion, setEdicion] = useState<{ name: string; icon: string } | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  const hacer = (r: Hecho) => {
    setAviso(r);
    if (r === null) setEdicion(null);
  };
  return (
    <li style={{ listStyle: "none" }}>
      <div style={fila}>
        <span aria-hidden="true" style={{ fontSize: 20 }}>
          {c.icon}
        </span>
        <span style={nombreFila}>
          {c.name}{" "}
          <span style={detalle}>
            ({c.cur === "USD" ? "$" : "Bs"}){c.oculta ? " · oculta" : ""}
          </span>
        </span>
        <span style={botones}>
          <Boton
            variante="suave"
            aria-label={`Editar ${c.name}`}
            onClick={() => setEdicion({ name: c.name, icon: c.icon })}
            style={chico}
          >
            Editar
          </Boton>
          <Boton
            variante="suave"
            aria-label={`${c.oculta ? "Mostrar" : "Ocultar"} ${c.name}`}
            onClick={() => hacer(acciones.editCuenta(c.key, { oculta: !c.oculta }))}
            style={chico}
          >
            {c.oculta ? "Mostrar" : "Ocultar"}
          </Boton>
          {c.propia && (
            <Boton
              variante="contorno"
              color="var(--red)"
              aria-label={`Eliminar ${c.name}`}
              onClick={() => hacer(acciones.delCuenta(c.key))}
              style={chico}
            >
              Eliminar
            </Boton>
          )}
        </span>
      </div>
      {edicion ? (
        <div style={{ padding: "4px 0 10px" }}>
          <Campo texto="Nombre" valor={edicion.name} cambiar={(name) => setEdicion({ ...edicion, name })} />
          <Campo texto="Emoji" valor={edicion.icon} cambiar={(icon) => setEdicion({ ...edicion, icon })} />
          <Pie
            aviso={aviso}
            guardar={() => hacer(acciones.editCuenta(c.key, edicion))}
            cancelar={() => {
              setEdicion(null);
              setAviso(null);
            }}
          />
        </div>
      ) : (
        aviso && <Aviso>{aviso}</Aviso>
      )}
    </li>
  );
}

function NuevaCuenta({ acciones }: { acciones: AccionesCatalogo }) {
  const vacia = { name: "", icon: EMOJI_TIPO.banco, cur: "BS" as Moneda, tipo: "banco" as TipoCuenta };
  const [c, setC] = useState<CamposCuenta | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  if (c === null)
    return (
      <BotonForm variante="menta" onClick={() => setC(vacia)} style={{ marginTop: 10 }}>
        ＋ Nueva cuenta
      </BotonForm>
    );
  const cerrar = () => {
    setC(null);
    setAviso(null);
  };
  return (
    <section aria-label="Nueva cuenta" style={{ marginTop: 12 }}>
      <Campo
        texto="Nombre de la cuenta"
        valor={c.name}
        cambiar={(name) => setC({ ...c, name })}
        placeholder="ej: Banesco, Zinli"
      />
      <Campo texto="Emoji" valor={c.icon} cambiar={(icon) => setC({ ...c, icon })} />
      <Opciones<Moneda>
        valor={c.cur}
        opciones={[
          ["USD", "Dólares ($)"],
          ["BS", "Bolívares (Bs)"],
        ]}
        elegir={(cur) => setC({ ...c, cur })}
      />
      <Etiquetado texto="Tipo de cuenta">
        <ListaDesplegable
          etiqueta="Tipo de cuenta"
          valor={c.tipo}
          elegir={(v) => {
            const tipo = v as TipoCuenta;
            // The kind's emoji follows the kind until the person types one of their own.
            const icon = c.icon === EMOJI_TIPO[c.tipo] ? EMOJI_TIPO[tipo] : c.icon;
            setC({ ...c, tipo, icon });
          }}
          opciones={TIPOS_CUENTA}
          estilo={campoDeForm}
        />
      </Etiquetado>
      <Pie
        aviso={aviso}
        guardar={() => {
          const r = acciones.addCuenta(c);
          setAviso(r);
          if (r === null) setC(null);
        }}
        cancelar={cerrar}
      />
    </section>
  );
}

function FilaCategoria({
  c,
  tipo,
  otras,
  acciones,
}: {
  c: CategoriaDef;
  tipo: TipoCategoria;
  otras: CategoriaDef[];
  acciones: AccionesCatalogo;
}) {
  const [edicion, setEdicion] = useState<{ label: string; icon: string; color: string } | null>(null);
  const [unir, setUnir] = useState<string | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  const hacer = (r: Hecho) => {
    setAviso(r);
    if (r === null) {
      setEdicion(null);
      setUnir(null);
    }
  };
  const cancelar = () => {
    setEdicion(null);
    setUnir(null);
    setAviso(null);
  };
  return (
    <li style={{ listStyle: "none" }}>
      <div style={fila}>
        <span
          aria-hidden="true"
          style={{ width: 10, height: 10, borderRadius: 5, background: c.color, flex: "none" }}
        />
        <span aria-hidden="true" style={{ fontSize: 18 }}>
          {c.icon}
        </span>
        <span style={nombreFila}>
          {c.label}
          {c.oculta && <span style={detalle}> · oculta</span>}
        </span>
        <span style={botones}>
          <Boton
            variante="suave"
            aria-label={`Editar ${c.label}`}
            onClick={() => {
              setUnir(null);
              setEdicion({ label: c.label, icon: c.icon, color: c.color });
            }}
            style={chico}
          >
            Editar
          </Boton>
          <Boton
            variante="suave"
            aria-label={`${c.oculta ? "Mostrar" : "Ocultar"} ${c.label}`}
            onClick={() => hacer(acciones.editCategoria(tipo, c.key, { oculta: !c.oculta }))}
            style={chico}
          >
            {c.oculta ? "Mostrar" : "Ocultar"}
          </Boton>
          {otras.length > 0 && (
            <Boton
              variante="suave"
              aria-label={`Unir ${c.label} con otra categoría`}
              onClick={() => {
                setEdicion(null);
                setUnir(otras[0].key);
              }}
              style={chico}
            >
              Unir…
            </Boton>
          )}
        </span>
      </div>
      {edicion && (
        <div style={{ padding: "4px 0 10px" }}>
          <Campo texto="Nombre" valor={edicion.label} cambiar={(label) => setEdicion({ ...edicion, label })} />
          <Campo texto="Emoji" valor={edicion.icon} cambiar={(icon) => setEdicion({ ...edicion, icon })} />
          <Colores valor={edicion.color} elegir={(color) => setEdicion({ ...edicion, color })} />
          <Pie aviso={aviso} guardar={() => hacer(acciones.editCategoria(tipo, c.key, edicion))} cancelar={cancelar} />
        </div>
      )}
      {unir !== null && (
        <div style={{ padding: "4px 0 10px" }}>
          <p style={notaCard}>
            Sus movimientos pasan a la categoría que elijas, y su presupuesto se suma al de esa categoría.
          </p>
          <Etiquetado texto={`Unir ${c.label} con`}>
            <ListaDesplegable
              etiqueta={`Unir ${c.label} con`}
              valor={unir}
              elegir={setUnir}
              opciones={otras.map((o) => [o.key, `${o.icon} ${o.label}`] as const)}
              estilo={campoDeForm}
            />
          </Etiquetado>
          {aviso && <Aviso>{aviso}</Aviso>}
          <div style={{ display: "flex", gap: 8 }}>
            <BotonForm
              onClick={() => hacer(acciones.unirCategorias(tipo, c.key, unir))}
              style={{ flex: 2, padding: 10, fontSize: 14 }}
            >
              Unir
            </BotonForm>
            <BotonForm variante="suave" onClick={cancelar} style={{ flex: 1, padding: 10, fontSize: 14 }}>
              Cancelar
            </BotonForm>
          </div>
        </div>
      )}
      {!edicion && unir === null && aviso && <Aviso>{aviso}</Aviso>}
    </li>
  );
}

function NuevaCategoria({ tipo, acciones }: { tipo: TipoCategoria; acciones: AccionesCatalogo }) {
  const [c, setC] = useState<Omit<CamposCategoria, "tipo"> | null>(null);
  const [aviso, setAviso] = useState<string | null>(null);
  if (c === null)
    return (
      <BotonForm
        variante="menta"
        onClick={() => setC({ label: "", icon: "\u{1F3F7}\u{FE0F}", color: COLORES[4][0] })}
        style={{ marginTop: 10 }}
      >
        ＋ Nueva categoría
      </BotonForm>
    );
  return (
    <section aria-label="Nueva categoría" style={{ marginTop: 12 }}>
      <Campo
        texto="Nombre de la categoría"
        valor={c.label}
        cambiar={(label) => setC({ ...c, label })}
        placeholder="ej: Colegio, Mascotas"
      />
      <Campo texto="Emoji" valor={c.icon} cambiar={(icon) => setC({ ...c, icon })} />
      <Colores valor={c.color} elegir={(color) => setC({ ...c, color })} />
      <Pie
        aviso={aviso}
        guardar={() => {
          const r = acciones.addCategoria({ ...c, tipo });
          setAviso(r);
          if (r === null) setC(null);
        }}
        cancelar={() => {
          setC(null);
          setAviso(null);
        }}
      />
    </section>
  );
}

export function CuentasCategorias({ acciones }: { acciones: AccionesCatalogo }) {
  const catalogo = useCatalogo();
  const [tipo, setTipo] = useState<TipoCategoria>("gasto");
  const categorias = Object.values(tablaDe(catalogo, tipo));
  return (
    <Card style={{ marginBottom: 10 }}>
      <h2 style={tituloCard}>🗂️ Cuentas y categorías</h2>
      <p style={notaCard}>
        Ponle tu nombre y tu emoji a cada cuenta y categoría, agrega las tuyas y oculta las que no usas. Lo oculto sigue
        contando en tus saldos y en sus movimientos.
      </p>
      <section aria-labelledby="kivo-cuentas-propias">
        <h3 id="kivo-cuentas-propias" style={subtitulo}>
          Cuentas
        </h3>
        <ul style={{ margin: 0, padding: 0 }}>
          {todasLasCuentas(catalogo).map((c) => (
            <FilaCuenta key={c.key} c={c} acciones={acciones} />
          ))}
        </ul>
        <NuevaCuenta acciones={acciones} />
      </section>
      <section aria-labelledby="kivo-categorias-propias">
        <h3 id="kivo-categorias-propias" style={subtitulo}>
          Categorías
        </h3>
        <Opciones<TipoCategoria>
          valor={tipo}
          opciones={[
            ["gasto", "Gastos"],
            ["ingreso", "Ingresos"],
          ]}
          elegir={setTipo}
        />
        <ul style={{ margin: 0, padding: 0 }}>
          {categorias.map((c) => (
            <FilaCategoria
              key={`${tipo}:${c.key}`}
              c={c}
              tipo={tipo}
              otras={categorias.filter((o) => o.key !== c.key && !o.oculta)}
              acciones={acciones}
            />
          ))}
        </ul>
        <NuevaCategoria key={tipo} tipo={tipo} acciones={acciones} />
      </section>
    </Card>
  );
}
