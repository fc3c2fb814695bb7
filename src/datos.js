// Without the desktop host the page keeps its data in the browser's storage; the host answers this
// file itself with the data of its database (window.__KIVO_DB__).
