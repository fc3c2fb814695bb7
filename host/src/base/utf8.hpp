#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kivo {

// Strict UTF-8: no overlong forms, no surrogate code points, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// A path as UTF-8 text and back, whatever the system's own form (bytes on Linux, UTF-16 on Windows)
// and whatever the standard library takes a plain string for: what SQLite is given, what the person
// reads in a message, and how a name of ours joins a folder.
std::string utf8_of_path(const std::filesystem::path& path);
std::filesystem::path path_of_utf8(std::string_view text);

}  // namespace kivo
