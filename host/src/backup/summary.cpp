/*
 * Boils one backup down to a movement count and two stored texts in a single pass: the visitor
 * given to read_backup picks out three keys and passes over the rest.
 */
#include "backup/summary.hpp"

#include "backup/files.hpp"
#include "backup/parse.hpp"

namespace kivo {
using nlohmann::json;

namespace {

Result<json> summarize(const DataHome& app, std::string_view name) {
  auto text = backup_read(app, name);
  if (!text.ok()) return Result<json>::failure(text.error());
  // Each entry is looked at as it is read: the movements' text is counted, never built or kept.
  std::size_t movs = 0;
  // Both stay null unless the entry is written as a JSON string: "36.5" is kept, a bare 36.5 is
  // not.
  json saldos, tasa;
  // Stopping the visitor still makes read_backup succeed, so only this flag carries the depth
  // failure out.
  bool too_deep = false;
  auto read = read_backup(text.value(), [&](std::string& key, std::string& value, EntryKind kind) {
    if (kind == EntryKind::not_text) return true;
    if (key == "kivoFin_movs") {
      const TextShape shape = shape_of(value);
      if (shape.too_deep) {
        too_deep = true;
        return false;
      }
      // An object's members are counted in elements too, so {"a":1} gives 0 only through the kind
      // check.
      movs = shape.json && shape.kind == 'a' ? shape.elements : 0;
    } else if (key == "kivoFin_saldos" && kind == EntryKind::text) {
      saldos = std::move(value);
    } else if (key == "kivoFin_tasa" && kind == EntryKind::text) {
      tasa = std::move(value);
    }
    return true;
  });
  if (!read.ok()) return Result<json>::failure(read.error());
  if (too_deep) return Result<json>::failure(std::string(kTooDeep));
  return Result<json>::success(json{{"movimientos", movs}, {"saldos", std::move(saldos)}, {"tasa", std::move(tasa)}});
}

}  // namespace

Result<json> backup_summary(const DataHome& app, std::string_view name) { return summarize(app, name); }

}  // namespace kivo
