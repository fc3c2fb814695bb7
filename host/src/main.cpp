/*
 * Hands control to kivo::run and returns 0 once it comes back.
 */
#include "app.hpp"

int main() {
  kivo::run();
  return 0;
}
