// The commands that go through the system's file dialogs: a backup taken out of the folder or brought
// in, and a spreadsheet file (CSV) of movements saved or read. The shell shows the dialog; what is asked and what is
// answered is decided here, so the page never names or sees a path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// A spreadsheet of movements is far smaller (10,000 rows take about 1 MB); this keeps a mistaken
// choice (a video, a disk image) from being read whole and handed to the page.
inline constexpr std::uint64_t kMaxTextImport = 32ull << 20;
inline constexpr std::string_view kTextTooLarge =
    "El archivo es demasiado grande (más de 32 MiB): elige un archivo CSV.";
inline constexpr std::string_view kNotText = "El archivo no es de texto: elige un archivo CSV.";
inline constexpr std::string_view kTextNotAFile = "Lo elegido no es un archivo.";

struct TransferCall {
  // save_text, open_text: a spreadsheet file, offered under its own title and filter.
  enum class Kind { save, open, save_text, open_text } kind;
  std::string suggested_name;  // save: the file name the dialog proposes
  std::string contents;        // save: the backup's text
  bool dark = false;           // the page's theme, which the dialog follows
};

// The call when `message` asks for "backup_export" {name, contents}, "text_export" {name, contents},
// "backup_import" or "text_import" (each may say {"tema": "dark"}); nothing for
// any other command. A save call with bad arguments comes back as nothing too, and the dispatcher
// then refuses it with its usual text.
std::optional<TransferCall> transfer_call(std::string_view message);

// The bridge's answer once the dialog closed: save → {"ok": true} when written, {"ok": false} when
// cancelled; open → {"ok": text} or {"ok": null} when cancelled; {"error": text} when the file
// could not be written or read. open_text reads at most kMaxTextImport bytes, refuses a file with a
// NUL byte (no text), and gives a file that is not UTF-8 as read in Windows-1252 (what spreadsheets
// set to Spanish save on Windows). Runs the file work: call it off the window's thread.
std::string transfer_answer(const TransferCall& call, const std::optional<std::filesystem::path>& chosen);

}  // namespace kivo
