// The stored slices a backup is checked against, one row each: its full key, the shape of its JSON
// text and what the person calls it in a message. The page keeps the same list, with each slice's
// default and reader (src/app/core/slices.ts); kivo-slice-table prints this one and ctest host-slices
// compares the two. Adding a slice is one row here and one there.
#pragma once

#include <array>
#include <string_view>

namespace kivo {

struct KnownSlice {
  std::string_view key;
  char kind;                   // as TextShape::kind: 'a' list, 'o' object, 's' text, 'n' number
  std::string_view subject;    // what the person calls it
  std::string_view predicate;  // what it is not, when it has another shape
};

inline constexpr std::array<KnownSlice, 13> kKnownSlices{{
    {"kivoFin_theme", 's', "el tema", "no es un texto"},
    {"kivoFin_tasa", 'n', "la tasa", "no es un número"},
    {"kivoFin_saldos", 'o', "los saldos", "no son un objeto con las cuentas"},
    {"kivoFin_movs", 'a', "los movimientos", "no son una lista"},
    {"kivoFin_sobres", 'a', "los sobres", "no son una lista"},
    {"kivoFin_metas", 'a', "las metas", "no son una lista"},
    {"kivoFin_vales", 'a', "los vales", "no son una lista"},
    {"kivoFin_tasas", 'a', "el historial de tasas", "no es una lista"},
    {"kivoFin_cuentas", 'a', "las cuentas", "no son una lista"},
    {"kivoFin_categorias", 'a', "las categorías", "no son una lista"},
    {"kivoFin_programados", 'a', "los programados", "no son una lista"},
    {"kivoFin_avisosEscritorio", 'o', "los avisos del escritorio", "no son un objeto"},
    {"kivoFin_columnasCsv", 'o', "las columnas del CSV", "no son un objeto"},
}};

// Slices whose absence is the built-in value (the household's own accounts and categories, the schedules): a backup
// of a release that did not write them restores them empty, so the data restored is the backup's
// whole and not mixed with what was there before.
inline constexpr std::array<std::string_view, 3> kEmptyWhenMissing{
    {"kivoFin_cuentas", "kivoFin_categorias", "kivoFin_programados"}};

// The row of `key`, or null for a key no release stores.
inline const KnownSlice* known_slice(std::string_view key) {
  for (const auto& k : kKnownSlices) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

}  // namespace kivo
