import { defineConfig } from "vitest/config";

// A fixed zone west of UTC (no daylight saving) so that month boundaries are tested as local time.
process.env.TZ = "America/Caracas";

export default defineConfig({
  esbuild: { jsx: "transform", jsxFactory: "React.createElement", jsxFragment: "React.Fragment" },
  test: {
    globals: true,
    environment: "jsdom",
    // Component tests render whole screens in jsdom; on a loaded two-core machine one can take
    // several seconds, which is no fault of the code under test.
    testTimeout: 30_000,
    include: ["src/app/**/*.test.ts", "src/app/**/*.test.tsx", "tests/unit/**/*.test.ts", "tests/unit/**/*.test.tsx"],
  },
});
