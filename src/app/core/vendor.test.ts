import { afterEach, describe, expect, it } from "vitest";
import { cargarVendor } from "./vendor";

const w = window as unknown as Record<string, unknown>;
const scripts = (src: string) => Array.from(document.querySelectorAll(`script[src="${src}"]`)) as HTMLScriptElement[];

afterEach(() => {
  document.head.innerHTML = "";
  delete w.Lib;
});

describe("cargarVendor", () => {
  it("adds the script once for every call before it loads, and resolves them all with its global", async () => {
    const a = cargarVendor<string>("./vendor/lib-a.js", "Lib", "./vendor/lib-a.css");
    const b = cargarVendor<string>("./vendor/lib-a.js", "Lib", "./vendor/lib-a.css");
    expect(scripts("./vendor/lib-a.js")).toHaveLength(1);
    expect(document.querySelectorAll('link[href="./vendor/lib-a.css"]')).toHaveLength(1);
    w.Lib = "lib";
    scripts("./vendor/lib-a.js")[0].onload!(new Event("load"));
    await expect(Promise.all([a, b])).resolves.toEqual(["lib", "lib"]);
    // Loaded: no further script.
    await expect(cargarVendor("./vendor/lib-a.js", "Lib")).resolves.toBe("lib");
    expect(scripts("./vendor/lib-a.js")).toHaveLength(1);
  });

  it("tries a script that failed to load again on the next call", async () => {
    const a = cargarVendor("./vendor/lib-b.js", "Lib");
    scripts("./vendor/lib-b.js")[0].onerror!(new Event("error"));
    await expect(a).rejects.toThrow("Lib");
    const b = cargarVendor<string>("./vendor/lib-b.js", "Lib");
    expect(scripts("./vendor/lib-b.js")).toHaveLength(2);
    w.Lib = "lib";
    scripts("./vendor/lib-b.js")[1].onload!(new Event("load"));
    await expect(b).resolves.toBe("lib");
  });

  it("refuses a script that loads without defining its global", async () => {
    const a = cargarVendor("./vendor/lib-c.js", "Lib");
    scripts("./vendor/lib-c.js")[0].onload!(new Event("load"));
    await expect(a).rejects.toThrow("Lib");
  });
});
