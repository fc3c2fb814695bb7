// Prints the host's command table as JSON (bridge/dispatcher.hpp: command_table_json): the test
// `host-commands` compares it with the page's table, src/app/platform/comandos.ts.
#include <cstdio>

#include "bridge/dispatcher.hpp"

int main() {
  std::puts(kivo::command_table_json().c_str());
  return 0;
}
