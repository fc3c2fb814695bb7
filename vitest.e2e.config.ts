import { defineConfig } from "vitest/config";

// Browser tests: Debian's Chromium driven by playwright-core against build/bundle/ on 127.0.0.1.
export default defineConfig({
  test: {
    include: ["tests/e2e/browser/**/*.test.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
  },
});
