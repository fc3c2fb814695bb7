// The UI script's start: host looked up once, page listeners installed, App mounted into #root.
import { act } from "@testing-library/react";
import { AVISO_LLENO } from "../../src/app/platform/store";
import { asentar, FakeHost } from "../fake/enJsdom";

vi.mock("../../src/app/state/App", async () => {
  const R = await import("react");
  return { App: () => R.createElement("p", null, "montada") };
});

type ConHost = { __HOST__?: unknown };

afterEach(() => {
  delete (window as unknown as ConHost).__HOST__;
  document.body.innerHTML = "";
});

it("finds the host once, installs the listeners and mounts App last", async () => {
  vi.resetModules();
  document.body.innerHTML = '<div id="root"></div>';
  const h = new FakeHost({ soloBackups: true });
  (window as unknown as ConHost).__HOST__ = { core: h.core };
  const alerta = vi.fn();
  window.alert = alerta;

  await act(async () => {
    await import("../../src/app/main");
  });
  expect(document.getElementById("root")!.textContent).toBe("montada");

  const backup = await import("../../src/app/platform/backup");
  // The bridge going away later changes nothing: it was looked up at start.
  delete (window as unknown as ConHost).__HOST__;
  expect(backup.hayHost()).toBe(true);

  // Leaving the page with data that no backup holds yet writes one; the window's close runs the same.
  localStorage.setItem("kivoFin_tasa", "40");
  window.dispatchEvent(new Event("beforeunload"));
  await asentar();
  expect(h.writes()).toHaveLength(1);
  expect(typeof (window as unknown as Record<string, unknown>).__kivoAlCerrar).toBe("function");

  window.dispatchEvent(new CustomEvent("kivo-storage-full"));
  window.dispatchEvent(new CustomEvent("kivo-storage-full"));
  expect(alerta).toHaveBeenCalledTimes(1);
  expect(alerta).toHaveBeenCalledWith(AVISO_LLENO);
});
