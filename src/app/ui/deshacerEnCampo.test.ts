// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { instalarDeshacerEnCampo, ordenDeCampo } from "./deshacerEnCampo";

const tecla = (key: string, mods: Partial<Record<"ctrlKey" | "metaKey" | "altKey" | "shiftKey", boolean>> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe("the undo keys of a text field", () => {
  it.each([
    ["Ctrl+Z", tecla("z", { ctrlKey: true }), "undo"],
    ["Ctrl+Z with Caps Lock", tecla("Z", { ctrlKey: true }), "undo"],
    ["Cmd+Z", tecla("z", { metaKey: true }), "undo"],
    ["Ctrl+Shift+Z", tecla("Z", { ctrlKey: true, shiftKey: true }), "redo"],
    ["Ctrl+Y", tecla("y", { ctrlKey: true }), "redo"],
    ["z alone is typed", tecla("z"), null],
    ["Ctrl+Alt+Z (AltGr layouts) is typed", tecla("z", { ctrlKey: true, altKey: true }), null],
    ["Ctrl+A is not undo", tecla("a", { ctrlKey: true }), null],
  ])("%s", (_, e, orden) => {
    expect(ordenDeCampo(e)).toBe(orden);
  });
});

describe("the listener", () => {
  afterEach(() => {
    document.body.innerHTML = "";
  });

  it.each([
    ["a text field", '<input type="text">', ["undo"], false],
    ["a search field", '<input type="search">', ["undo"], false],
    ["a text area", "<textarea></textarea>", ["undo"], false],
    ["a checkbox: the app's own Deshacer", '<input type="checkbox">', [], false],
    ["a button: the app's own Deshacer", "<button>x</button>", [], false],
    ["a key another handler took", '<input type="text">', [], true],
  ])("Ctrl+Z in %s", (_, html, esperado, tomada) => {
    document.body.innerHTML = html;
    const ordenes: string[] = [];
    Object.defineProperty(document, "execCommand", {
      value: (o: string) => (ordenes.push(o), true),
      configurable: true,
    });
    const quitar = instalarDeshacerEnCampo(window);
    const el = document.body.firstElementChild as HTMLElement;
    if (tomada) el.addEventListener("keydown", (e) => e.preventDefault());
    const e = new KeyboardEvent("keydown", { key: "z", ctrlKey: true, bubbles: true, cancelable: true });
    el.dispatchEvent(e);
    quitar();
    expect(ordenes).toEqual(esperado);
    expect(e.defaultPrevented).toBe(esperado.length > 0 || tomada);
  });
});
