// Entry of the UI script: find the host once, install the page-level listeners, then mount App.
import React from "react";
import { createRoot } from "react-dom/client";
import { hayHost, instalarDisparadores } from "./platform/backup";
import { buscarHost } from "./platform/host";
import { iniciarStore, instalarAvisoLleno } from "./platform/store";
import { recibirEntrega } from "./platform/storeHost";
import { App } from "./state/App";
import { instalarDeshacerEnCampo } from "./ui/deshacerEnCampo";

buscarHost();
instalarDisparadores();
instalarAvisoLleno();
instalarDeshacerEnCampo(window);
// The host's data (asked for by datos.js while the other scripts loaded) before App reads any slice.
void (hayHost() ? recibirEntrega(window) : Promise.resolve(null)).then((entrega) => {
  iniciarStore(entrega);
  createRoot(document.getElementById("root")!).render(React.createElement(App, null));
});
