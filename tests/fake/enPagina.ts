// The stand-in host on a browser page, put there before the page's own scripts as the desktop shell
// puts its bridge and its data: bundled by fakeHostScript.mjs, which sets the options first.
import { FakeHost, type OpcionesDePagina } from "./FakeHost";

const w = window as unknown as {
  __FAKE_HOST_OPCIONES__?: OpcionesDePagina;
  __FAKE_HOST__?: FakeHost;
  __HOST__?: unknown;
  __KIVO_DB__?: unknown;
};
const { persistir, ...o } = w.__FAKE_HOST_OPCIONES__ ?? {};
const h = new FakeHost({ ...o, guardarEn: persistir === true ? window.sessionStorage : undefined });
w.__FAKE_HOST__ = h;
w.__HOST__ = { core: h.core };
const e = h.entrega();
if (e) w.__KIVO_DB__ = e;
