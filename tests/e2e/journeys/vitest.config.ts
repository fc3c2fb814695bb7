import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// User journeys in the real window: run by ctest inside `xvfb-run`, with the test build's path in
// KIVO_AUTOMATION_APP (see the "user journeys" block of CMakeLists.txt).
export default defineConfig({
  root: fileURLToPath(new URL("../../..", import.meta.url)),
  test: {
    include: ["tests/e2e/journeys/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
