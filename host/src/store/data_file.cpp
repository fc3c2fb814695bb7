/*
 * Judges the data file and its side files by what os::look reports, so a link or an emptied file
 * is found without SQLite opening it. Refusals come back as Spanish text, and an absent file is no
 * refusal. immutable_uri only builds a name and touches no disk.
 */
#include "store/data_file.hpp"

#include "base/utf8.hpp"
#include "os/files.hpp"

namespace kivo::store {
namespace fs = std::filesystem;

fs::path side_file(const fs::path& file, const char* side) {
  fs::path p = file;
  // += extends the last name ("datos.sqlite3-wal"), where /= would make a child path.
  p += side;
  return p;
}

std::optional<std::string> refused_data_file(const fs::path& file) {
  for (const char* side : {"", "-wal", "-shm"}) {
    const fs::path p = side_file(file, side);
    const auto kind = os::look(p).kind;
    if (kind == os::Entry::Kind::missing) continue;
    const std::string who = *side == '\0' ? "" : utf8_of_path(p) + ": ";
    if (kind == os::Entry::Kind::link) return who + "es un enlace, no un archivo";
    if (kind != os::Entry::Kind::file) return who + "no es un archivo normal";
  }
  return std::nullopt;
}

bool emptied_data_file(const fs::path& file, const fs::path& backups, IsBackupName is_backup) {
  if (is_backup == nullptr) return false;
  const os::Entry data = os::look(file), wal = os::look(side_file(file, "-wal"));
  if (data.kind == os::Entry::Kind::missing || data.size != 0) return false;
  // A log with bytes in it may hold commits not yet copied into the file, so the data is not taken
  // for lost.
  if (wal.kind != os::Entry::Kind::missing && wal.size != 0) return false;
  const auto names = os::list_names(backups);
  if (!names.ok()) return false;
  for (const auto& name : names.value()) {
    if (is_backup(name)) return true;
  }
  return false;
}

void keep_private(const fs::path& file) { os::close_file_to_others(file); }

std::string write_refusal(const fs::path& folder, const fs::path& file) {
  if (auto denied = os::write_denied(folder, /*folder=*/true)) {
    return "No se puede escribir en la carpeta de datos: " + folder.string() + ": " + *denied;
  }
  if (auto denied = os::write_denied(file, /*folder=*/false)) {
    return "No se puede escribir en el archivo de datos: " + file.string() + ": " + *denied;
  }
  return "";
}

std::string immutable_uri(const fs::path& file) {
  std::string uri = "file:";
  // SQLite takes UTF-8 names on every system.
  for (const unsigned char c : utf8_of_path(file)) {
    // '?' and '#' would end the path and '%' would start an escape: '#' (0x23) becomes "%23".
    // UTF-8 bytes from 0x80 up pass unchanged, which needs the unsigned char: negative values
    // would pass c < 0x20.
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace kivo::store
