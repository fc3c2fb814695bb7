// The backup file commands: plain file operations on the folder "copias" of the application data
// directory, through the file interface of os/. Stateless: nothing is kept between calls. The names
// and the text of a backup are in format.hpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup/format.hpp"
#include "base/data_home.hpp"
#include "base/result.hpp"
#include "os/files.hpp"

namespace kivo {

inline constexpr std::string_view kInvalidName = "nombre de copia inválido";
inline constexpr std::string_view kUnknownPath =
    "no se encuentra la carpeta de datos del usuario (ni XDG_DATA_HOME ni HOME)";
inline constexpr std::string_view kInvalidUtf8 = "Ese archivo no es una copia de KIVO (no es texto UTF-8)";
inline constexpr std::string_view kLinkRefused = "la copia es un enlace, no un archivo";
inline constexpr std::string_view kNotAFile = "la copia no es un archivo normal";
inline constexpr std::string_view kInvalidBackup = "Ese archivo no es una copia de KIVO";
// What the person reads when a backup could not be written, before the system's words.
inline constexpr std::string_view kBackupNotWritten =
    "No se pudo guardar la copia de seguridad en el disco. Tus datos siguen guardados en la app.";
inline constexpr std::string_view kTooLarge = "la copia es demasiado grande (más de 512 MiB)";
// Windows takes names that differ only in case for one file: a write would replace the other backup.
inline constexpr std::string_view kCaseTwin =
    "nombre de copia inválido: ya hay una copia con el mismo nombre en otras mayúsculas y minúsculas: ";

// A failure as the person reads it: what happened and what is safe, then the system's own words.
inline std::string told(std::string_view lead, std::string_view detail) {
  return std::string(lead) + " Detalle: " + std::string(detail);
}

// Far above any real backup (200,000 movements take about 40 MB), low enough that a read never
// exhausts memory.
inline constexpr std::uint64_t kMaxBackupSize = 512ull << 20;

// A write goes to a temporary file first, named with this prefix (the name check can never produce a
// leading dot), and is renamed over the target once complete.
inline constexpr std::string_view kTempPrefix = ".kivo-tmp-";
// A temporary file this old, or whose writer no longer runs, belongs to a write that died.
inline constexpr std::chrono::minutes kStaleTempAge{10};

// Keeps only A-Z, a-z, 0-9, "-", "_" and "."; refuses what is left if it is empty, begins or ends with
// ".", or is a Windows device name ("nul", "con", "aux", "prn", "com1"…, "lpt1"…, with any extension).
std::optional<std::string> check_backup_name(std::string_view name);
// The entry of `dir` whose name is `name` in other capitals ("Copia.json" for "copia.json"), if any.
std::optional<std::string> case_twin(const std::filesystem::path& dir, std::string_view name);

// <data home>/<identifier>/copias, made with every missing folder above it.
Result<std::filesystem::path> backup_dir(const DataHome& app);

// A backup's own name, "kivo-finanzas-YYYYMMDD-HHMMSS.json" (or a marked one: format.hpp), stands for one moment and
// one file: a write under such a name never replaces a file already there but takes the first free name of the seconds
// after it (two backups in one second come out one second apart, in the form every release lists, sorts and rotates).
// Any other name is replaced whole. A name that an entry already has in other capitals is refused (kCaseTwin). The
// name written.
Result<std::string> backup_write(const DataHome& app, std::string_view name, std::string_view contents);
// The same with the contents made while they are written (os::Maker): an empty name when the maker
// did not want the file after all, and then nothing is written.
Result<std::string> backup_write_made(const DataHome& app, std::string_view name, const os::Maker& make);

// Reads only a regular file, never through a link, up to kMaxBackupSize.
Result<std::string> backup_read(const DataHome& app, std::string_view name);
// Names of the folder's entries in byte order, only those the name check leaves unchanged (so a
// listed name always reaches that very entry); our own temporary files are left out.
Result<std::vector<std::string>> backup_list(const DataHome& app);
Done backup_delete(const DataHome& app, std::string_view name);

// At start: removes the temporary files of writes that died with their process.
void backup_sweep(const DataHome& app);

// A backup file chosen by the person, anywhere: links are followed (they chose it), the other
// limits of backup_read hold.
Result<std::string> backup_read_path(const std::filesystem::path& path);
// Writes `contents` to the chosen path, whole or not at all.
Done backup_write_path(const std::filesystem::path& path, std::string_view contents);

}  // namespace kivo
