// "print_page": the page as it is, printed through the system's print dialog (which can also save a
// PDF), or in the test build, with KIVO_TEST_PRINT_FILE set, straight to that PDF file without a
// dialog. A print the host starts, not the page's window.print(): a view under automation ignores
// that one, and this way the page hears when the printing is over and may then change again.
// Everything here runs on the main thread: the bridge's handler, the dialog and WebKit's signals.
#include <cstdlib>
#include <string>
#include <utility>

#include "base/json.hpp"
#include "shell/parts.hpp"

namespace kivo::shell {
namespace {

struct Printing {
  WebKitPrintOperation* operation;
  GtkWindow* window;
  PrintAnswer answer;
  bool answered = false;
};

void answer_once(Printing* p, std::string answer) {
  if (p->answered) return;
  p->answered = true;
  p->answer(std::move(answer));
}

void done(Printing* p) {
  g_signal_handlers_disconnect_by_data(p->operation, p);
  g_object_unref(p->operation);
  delete p;
}

// "failed" comes before "finished", which ends every print that started.
void on_failed(WebKitPrintOperation*, GError* error, gpointer data) {
  const std::string why =
      std::string("No se pudo imprimir: ") + (error != nullptr ? error->message : "error desconocido");
  answer_once(static_cast<Printing*>(data), write_json(nlohmann::json{{"error", why}}));
}

void on_finished(WebKitPrintOperation*, gpointer data) {
  auto* p = static_cast<Printing*>(data);
  answer_once(p, R"({"ok":true})");
  done(p);
}

#ifdef KIVO_AUTOMATION
// Test build only: the user journeys read the printed pages back from this file.
bool printed_for_test(WebKitPrintOperation* operation) {
  // On the main thread; the environment is only changed at start (instance.cpp).
  const char* file = std::getenv("KIVO_TEST_PRINT_FILE");  // NOLINT(concurrency-mt-unsafe)
  if (file == nullptr || *file == '\0') return false;
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  if (char* uri = g_filename_to_uri(file, nullptr, nullptr)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  // A GTK paper name: "iso_a4", "na_letter".
  const char* paper = std::getenv("KIVO_TEST_PRINT_PAPER");  // NOLINT(concurrency-mt-unsafe)
  GtkPaperSize* size = gtk_paper_size_new(paper != nullptr && *paper != '\0' ? paper : GTK_PAPER_NAME_A4);
  GtkPageSetup* page = gtk_page_setup_new();
  gtk_page_setup_set_paper_size_and_default_margins(page, size);
  gtk_paper_size_free(size);
  webkit_print_operation_set_print_settings(operation, settings);
  webkit_print_operation_set_page_setup(operation, page);
  g_object_unref(page);
  g_object_unref(settings);
  webkit_print_operation_print(operation);
  return true;
}
#endif

// After the bridge's handler has returned: the dialog is modal and waits in a loop of its own.
gboolean run_dialog(gpointer data) {
  auto* p = static_cast<Printing*>(data);
  if (webkit_print_operation_run_dialog(p->operation, p->window) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    answer_once(p, R"({"ok":false})");
    done(p);  // nothing was printed, so no "finished" follows
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

void print_page(WebKitWebView* view, GtkWindow* window, PrintAnswer answer) {
  auto* p = new Printing{webkit_print_operation_new(view), window, std::move(answer)};
  g_signal_connect(p->operation, "failed", G_CALLBACK(on_failed), p);
  g_signal_connect(p->operation, "finished", G_CALLBACK(on_finished), p);
#ifdef KIVO_AUTOMATION
  if (printed_for_test(p->operation)) return;
#endif
  g_idle_add(run_dialog, p);
}

}  // namespace kivo::shell
