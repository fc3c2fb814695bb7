import { atajo } from "./atajos";

const t = (key: string, m: Partial<{ ctrlKey: boolean; metaKey: boolean; altKey: boolean }> = {}) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  ...m,
});

describe("keyboard shortcuts", () => {
  it.each([
    ["Ctrl+1 is the first screen", t("1", { ctrlKey: true }), false, { t: "pantalla", i: 0 }],
    ["Ctrl+7 the seventh", t("7", { ctrlKey: true }), true, { t: "pantalla", i: 6 }],
    ["Ctrl+8 is nothing", t("8", { ctrlKey: true }), false, null],
    ["a plain digit is typed", t("3"), false, null],
    ["Ctrl+N in a field too", t("n", { ctrlKey: true }), true, { t: "nuevo" }],
    ["Ctrl+Shift+N (a capital)", t("N", { ctrlKey: true }), false, { t: "nuevo" }],
    ["Cmd+F", t("f", { metaKey: true }), false, { t: "buscar" }],
    ["Ctrl+P prints, from a field too", t("p", { ctrlKey: true }), true, { t: "imprimir" }],
    ["Ctrl+Alt+N is the desktop's", t("n", { ctrlKey: true, altKey: true }), false, null],
    ["? outside a field", t("?"), false, { t: "ayuda" }],
    ["? inside a field is typed", t("?"), true, null],
    ["F1 anywhere", t("F1"), true, { t: "ayuda" }],
    ["Esc closes", t("Escape"), true, { t: "cerrar" }],
    ["Ctrl+Z is the undo bar's", t("z", { ctrlKey: true }), false, null],
  ])("%s", (_, e, enCampo, out) => {
    expect(atajo(e, enCampo)).toEqual(out);
  });
});
