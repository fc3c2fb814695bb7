#pragma once
// What the files of Database share: how its failures are told, and the room left between rows.

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/sqlite_util.hpp"

namespace kivo::store::detail {

// Room left between neighbouring rows, so that inserting between two of them rarely renumbers.
inline constexpr std::int64_t kGap = 1024;

inline bool is_damage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

inline std::string cannot_write(const std::string& reason) {
  return "No se puede escribir en la carpeta de datos: " + reason;
}

inline std::string damaged_text(const std::filesystem::path& file, const std::string& reason) {
  return "El archivo de datos está dañado y no se ha tocado (" + file.string() + "): " + reason +
         ". Para seguir, restaura una copia en Ajustes: el archivo dañado se guarda aparte.";
}

}  // namespace kivo::store::detail
