#include "bridge/transfer.hpp"

#include "backup/files.hpp"

namespace kivo::handlers {

// Answers true when written, false when the person cancelled; the reason when the file could not be
// written.
Reply backup_export(const CommandContext& ctx, const nlohmann::json& args) {
  if (!ctx.chosen) return reply_ok(false);
  const Done written = backup_write_path(*ctx.chosen, args.at("contents").get_ref<const std::string&>());
  return written.ok() ? reply_ok(true) : reply_error(written.error());
}

// Answers the file's text, or null when the person cancelled; the reason when it could not be read.
Reply backup_import(const CommandContext& ctx, const nlohmann::json&) {
  if (!ctx.chosen) return reply_ok(nullptr);
  auto read = backup_read_path(*ctx.chosen);
  return read.ok() ? reply_ok(std::move(read.value())) : reply_error(read.error());
}

}  // namespace kivo::handlers
