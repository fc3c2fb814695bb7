// Prints the slices a backup is checked against as JSON (backup/slices.hpp): the test `host-slices`
// compares them with the page's catalogue, src/app/core/slices.ts.
#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "backup/slices.hpp"

int main() {
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& s : kivo::kKnownSlices) {
    const bool empty_when_missing = std::find(kivo::kEmptyWhenMissing.begin(), kivo::kEmptyWhenMissing.end(), s.key) !=
                                    kivo::kEmptyWhenMissing.end();
    rows.push_back({{"key", s.key},
                    {"kind", std::string(1, s.kind)},
                    {"subject", s.subject},
                    {"predicate", s.predicate},
                    {"emptyWhenMissing", empty_when_missing}});
  }
  std::puts(rows.dump().c_str());
  return 0;
}
