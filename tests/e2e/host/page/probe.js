// Exercises the host bridge from inside the real web view and reports what it saw by writing JSON files
// into the backup folder with backup_write: probe-1 (first load), probe-2 (after a reload) and probe-3
// (after the program was started again on the same folders).
(async () => {
  const host = window.__HOST__ && window.__HOST__.core;
  const show = (text) => { document.getElementById("estado").textContent = text; };
  const settle = (p) => p.then((value) => ({ ok: value }), (error) => ({ err: error, type: typeof error }));
  const call = (command, args) => settle(host.invoke(command, args));
  const report = async (name, data) => {
    const r = await call("backup_write", { name, contents: JSON.stringify(data) });
    show(r.err ? "report failed: " + r.err : name + " written");
  };
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  if (!host) {
    show("no __HOST__");
    return;
  }

  const stage = localStorage.getItem("probe-stage");
  if (stage === "restart") {
    await report("probe-3.json", { first: window.probeFirst, stage, list: await call("backup_list") });
    return;
  }
  if (stage === "reload") {
    localStorage.setItem("probe-stage", "restart");
    await sleep(1500); // let the storage commit before the test ends this run
    await report("probe-2.json", { first: window.probeFirst, stage, list: await call("backup_list") });
    return;
  }

  const text = "héllo ✓ 🙂 \u0000 \u2028 \"quoted\" \\ \n";
  const calls = {};
  calls.listEmpty = await call("backup_list", {});
  calls.write = await call("backup_write", { name: "kivo-finanzas-20240315-101500.json", contents: text });
  calls.read = await call("backup_read", { name: "kivo-finanzas-20240315-101500.json" });
  calls.writeShortened = await call("backup_write", { name: "mi copia/é.json", contents: "x" });
  calls.readShortened = await call("backup_read", { name: "mi copia/é.json" });
  calls.readMissing = await call("backup_read", { name: "nada.json" });
  calls.readUnsafe = await call("backup_read", { name: "../x" });
  calls.capitalised = await call("Backup_list", {});
  calls.writeNoContents = await call("backup_write", { name: "sin-contenido.json" });
  calls.writeNumberName = await call("backup_write", { name: 5, contents: "x" });
  calls.deleteShortened = await call("backup_delete", { name: "micopia.json" });
  calls.deleteAgain = await call("backup_delete", { name: "micopia.json" });
  calls.listNoArgs = await call("backup_list");

  const fetched = {};
  for (const path of ["./index.html", "./probe.js", "./probe%2Ejs", "./fonts/probe.woff2", "./no/such/thing"]) {
    const res = await fetch(path);
    fetched[path] = {
      status: res.status,
      type: res.headers.get("content-type"),
      csp: res.headers.get("content-security-policy"),
      body: await res.text(),
    };
  }

  // A request to any other host is refused by the content policy, before anything leaves.
  const violations = [];
  document.addEventListener("securitypolicyviolation", (e) => violations.push(e.effectiveDirective + " " + e.blockedURI));
  const outside = await fetch("http://127.0.0.1:9/fuera").then((r) => "answered " + r.status, (e) => "refused: " + e.name);
  await sleep(100);
  const requestOut = { outside, violations };

  let replaced = true;
  try { window.__HOST__ = null; } catch (e) { /* strict assignments throw: still not replaced */ }
  try { window.__HOST__.core.invoke = null; } catch (e) { /* frozen */ }
  replaced = window.__HOST__ === null || typeof window.__HOST__.core.invoke !== "function";

  const opened = window.open("kivo://app/index.html");

  // A navigation away from our origin is refused: this page is still here afterwards.
  location.href = "http://127.0.0.1:9/";
  await sleep(1500);

  await report("probe-1.json", {
    first: window.probeFirst,
    text,
    calls,
    fetched,
    requestOut,
    replaced,
    openedWindow: opened !== null,
    size: [window.innerWidth, window.innerHeight],
    href: location.href,
  });
  localStorage.setItem("probe-stage", "reload");
  location.reload();
})();
