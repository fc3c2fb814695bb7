// The four backup file commands: plain file operations on the folder "copias" of the application data
// directory. Stateless: nothing is kept between calls.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paths.hpp"
#include "result.hpp"

namespace kivo {

inline constexpr std::string_view kInvalidName = "nombre de copia inválido";
inline constexpr std::string_view kUnknownPath = "unknown path";
inline constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";

// A write goes to a temporary file first, named with this prefix (the name check can never produce a
// leading dot), and is renamed over the target once complete.
inline constexpr std::string_view kTempPrefix = ".kivo-tmp-";
// A temporary file this old belongs to a write that died; the next write removes it.
inline constexpr std::chrono::minutes kStaleTempAge{10};

// The system's description of errno `err`, then " (os error N)".
std::string os_error_text(int err);

// Keeps only A-Z, a-z, 0-9, "-", "_" and "."; refuses what is left if it is empty or begins with ".".
std::optional<std::string> check_backup_name(std::string_view name);

// <data home>/<identifier>/copias, made with every missing folder above it.
Result<std::filesystem::path> backup_dir(const AppHandle& app);

Done backup_write(const AppHandle& app, std::string_view name, std::string_view contents);
Result<std::string> backup_read(const AppHandle& app, std::string_view name);
// Names of the folder's entries in byte order; our own temporary files are left out.
Result<std::vector<std::string>> backup_list(const AppHandle& app);
Done backup_delete(const AppHandle& app, std::string_view name);

}  // namespace kivo
