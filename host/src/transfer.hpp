// The two commands that take a backup out of the folder or bring one in through the system's file
// dialogs. The shell shows the dialog; what is asked and what is answered is decided here, so the page
// never names or sees a path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct TransferCall {
  enum class Kind { save, open } kind;
  std::string suggested_name;  // save: the file name the dialog proposes
  std::string contents;        // save: the backup's text
  bool dark = false;           // the page's theme, which the dialog follows
};

// The call when `message` asks for "backup_export" {name, contents} or "backup_import" (both may say
// {"tema": "dark"}); nothing for
// any other command. A save call with bad arguments comes back as nothing too, and the dispatcher
// then refuses it with its usual text.
std::optional<TransferCall> transfer_call(std::string_view message);

// The bridge's answer once the dialog closed: save → {"ok": true} when written, {"ok": false} when
// cancelled; open → {"ok": text} or {"ok": null} when cancelled; {"error": text} when the file
// could not be written or read. Runs the file work: call it off the window's thread.
std::string transfer_answer(const TransferCall& call, const std::optional<std::filesystem::path>& chosen);

}  // namespace kivo
