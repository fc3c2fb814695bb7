// The page's first script: what the bridge looks like before anything of the page has run.
window.probeFirst = {
  host: typeof window.__HOST__,
  core: typeof (window.__HOST__ && window.__HOST__.core),
  invoke: typeof (window.__HOST__ && window.__HOST__.core && window.__HOST__.core.invoke),
};
