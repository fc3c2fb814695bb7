// The system's save and open dialogs for a backup file (GtkFileChooserNative: the desktop portal's
// dialog where there is one, GTK's own otherwise).
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kivo::shell {

using Chosen = std::function<void(std::optional<std::filesystem::path>)>;

// Shows the dialog over `parent` and calls `done` on the main thread with the chosen path, or with
// nothing when the person cancels. GTK's own dialog follows the window's theme (theme.cpp), a desktop
// portal's the desktop.
void choose_backup_file(GtkWindow* parent, bool save, const std::string& suggested_name, Chosen done);
// The same for a spreadsheet file (CSV) of movements.
void choose_csv_file(GtkWindow* parent, bool save, const std::string& suggested_name, Chosen done);

}  // namespace kivo::shell
