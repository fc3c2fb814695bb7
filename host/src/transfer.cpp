/*
 * Turns a page's message into a request for a file dialog and, once a path is chosen or the dialog
 * cancelled, into the JSON answer. transfer_call only parses and filters the message;
 * transfer_answer then does the file work for the kind it finds in the call. Both kinds of save
 * write through the same backup function, while a spreadsheet being opened is read here, with its
 * own limits and a Windows-1252 fallback.
 */
#include "transfer.hpp"

#include <nlohmann/json.hpp>

#include "backup.hpp"
#include "os/files.hpp"
#include "utf8.hpp"

namespace kivo {
using nlohmann::json;

namespace {

// The replace handler turns bytes that are not UTF-8, as an error text with a path may hold, into
// U+FFFD; the default one would throw.
std::string answer(bool ok, json value) {
  json a = json::object();
  a[ok ? "ok" : "error"] = std::move(value);
  return a.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A proposed spreadsheet name: a plain file name ending in ".csv", else a safe default. The page
// suggests it; the person may change it in the dialog.
std::string csv_name(const std::string& name) {
  // The length counts bytes. "a/b.csv" fails on the separator and ".csv" on its leading dot, so
  // both give the default.
  const bool plain = !name.empty() && name.size() <= 120 && name.find_first_of("/\\:") == std::string::npos &&
                     name.front() != '.' && name.ends_with(".csv");
  return plain ? name : "movimientos.csv";
}

// Windows-1252 where it differs from Latin-1 (0x80-0x9F); the five unassigned bytes read as U+FFFD.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// 0x80 becomes U+20AC, written E2 82 AC; 0xE9 stays U+00E9, written C3 A9. Three bytes are enough,
// as the table's entries are 16 bits wide.
std::string from_cp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char ch : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below.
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

std::string read_text(const std::filesystem::path& path) {
  const os::ReadRules rules{.follow_links = true,
                            .max_size = kMaxTextImport,
                            .refused_link = kTextNotAFile,
                            .refused_kind = kTextNotAFile,
                            .refused_size = kTextTooLarge};
  auto bytes = os::read_file(path, rules);
  if (!bytes.ok()) return answer(false, bytes.error());
  std::string text = std::move(bytes.value());
  // Must be tested by itself: NUL is valid UTF-8, so the encoding check below would let it
  // through.
  if (text.find('\0') != std::string::npos) return answer(false, kNotText);
  if (!is_valid_utf8(text)) text = from_cp1252(text);
  return answer(true, std::move(text));
}

}  // namespace

std::optional<TransferCall> transfer_call(std::string_view message) {
  // Bad JSON gives a discarded value instead of an exception, and that fails the object test.
  const json call = json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (!call.is_object()) return std::nullopt;
  const auto command = call.find("command");
  if (command == call.end() || !command->is_string()) return std::nullopt;
  const auto args = call.find("args");
  // With a json default, a "tema" that is not a text compares unequal; a string default would make
  // value() throw on it.
  const bool dark = args != call.end() && args->is_object() && args->value("tema", json()) == "dark";
  if (*command == "backup_import") return TransferCall{TransferCall::Kind::open, {}, {}, dark};
  if (*command == "text_import") return TransferCall{TransferCall::Kind::open_text, {}, {}, dark};
  if (*command != "backup_export" && *command != "text_export") return std::nullopt;
  if (args == call.end() || !args->is_object()) return std::nullopt;
  const auto name = args->find("name");
  const auto contents = args->find("contents");
  if (name == args->end() || !name->is_string() || contents == args->end() || !contents->is_string()) {
    return std::nullopt;
  }
  if (*command == "text_export") {
    return TransferCall{TransferCall::Kind::save_text, csv_name(name->get<std::string>()), contents->get<std::string>(),
                        dark};
  }
  // The proposed name passes the same check as any backup name; the person may change it.
  const auto checked = check_backup_name(name->get<std::string>());
  return TransferCall{TransferCall::Kind::save, checked.value_or("kivo-finanzas.json"), contents->get<std::string>(),
                      dark};
}

std::string transfer_answer(const TransferCall& call, const std::optional<std::filesystem::path>& chosen) {
  if (call.kind == TransferCall::Kind::open_text) return chosen ? read_text(*chosen) : answer(true, nullptr);
  // Past the spreadsheet case above, whatever is not `open` is one of the two saves.
  if (call.kind != TransferCall::Kind::open) {
    if (!chosen) return answer(true, false);
    const Done written = backup_write_path(*chosen, call.contents);
    return written.ok() ? answer(true, true) : answer(false, written.error());
  }
  if (!chosen) return answer(true, nullptr);
  auto read = backup_read_path(*chosen);
  return read.ok() ? answer(true, std::move(read.value())) : answer(false, read.error());
}

}  // namespace kivo
