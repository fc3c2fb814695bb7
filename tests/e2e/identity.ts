// The app's name, version and identifier as CMakeLists.txt sets them, for the suites that look at
// what the build produced (data folders, window class, installed files, the package).
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

const cmake = readFileSync(fileURLToPath(new URL("../../CMakeLists.txt", import.meta.url)), "utf8");

function pick(re: RegExp, what: string): string {
  const m = cmake.match(re);
  if (!m) throw new Error(`CMakeLists.txt: no ${what}`);
  return m[1];
}
const variable = (name: string) => pick(new RegExp(`set\\(${name}\\s+"([^"]+)"\\)`), name);

export const identity = {
  /** Names the user's data folders, the window class, the icon and the desktop entry. */
  id: variable("KIVO_APP_ID"),
  product: variable("KIVO_PRODUCT_NAME"),
  exe: variable("KIVO_EXE_NAME"),
  pkg: variable("KIVO_PACKAGE_NAME"),
  version: pick(/project\([^)]*\bVERSION\s+([0-9.]+)/, "project VERSION"),
  description: pick(/project\([^)]*\bDESCRIPTION\s+"([^"]+)"/, "project DESCRIPTION"),
};
