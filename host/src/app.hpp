#pragma once

namespace kivo {

// Starts the host and returns when the window has been closed. A failure to start ends the process
// with status 101 after writing "error al iniciar KIVO Vorediva: <reason>" to stderr.
void run();

}  // namespace kivo
