#include "bridge/dialog_commands.hpp"

#include "backup/files.hpp"
#include "base/utf8.hpp"
#include "bridge/chosen_files.hpp"
#include "os/files.hpp"

namespace kivo {

std::string csv_name(const std::string& name) {
  const bool plain = !name.empty() && name.size() <= 120 && name.find_first_of("/\\:") == std::string::npos &&
                     name.front() != '.' && name.ends_with(".csv");
  return plain ? name : "movimientos.csv";
}

namespace {
// Windows-1252 where it differs from Latin-1 (0x80-0x9F).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};
}  // namespace

std::string from_cp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    const char32_t c = b < 0x80 ? b : b < 0xA0 ? kCp1252High[b - 0x80] : b;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace kivo

namespace kivo::handlers {
namespace {

// The token of the file chosen in the save dialog, or null when the person cancelled.
Reply choice(const CommandContext& ctx, ChosenKind kind) {
  if (!ctx.chosen) return reply_ok(nullptr);
  if (ctx.chosen_files == nullptr) return reply_error(std::string(kChoiceGone));
  return reply_ok(ctx.chosen_files->issue(*ctx.chosen, kind));
}

// The file behind the call's token, used up; nothing when the token names none of `kind`.
std::optional<std::filesystem::path> chosen_file(const CommandContext& ctx, const nlohmann::json& args,
                                                 ChosenKind kind) {
  if (ctx.chosen_files == nullptr) return std::nullopt;
  return ctx.chosen_files->take(args.at("token").get_ref<const std::string&>(), kind);
}

const std::string& contents_of(const nlohmann::json& args) { return args.at("contents").get_ref<const std::string&>(); }

// A temporary file of a spreadsheet being written stands beside it under this prefix until its rename.
constexpr std::string_view kTextTempPrefix = ".kivo-csv-";

}  // namespace

Reply backup_export_choose(const CommandContext& ctx, const nlohmann::json&) { return choice(ctx, ChosenKind::backup); }

// Answers null when written; the reason when the file could not be written or the token names none.
Reply backup_export(const CommandContext& ctx, const nlohmann::json& args) {
  const auto file = chosen_file(ctx, args, ChosenKind::backup);
  if (!file) return reply_error(std::string(kChoiceGone));
  const Done written = backup_write_path(*file, contents_of(args));
  return written.ok() ? reply_ok() : reply_error(written.error());
}

// Answers the file's text, or null when the person cancelled; the reason when it could not be read.
Reply backup_import(const CommandContext& ctx, const nlohmann::json&) {
  if (!ctx.chosen) return reply_ok(nullptr);
  auto read = backup_read_path(*ctx.chosen);
  return read.ok() ? reply_ok(std::move(read.value())) : reply_error(read.error());
}

Reply text_export_choose(const CommandContext& ctx, const nlohmann::json&) { return choice(ctx, ChosenKind::text); }

// A spreadsheet is no backup: written whole (a temporary file beside it, synced, renamed over it) by
// the file layer itself, with none of a backup's names or checks.
Reply text_export(const CommandContext& ctx, const nlohmann::json& args) {
  const auto file = chosen_file(ctx, args, ChosenKind::text);
  if (!file) return reply_error(std::string(kChoiceGone));
  const std::filesystem::path dir = file->has_parent_path() ? file->parent_path() : std::filesystem::path(".");
  const Done written = os::replace_file(dir, utf8_of_path(file->filename()), contents_of(args), kTextTempPrefix);
  return written.ok() ? reply_ok() : reply_error(written.error());
}

namespace {
// The spreadsheet of the call's token being written in parts: the one held, or, at its first part, a
// fresh one for the file the token names (the token used up). Nothing when the token names none.
std::unique_ptr<os::PartFile> part_file(const CommandContext& ctx, const std::string& token, std::string& error) {
  error = std::string(kChoiceGone);
  if (ctx.chosen_files == nullptr) return nullptr;
  if (auto held = ctx.chosen_files->resume(token)) return held;
  const auto file = ctx.chosen_files->take(token, ChosenKind::text);
  if (!file) return nullptr;
  const std::filesystem::path dir = file->has_parent_path() ? file->parent_path() : std::filesystem::path(".");
  return os::PartFile::open(dir, utf8_of_path(file->filename()), kTextTempPrefix, error);
}
}  // namespace

// One part of a spreadsheet, after those sent before it with the same token (the worker runs them in
// the page's order). A part that cannot be written removes what was written: the later ones and the
// closing call are refused as of an unknown token.
Reply text_export_part(const CommandContext& ctx, const nlohmann::json& args) {
  const auto& token = args.at("token").get_ref<const std::string&>();
  std::string error;
  auto file = part_file(ctx, token, error);
  if (!file) return reply_error(error);
  const Done written = file->append(contents_of(args));
  if (!written.ok()) return reply_error(written.error());
  ctx.chosen_files->hold(token, std::move(file));
  return reply_ok();
}

// The parts' end: with `keep`, the file synced and put in place of the chosen one (answered only then);
// without, what was written goes (the page could not make the rest).
Reply text_export_close(const CommandContext& ctx, const nlohmann::json& args) {
  const auto& token = args.at("token").get_ref<const std::string&>();
  std::string error;
  auto file = part_file(ctx, token, error);
  if (!file) return reply_error(error);
  if (!args.at("keep").get<bool>()) return reply_ok();
  const Done placed = file->finish();
  return placed.ok() ? reply_ok() : reply_error(placed.error());
}

// Answers the file's text, or null when the person cancelled. At most kMaxTextImport bytes; a file
// with a NUL byte is no text; one that is not UTF-8 is read as Windows-1252.
Reply text_import(const CommandContext& ctx, const nlohmann::json&) {
  if (!ctx.chosen) return reply_ok(nullptr);
  const os::ReadRules rules{.follow_links = true,
                            .max_size = kMaxTextImport,
                            .refused_link = kTextNotAFile,
                            .refused_kind = kTextNotAFile,
                            .refused_size = kTextTooLarge};
  auto bytes = os::read_file(*ctx.chosen, rules);
  if (!bytes.ok()) return reply_error(bytes.error());
  std::string text = std::move(bytes.value());
  if (text.find('\0') != std::string::npos) return reply_error(std::string(kNotText));
  if (!is_valid_utf8(text)) text = from_cp1252(text);
  return reply_ok(std::move(text));
}

}  // namespace kivo::handlers
