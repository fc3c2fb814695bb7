import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The .deb installed on this machine and its binary started under a virtual display: run by ctest
// inside `xvfb-run`, with the CMake build folder in KIVO_BUILD_DIR.
export default defineConfig({
  root: fileURLToPath(new URL("../../..", import.meta.url)),
  test: {
    include: ["tests/e2e/package/**/*.test.ts"],
    environment: "node",
    testTimeout: 120_000,
    hookTimeout: 300_000,
    fileParallelism: false,
  },
});
