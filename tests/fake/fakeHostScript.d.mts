import type { OpcionesDePagina } from "./FakeHost";

export declare function fakeHostScript(opciones?: OpcionesDePagina): string;
