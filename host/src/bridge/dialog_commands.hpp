// The commands of the system's file dialogs (rows of commands.cpp): a backup taken out of the folder or
// brought in, and a spreadsheet (CSV) of movements saved or read. A file is chosen before it is made:
// backup_export_choose {name} and text_export_choose {name} show the save dialog and answer a token for
// the chosen file (null when cancelled), then backup_export and text_export {token, contents} write the
// contents the page built meanwhile, on the worker; or text_export_part {token, contents} sends a
// spreadsheet a part at a time as the page makes it and text_export_close {token, keep} places it (or
// drops it). backup_import and text_import show the open dialog
// and read the chosen file on the worker.
// The shell shows the dialog on the main thread (Dispatcher::before_dialog says which, with the name it
// proposes), in the theme the page last gave window_theme. The page never names or sees a path.
#pragma once

#include "bridge/handlers.hpp"

#include <cstdint>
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
// An export whose token is unknown, used, expired or of the other kind: nothing is written.
inline constexpr std::string_view kChoiceGone = "El archivo elegido ya no es válido: vuelve a elegirlo.";

// The name the save dialog proposes for a spreadsheet: the page's when it is a plain file name ending
// in ".csv", else "movimientos.csv". The person may change it in the dialog.
std::string csv_name(const std::string& name);

// Windows-1252 bytes as UTF-8 (what spreadsheets set to Spanish save on Windows); the five unassigned
// bytes read as U+FFFD.
std::string from_cp1252(std::string_view bytes);

}  // namespace kivo
