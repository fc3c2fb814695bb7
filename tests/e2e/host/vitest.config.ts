import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The real host under a virtual display: run by ctest inside `xvfb-run`, with the executables' paths in
// KIVO_APP and KIVO_E2E_APP.
export default defineConfig({
  root: fileURLToPath(new URL("../../..", import.meta.url)),
  test: {
    include: ["tests/e2e/host/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 240_000,
    fileParallelism: false,
  },
});
