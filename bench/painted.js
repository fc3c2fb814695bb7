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
  var done = false;
  var mo = new MutationObserver(function () {
    var root = document.getElementById("root");
    if (done || !root || !root.firstElementChild) return;
    done = true;
    mo.disconnect();
    requestAnimationFrame(function () {
      setTimeout(function () {
        report("painted");
      }, 0);
    });
  });
  mo.observe(document, { childList: true, subtree: true });
})();
