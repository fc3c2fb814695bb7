// The desktop host serves the stored data as ./datos.json. It is asked for here, before the other
// scripts run, so that the host reads its database while the page loads; the UI script parses the
// answer as JSON (never as script). A plain browser gets no such file: the data stays in its storage.
window.__KIVO_DATOS__ = fetch("./datos.json").then(
  function (r) {
    return r.ok ? r.text() : null;
  },
  function () {
    return null;
  },
);
