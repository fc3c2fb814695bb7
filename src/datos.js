// The desktop host serves the stored data as ./datos.json. It is asked for here, before the other
// scripts run, so that the host reads its database while the page loads; the UI script parses the
// answer as JSON (never as script). Anything else (a plain browser, a server that answers every path
// with the document) is no data: the page then keeps its slices in the browser's storage.
window.__KIVO_DATOS__ = fetch("./datos.json").then(
  function (r) {
    var type = r.headers.get("content-type") || "";
    return r.ok && type.indexOf("application/json") === 0 ? r.text() : null;
  },
  function () {
    return null;
  },
);
