// Runs before the page's own scripts (a user script added by bench/hooks.c, or the first script of the
// document served to Chromium). Reports "painted" one frame after the app first puts content into
// #root: the mutation callback runs right after React's commit, requestAnimationFrame before the
// next paint, and the timeout after that paint.
(function () {
  function report(text) {
    var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kivoBench;
    if (h) h.postMessage(text);
    else if (window.__kivoBenchSink) window.__kivoBenchSink(text);
    else fetch("/__bench/" + encodeURIComponent(text), { method: "POST", keepalive: true });
  }
  window.__kivoBenchReport = report;
  // When the host's answer with the stored data arrives (resource timing leaves out the app's own scheme).
  var data = null;
  var realFetch = window.fetch;
  if (realFetch) {
    window.fetch = function (what) {
      var p = realFetch.apply(this, arguments);
      if (data === null && String(what).indexOf("datos.json") >= 0) {
        p.then(function () {
          data = performance.now();
        });
      }
      return p;
    };
  }
  var done = false;
  var mo = new MutationObserver(function () {
    var root = document.getElementById("root");
    if (done || !root || !root.firstElementChild) return;
    done = true;
    mo.disconnect();
    var mounted = performance.now();
    requestAnimationFrame(function () {
      setTimeout(function () {
        report("painted");
        // Where the time went, relative to the navigation's start (performance.timeOrigin, epoch ms).
        var t = performance.now();
        var nav = performance.getEntriesByType("navigation")[0] || {};
        report(
          "timing " +
            JSON.stringify({
              origin: performance.timeOrigin,
              response: nav.responseEnd || 0,
              dcl: nav.domContentLoadedEventEnd || 0,
              mounted: mounted,
              data: data,
              painted: t,
              resources: performance.getEntriesByType("resource").map(function (e) {
                return [e.name.replace(/^.*\//, ""), Math.round(e.startTime), Math.round(e.responseEnd)];
              }),
            }),
        );
      }, 0);
    });
  });
  mo.observe(document, { childList: true, subtree: true });
})();
