#include "data_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../os/files.hpp"

namespace kivo::store {
namespace fs = std::filesystem;

std::optional<std::string> refused_data_file(const fs::path& file) {
  for (const char* side : {"", "-wal", "-shm"}) {
    const std::string p = file.string() + side;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) continue;
    const std::string who = *side == '\0' ? "" : p + ": ";
    if (S_ISLNK(st.st_mode)) return who + "es un enlace, no un archivo";
    if (!S_ISREG(st.st_mode)) return who + "no es un archivo normal";
  }
  return std::nullopt;
}

bool emptied_data_file(const fs::path& file, const fs::path& backups) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || st.st_size != 0) return false;
  if (::lstat((file.string() + "-wal").c_str(), &st) == 0 && st.st_size != 0) return false;
  std::error_code ec;
  for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("kivo-finanzas-") && name.ends_with(".json")) return true;
  }
  return false;
}

void keep_private(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return;
  ::chmod(file.c_str(), st.st_mode & 0700);
}

std::string write_refusal(const fs::path& folder, const fs::path& file) {
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "No se puede escribir en la carpeta de datos: " + folder.string() + ": " + os::error_text(errno);
  }
  if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
    return "No se puede escribir en el archivo de datos: " + file.string() + ": " + os::error_text(errno);
  }
  return "";
}

std::string immutable_uri(const fs::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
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
