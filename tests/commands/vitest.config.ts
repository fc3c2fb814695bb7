import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The page's command table against the host's: run by ctest as host-commands, with the path of the host's
// table printer in KIVO_COMMAND_TABLE (see CMakeLists.txt).
export default defineConfig({
  root: fileURLToPath(new URL("../..", import.meta.url)),
  test: { include: ["tests/commands/**/*.test.ts"], environment: "node" },
});
