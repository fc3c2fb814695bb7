export type ScreenId = "home" | "movs" | "sobres" | "metas" | "vales" | "asesor" | "ajustes";
