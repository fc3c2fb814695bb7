#include "shell/file_dialogs.hpp"

#include <cstdlib>

#include "shell/owned.hpp"

namespace kivo::shell {
namespace {

struct Pending {
  Chosen done;
};

void on_response(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  std::optional<std::filesystem::path> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (Owned<GFile> file(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))); file) {
      if (char* path = g_file_get_path(file.get())) {
        chosen = std::filesystem::path(path);
        g_free(path);
      }
    }
  }
  pending->done(std::move(chosen));
  delete pending;
  g_object_unref(dialog);
}

bool answered_by_test(Chosen& done) {
#ifdef KIVO_AUTOMATION
  // Test build only: the user journeys answer the dialog with this path ("" cancels) instead of a person.
  // On the main thread; the environment is only changed at start (instance.cpp).
  if (const char* answer = std::getenv("KIVO_TEST_FILE_CHOICE")) {  // NOLINT(concurrency-mt-unsafe)
    if (*answer == '\0')
      done(std::nullopt);
    else
      done(std::filesystem::path(answer));
    return true;
  }
#endif
  (void)done;
  return false;
}

void show(GtkWindow* parent, bool save, const char* title, const char* filter_name, const char* pattern,
          const std::string& suggested_name, Chosen done) {
  if (answered_by_test(done)) return;
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                  save ? "Guardar" : "Abrir", "Cancelar");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  Owned<GtkFileFilter> filter(gtk_file_filter_new());
  gtk_file_filter_set_name(filter.get(), filter_name);
  gtk_file_filter_add_pattern(filter.get(), pattern);
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter.get());
  // Start in the person's own folder, not wherever the program was started from.
  Owned<GFile> home(g_file_new_for_path(g_get_home_dir()));
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), home.get(), nullptr);
  // GTK 4.8's own dialog (used without a portal) was seen to leave this field empty all the same.
  if (save) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Pending{std::move(done)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void choose_backup_file(GtkWindow* parent, bool save, const std::string& suggested_name, Chosen done) {
  show(parent, save, save ? "Guardar una copia" : "Abrir una copia", "Copias de KIVO (*.json)", "*.json",
       suggested_name, std::move(done));
}

void choose_csv_file(GtkWindow* parent, bool save, const std::string& suggested_name, Chosen done) {
  // Spreadsheets save ".csv", some ".CSV": both are offered.
  show(parent, save, save ? "Exportar CSV" : "Importar CSV", "Hojas de cálculo (*.csv)", "*.[cC][sS][vV]",
       suggested_name, std::move(done));
}

}  // namespace kivo::shell
