#include "profile/folders.hpp"

namespace kivo {
namespace fs = std::filesystem;

std::optional<std::string> prepare_folder(const fs::path& dir) {
  // Made before the web view makes its own folders inside, which it would leave open to others.
  if (auto ready = os::prepare_private_folder(dir); !ready.ok()) return dir.string() + ": " + ready.error();
  return std::nullopt;
}

ProfileLock::ProfileLock(const fs::path& file)
    : lock_(file), error_(lock_.state() == State::failed ? file.string() + ": " + lock_.error() : std::string()) {}

}  // namespace kivo
