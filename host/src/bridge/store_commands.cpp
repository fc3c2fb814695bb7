// The database's commands:
//   store_commit  {changes: [{key, text} | {key, splice: {start, remove, insert}}], import?: bool} → null
//       all changes in one transaction. With import (the first start after the web view's storage):
//       only into an empty database, a backup file of it first (refused when it cannot be written),
//       then read back before the commit → the backup's name.
//   store_restore {name} (a file of the backups folder) or {contents} (a backup's text), antes?: name
//       → null, or with antes the name of the backup of the data of before (marked, kept 30 days),
//       written after the chosen backup was read and checked and before it is put in; its "kivoFin_"
//       entries in one transaction. The file restored is then marked as restored (kept 30 days). A backup that cannot
//       be used whole (not JSON, too deep, a slice of another shape, no data) changes nothing and is refused with the
//       reason.
//   store_backup  {name, if_changed?: bool, motivo?: "borrar" | "restaurar"} → the name of the backup
//       file of the database written (the next free one when a backup has that name), or of the one
//       that already holds the data; with if_changed, false (nothing written) when a backup holds the
//       data. A backup of the example data is followed by no rotation. With motivo, the copy of just before a reset or
//       a restore, marked (format.hpp). Every write is followed by the rotation (retention.hpp).
// All of them run on the worker thread, one after the other, as every command of the database.
#include <chrono>

#include "backup/files.hpp"
#include "backup/of_database.hpp"
#include "backup/parse.hpp"
#include "backup/same_data.hpp"
#include "bridge/handlers.hpp"
#include "os/files.hpp"
#include "store/database.hpp"

namespace kivo {
using nlohmann::json;

namespace {

constexpr std::string_view kNoDatabase = "la app no tiene base de datos";
constexpr std::string_view kNoCopyBefore =
    "No se pudo guardar una copia de tus datos actuales, así que no se restauró nada.";
constexpr std::string_view kNotRead = "No se pudo leer la copia elegida, así que no se restauró nada.";
constexpr std::string_view kNotRestored =
    "No se pudo restaurar: el disco falló al guardar. Tus datos de antes siguen intactos.";
constexpr std::string_view kNotMoved =
    "No se pudo guardar una copia de seguridad de tus datos, así que siguen donde estaban y se intentará de nuevo.";

std::optional<store::Change> parse_change(const json& c) {
  if (!c.is_object() || !c.contains("key") || !c["key"].is_string()) return std::nullopt;
  store::Change out;
  out.key = c["key"].get<std::string>();
  if (c.contains("text") && c["text"].is_string()) {
    out.text = c["text"].get<std::string>();
    return out;
  }
  const auto sp = c.find("splice");
  if (sp == c.end() || !sp->is_object()) return std::nullopt;
  const auto start = sp->find("start"), remove = sp->find("remove"), insert = sp->find("insert");
  const auto count = [&](const json::const_iterator& it) {
    return it != sp->end() && it->is_number_integer() && it->get<std::int64_t>() >= 0;
  };
  if (!count(start) || !count(remove) || insert == sp->end() || !insert->is_array()) return std::nullopt;
  store::Splice s{start->get<std::size_t>(), remove->get<std::size_t>(), {}};
  for (const auto& e : *insert) {
    if (!e.is_string()) return std::nullopt;
    s.insert.push_back(e.get<std::string>());
  }
  out.splice = std::move(s);
  return out;
}

}  // namespace

Reply handlers::store_commit(const CommandContext& ctx, const json& args) {
  if (ctx.db == nullptr) return reply_error(std::string(kNoDatabase));
  std::vector<store::Change> changes;
  for (const auto& c : args.at("changes")) {
    auto parsed = parse_change(c);
    if (!parsed) return reply_error("store_commit: cambio inválido");
    changes.push_back(std::move(*parsed));
  }
  const bool import = args.value("import", false);
  if (!import) {
    if (auto done = ctx.db->commit(changes); !done.ok()) return reply_error(done.error());
    return reply_ok();
  }
  auto empty = ctx.db->empty();
  if (!empty.ok()) return reply_error(empty.error());
  if (!empty.value()) return reply_error("la base de datos ya tiene datos: no se importa nada");
  // A copy of what is moved, as any backup, before it is moved: the old storage is not used again
  // after this, so without the copy nothing moves (and the page tries again later).
  store::Slices moved;
  for (const auto& c : changes) {
    if (!c.text) return reply_error("store_commit: cambio inválido");
    moved.emplace_back(c.key, *c.text);
  }
  std::optional<BackupFolder> fallback;
  auto written =
      write_backup(folder_of(ctx, fallback), moved, BackupAsk{backup_name(std::chrono::system_clock::now())});
  if (!written.ok()) return reply_error(told(kNotMoved, written.error()));
  if (auto done = ctx.db->commit(changes, import); !done.ok()) return reply_error(done.error());
  return reply_ok(*written.value());
}

// The chosen backup is read and checked whole before anything is written: the copy of the data of
// before (`antes`) and the rotation that follows it can never touch what is being restored. Once
// restored, a copy of the folder is marked so that the rotation keeps it 30 days.
Reply handlers::store_restore(const CommandContext& ctx, const json& args) {
  if (ctx.db == nullptr) return reply_error(std::string(kNoDatabase));
  std::string contents;
  std::optional<std::string> chosen;
  if (args.contains("name") && args["name"].is_string()) {
    chosen = args["name"].get<std::string>();
    auto read = backup_read(ctx.app, *chosen);
    if (!read.ok()) return reply_error(told(kNotRead, read.error()));
    contents = std::move(read.value());
  } else if (args.contains("contents") && args["contents"].is_string()) {
    contents = args["contents"].get<std::string>();
  } else {
    return reply_error("store_restore: falta el argumento \"name\" o \"contents\"");
  }
  const auto fingerprint = file_fingerprint(contents);
  auto changes = restore_changes(std::move(contents));
  if (!changes.ok()) return reply_error(changes.error());
  std::optional<BackupFolder> fallback;
  BackupFolder& folder = folder_of(ctx, fallback);
  json answer = nullptr;
  if (args.contains("antes") && args["antes"].is_string()) {
    const BackupAsk ask{args["antes"].get<std::string>(), false, Mark::before_restore,
                        chosen ? std::vector<std::string>{*chosen} : std::vector<std::string>{}};
    auto before = write_backup(folder, *ctx.db, ask);
    if (!before.ok()) return reply_error(told(kNoCopyBefore, before.error()));
    answer = std::move(*before.value());
  }
  if (auto done = ctx.db->restore(changes.value()); !done.ok()) {
    return reply_error(done.error().starts_with(store::kUnsure) ? done.error() : told(kNotRestored, done.error()));
  }
  if (chosen && fingerprint) {
    // The copy restored is the data now: kept 30 days, and no backup of the same data follows it.
    const auto dir = backup_dir(ctx.app);
    const auto marked = restored_name(*chosen, std::chrono::system_clock::now());
    if (dir.ok() && marked && os::rename(dir.value() / *chosen, dir.value() / *marked).ok()) {
      folder.remember(*marked, *fingerprint);
    } else {
      folder.remember(*chosen, *fingerprint);
    }
  }
  return reply_ok(std::move(answer));
}

Reply handlers::store_backup(const CommandContext& ctx, const json& args) {
  if (ctx.db == nullptr) return reply_error(std::string(kNoDatabase));
  BackupAsk ask{args.at("name").get<std::string>(), args.value("if_changed", false)};
  if (const auto motivo = args.find("motivo"); motivo != args.end() && motivo->is_string()) {
    if (*motivo == "borrar") {
      ask.mark = Mark::before_reset;
    } else if (*motivo == "restaurar") {
      ask.mark = Mark::before_restore;
    } else {
      return reply_error("store_backup: motivo desconocido");
    }
  }
  std::optional<BackupFolder> fallback;
  auto written = write_backup(folder_of(ctx, fallback), *ctx.db, ask);
  if (!written.ok()) return reply_error(told(kBackupNotWritten, written.error()));
  return written.value() ? reply_ok(*written.value()) : reply_ok(false);
}

}  // namespace kivo
