// The commands that go through the system's file dialogs: a backup taken out of the folder or brought
// in, and a spreadsheet file (CSV) of movements saved. The shell shows the dialog; what is asked and what is answered
// is decided here, so the page never names or sees a path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct TransferCall {
  // save_text: a spreadsheet file, offered under its own title and filter.
  enum class Kind { save, open, save_text } kind;
  std::string suggested_name;  // save: the file name the dialog proposes
  std::string contents;        // save: the backup's text
  bool dark = false;           // the page's theme, which the dialog follows
};

// The call when `message` asks for "backup_export" {name, contents}, "text_export" {name, contents}
// or "backup_import" (each may say {"tema": "dark"}); nothing for
// any other command. A save call with bad arguments comes back as nothing too, and the dispatcher
// then refuses it with its usual text.
std::optional<TransferCall> transfer_call(std::string_view message);

// The bridge's answer once the dialog closed: save → {"ok": true} when written, {"ok": false} when
// cancelled; open → {"ok": text} or {"ok": null} when cancelled; {"error": text} when the file
// could not be written or read. Runs the file work: call it off the window's thread.
std::string transfer_answer(const TransferCall& call, const std::optional<std::filesystem::path>& chosen);

}  // namespace kivo
