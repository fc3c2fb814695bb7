// Entry of the UI script: find the host once, install the page-level listeners, then mount App.
import React from "react";
import { createRoot } from "react-dom/client";
import { instalarDisparadores } from "./platform/backup";
import { buscarHost } from "./platform/host";
import { iniciarStore, instalarAvisoLleno } from "./platform/store";
import { App } from "./state/App";

buscarHost();
iniciarStore();
instalarDisparadores();
instalarAvisoLleno();
createRoot(document.getElementById("root")!).render(React.createElement(App, null));
