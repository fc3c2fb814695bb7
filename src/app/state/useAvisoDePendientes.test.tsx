import { renderHook } from "@testing-library/react";
import type { Pendiente, Programado } from "../core/programados";
import { notificar } from "../platform/host";
import { olvidarAvisoDeInicio, useAvisoDePendientes } from "./useAvisoDePendientes";

vi.mock("../platform/host", async (orig) => ({
  ...(await orig<typeof import("../platform/host")>()),
  notificar: vi.fn(async () => true),
}));
const enviado = vi.mocked(notificar);

const p = { id: 1, desc: "Condominio" } as Programado;
const en = (fecha: string): Pendiente => ({ programado: p, fecha, ocurrencia: fecha, vencido: fecha < "2027-02-10" });

beforeEach(() => {
  enviado.mockClear();
  olvidarAvisoDeInicio();
});

describe("the desktop notification at start", () => {
  it.each<[string, Pendiente[], boolean, number]>([
    ["due today", [en("2027-02-10")], true, 1],
    ["overdue", [en("2027-02-01")], true, 1],
    ["only later days", [en("2027-02-12")], true, 0],
    ["nothing", [], true, 0],
    ["turned off in Ajustes", [en("2027-02-10")], false, 0],
  ])("%s", (_, l, activo, veces) => {
    const { rerender, unmount } = renderHook(() => useAvisoDePendientes(l, "2027-02-10", activo, () => undefined));
    rerender();
    unmount();
    // A screen mounted again in the same start never asks again.
    renderHook(() => useAvisoDePendientes(l, "2027-02-10", activo, () => undefined));
    expect(enviado).toHaveBeenCalledTimes(veces);
  });

  it("a click on it (the host calls the page's hook) opens the due list", () => {
    const abrir = vi.fn();
    renderHook(() => useAvisoDePendientes([], "2027-02-10", true, abrir));
    (window as unknown as { __kivoVerPendientes: () => void }).__kivoVerPendientes();
    expect(abrir).toHaveBeenCalledTimes(1);
  });
});
