// Folders of the household's data: created and kept private to the user (0700), before anything
// else (the web view included) creates them with wider modes.
#pragma once

#include <filesystem>

#include "../result.hpp"

namespace kivo::store {

// mkdir -p where every folder made is 0700; `dir` itself, made or found, is set to 0700.
Done make_private_dir(const std::filesystem::path& dir);

}  // namespace kivo::store
