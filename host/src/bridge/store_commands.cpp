// The database's commands:
//   store_commit  {changes: [{key, text} | {key, splice: {start, remove, insert}}], import?: bool} → null
//       all changes in one transaction. With import (the first start after the web view's storage):
//       only into an empty database, read back before the commit, then a backup file of it → its name.
//   store_restore {name} (a file of the backups folder) or {contents} (a backup's text), antes?: name
//       → null, or with antes the name of the backup of the data of before, written after the chosen
//       backup was read and checked and before it is put in; its "kivoFin_" entries in one
//       transaction. A backup that cannot be used whole (not JSON, too deep, a slice of another
//       shape, no data) changes nothing and is refused with the reason.
//   store_backup  {name, if_changed?: bool} → the name of the backup file of the database written
//       (the next free one when a backup has that name); with if_changed, false (nothing written)
//       when the newest backup holds the data.
// All of them run on the worker thread, one after the other, as every command of the database.
#include <chrono>

#include "backup/files.hpp"
#include "backup/of_database.hpp"
#include "backup/parse.hpp"
#include "bridge/handlers.hpp"
#include "store/database.hpp"

namespace kivo {
using nlohmann::json;

namespace {

constexpr std::string_view kNoDatabase = "la app no tiene base de datos";
constexpr std::string_view kNoCopyBefore =
    "No se pudo guardar una copia de tus datos actuales, así que no se restauró nada.";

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
  if (import) {
    auto empty = ctx.db->empty();
    if (!empty.ok()) return reply_error(empty.error());
    if (!empty.value()) return reply_error("la base de datos ya tiene datos: no se importa nada");
  }
  if (auto done = ctx.db->commit(changes, import); !done.ok()) return reply_error(done.error());
  if (!import) return reply_ok();
  // A copy of what was moved, as any backup: the old storage is not used again after this.
  auto written = write_backup(ctx.app, *ctx.db, backup_name(std::chrono::system_clock::now()));
  if (!written.ok()) return reply_ok(nullptr);
  return reply_ok(written.value());
}

// The chosen backup is read and checked whole before anything is written: the copy of the data of
// before (`antes`) and the rotation that follows it can never touch what is being restored.
Reply handlers::store_restore(const CommandContext& ctx, const json& args) {
  if (ctx.db == nullptr) return reply_error(std::string(kNoDatabase));
  std::string contents;
  if (args.contains("name") && args["name"].is_string()) {
    auto read = backup_read(ctx.app, args["name"].get<std::string>());
    if (!read.ok()) return reply_error(read.error());
    contents = std::move(read.value());
  } else if (args.contains("contents") && args["contents"].is_string()) {
    contents = args["contents"].get<std::string>();
  } else {
    return reply_error("store_restore: falta el argumento \"name\" o \"contents\"");
  }
  auto changes = restore_changes(std::move(contents));
  if (!changes.ok()) return reply_error(changes.error());
  json answer = nullptr;
  if (args.contains("antes") && args["antes"].is_string()) {
    auto before = write_backup(ctx.app, *ctx.db, args["antes"].get<std::string>());
    if (!before.ok()) return reply_error(std::string(kNoCopyBefore) + " (" + before.error() + ")");
    answer = std::move(before.value());
  }
  if (auto done = ctx.db->restore(changes.value()); !done.ok()) return reply_error(done.error());
  return reply_ok(std::move(answer));
}

Reply handlers::store_backup(const CommandContext& ctx, const json& args) {
  if (ctx.db == nullptr) return reply_error(std::string(kNoDatabase));
  const auto name = args.at("name").get<std::string>();
  if (args.value("if_changed", false)) {
    auto written = write_backup_if_changed(ctx.app, *ctx.db, name);
    if (!written.ok()) return reply_error(written.error());
    return written.value() ? reply_ok(*written.value()) : reply_ok(false);
  }
  auto written = write_backup(ctx.app, *ctx.db, name);
  return written.ok() ? reply_ok(written.value()) : reply_error(written.error());
}

}  // namespace kivo
