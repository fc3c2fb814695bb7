/* Bench hooks for the app, loaded with LD_PRELOAD into the very executable that ships (nothing of
 * this is compiled into it). When the app makes its user content manager, the hooks add to it:
 *   - a script message handler "kivoBench" whose messages are printed as "bench <text>" on stdout;
 *   - the script named by KIVO_BENCH_JS (colon-separated list of files), run in the top frame at
 *     document start, before the page's own scripts.
 * With KIVO_BENCH_FILE_CHOICE set, a file dialog the app opens is not shown: it answers at once with
 * that path (gtk_file_chooser_get_file gives it), as a person choosing it would (the CSV export's save dialog in
 * bench/scale.js). The web processes do not inherit the preload: the constructor drops LD_PRELOAD at once. Where the
 * host's start-up goes is printed as "bench mark <step> <epoch ms>": the preload's constructor (the program's start),
 * the session-bus registration done, the database opened, and the document asked of the web view (load_uri).
 *
 *   cc -O2 -shared -fPIC hooks.c -o hooks.so $(pkg-config --cflags --libs gtk4 webkitgtk-6.0) -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <webkit/webkit.h>

static void mark(const char* step) {
  printf("bench mark %s %.3f\n", step, (double)g_get_real_time() / 1000.0);
  fflush(stdout);
}

__attribute__((constructor)) static void drop_preload(void) {
  unsetenv("LD_PRELOAD");
  mark("main");
}

gboolean g_application_register(GApplication* app, GCancellable* cancellable, GError** error) {
  gboolean (*real)(GApplication*, GCancellable*, GError**) =
      (gboolean(*)(GApplication*, GCancellable*, GError**))dlsym(RTLD_NEXT, "g_application_register");
  mark("bus-start");
  const gboolean ok = real(app, cancellable, error);
  mark("bus");
  return ok;
}

/* The first opening is the database's. */
typedef struct sqlite3 sqlite3;
int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
  int (*real)(const char*, sqlite3**, int, const char*) =
      (int (*)(const char*, sqlite3**, int, const char*))dlsym(RTLD_NEXT, "sqlite3_open_v2");
  static int seen = 0;
  if (!seen) mark("db-start");
  const int rc = real(name, db, flags, vfs);
  if (!seen++) mark("db");
  return rc;
}

/* WebKit starts its processes through GSubprocessLauncher: "spawn-<program>" when it asks for one. */
GSubprocess* g_subprocess_launcher_spawnv(GSubprocessLauncher* self, const gchar* const* argv, GError** error) {
  GSubprocess* (*real)(GSubprocessLauncher*, const gchar* const*, GError**) =
      (GSubprocess * (*)(GSubprocessLauncher*, const gchar* const*, GError**))
          dlsym(RTLD_NEXT, "g_subprocess_launcher_spawnv");
  if (argv != NULL && argv[0] != NULL) {
    gchar* base = g_path_get_basename(argv[0]);
    gchar* step = g_strconcat("spawn-", base, NULL);
    mark(step);
    g_free(step);
    g_free(base);
  }
  return real(self, argv, error);
}

void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
  void (*real)(WebKitWebView*, const gchar*) =
      (void (*)(WebKitWebView*, const gchar*))dlsym(RTLD_NEXT, "webkit_web_view_load_uri");
  mark("load");
  real(view, uri);
}

static void on_message(WebKitUserContentManager* ucm, JSCValue* value, gpointer data) {
  (void)ucm;
  (void)data;
  char* text = jsc_value_to_string(value);
  printf("bench %s\n", text);
  fflush(stdout);
  g_free(text);
}

static void add_scripts(WebKitUserContentManager* ucm) {
  const char* list = g_getenv("KIVO_BENCH_JS");
  if (list == NULL) return;
  gchar** paths = g_strsplit(list, ":", -1);
  for (gchar** p = paths; *p != NULL; p++) {
    if (**p == '\0') continue;
    gchar* source = NULL;
    GError* error = NULL;
    if (!g_file_get_contents(*p, &source, NULL, &error)) {
      fprintf(stderr, "bench hooks: %s\n", error->message);
      g_error_free(error);
      continue;
    }
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
    webkit_user_content_manager_add_script(ucm, script);
    webkit_user_script_unref(script);
    g_free(source);
  }
  g_strfreev(paths);
}

WebKitUserContentManager* webkit_user_content_manager_new(void) {
  WebKitUserContentManager* (*real)(void) =
      (WebKitUserContentManager * (*)(void)) dlsym(RTLD_NEXT, "webkit_user_content_manager_new");
  WebKitUserContentManager* ucm = real();
  g_signal_connect(ucm, "script-message-received::kivoBench", G_CALLBACK(on_message), NULL);
  webkit_user_content_manager_register_script_message_handler(ucm, "kivoBench", NULL);
  add_scripts(ucm);
  return ucm;
}

/* GtkFileChooserNative is deprecated from GTK 4.10 on; the app uses it, so the hook does too. */
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

/* The chosen file is the bench's path itself: a dialog that was never shown answers get_file from the
 * folder and name the app gave it, whatever set_file said (the export landed elsewhere). */
GFile* gtk_file_chooser_get_file(GtkFileChooser* chooser) {
  GFile* (*real)(GtkFileChooser*) = (GFile * (*)(GtkFileChooser*)) dlsym(RTLD_NEXT, "gtk_file_chooser_get_file");
  const char* path = g_getenv("KIVO_BENCH_FILE_CHOICE");
  return path != NULL ? g_file_new_for_path(path) : real(chooser);
}

static gboolean answer_dialog(gpointer data) {
  g_signal_emit_by_name(data, "response", GTK_RESPONSE_ACCEPT);
  g_object_unref(data);
  return G_SOURCE_REMOVE;
}

void gtk_native_dialog_show(GtkNativeDialog* self) {
  void (*real)(GtkNativeDialog*) = (void (*)(GtkNativeDialog*))dlsym(RTLD_NEXT, "gtk_native_dialog_show");
  const char* path = g_getenv("KIVO_BENCH_FILE_CHOICE");
  if (path == NULL || !GTK_IS_FILE_CHOOSER(self)) {
    real(self);
    return;
  }
  /* Answered from the main loop, as a dialog's response comes: after the caller has connected to it. */
  g_idle_add(answer_dialog, g_object_ref(self));
}
