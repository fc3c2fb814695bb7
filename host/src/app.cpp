#include "app.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "backup/files.hpp"
#include "backup/of_database.hpp"
#include "base/config.hpp"
#include "bridge/dispatcher.hpp"
#include "bundle/bundle.hpp"
#include "profile/folders.hpp"
#include "profile/paths.hpp"
#include "shell/shell.hpp"
#include "store/database.hpp"
#include "store/page_data.hpp"

namespace kivo {
namespace {

[[noreturn]] void startup_failed(const std::string& reason) {
  std::fprintf(stderr, "error al iniciar %.*s: %s\n", static_cast<int>(config::product_name.size()),
               config::product_name.data(), reason.c_str());
  // Only before the workers start or after shell::run has joined them: no other thread of ours runs.
  std::exit(101);  // NOLINT(concurrency-mt-unsafe)
}

// The theme the page will read from the database: the window shows its colours from the first frame.
std::string stored_theme(store::Database& db) {
  const auto theme = db.read_one("kivoFin_theme");
  return theme.ok() && theme.value() == "\"light\"" ? "light" : "dark";
}

}  // namespace

void run() {
  const AppHandle app = default_app_handle();
  const auto env = process_env();
  const auto profile = profile_dirs(env);
  if (!profile) {
    startup_failed("no se puede determinar la carpeta de datos del usuario (ni XDG_DATA_HOME ni HOME)");
  }
  // Our folders exist, private, before the web view makes its own inside them; and the web view cannot
  // start on folders it cannot write (it stops the whole process): say why instead.
  if (auto why = prepare_folder(profile->data)) startup_failed("la carpeta de datos no se puede usar: " + *why);
  if (auto why = prepare_folder(profile->cache)) startup_failed("la carpeta de caché no se puede usar: " + *why);
  if (auto why = prepare_folder(profile->app)) startup_failed("la carpeta de datos no se puede usar: " + *why);
  // The lock on the profile comes before anything that reads or writes the data (the temporary files
  // swept, the database opened): a second process started at the same moment leaves without touching
  // them. Which process shows the window is settled next, still before the data.
  const auto lock_file = profile_lock_file(*profile);
  const ProfileLock lock(lock_file);
  auto instance = shell::start(lock.state() == ProfileLock::State::busy, lock_file);
  if (!instance.ok()) startup_failed(instance.error());
  if (!instance.value()) return;  // another process shows the window
  // The data is opened while the web process starts (see shell::run): this process holds the
  // profile's lock, so no other one is on this data, whichever process the session bus names to
  // show the window.
  std::optional<store::Database> db;
  std::optional<Dispatcher> dispatcher;
  shell::Options options{
      .bundle = embedded_bundle(),
      .dispatcher = nullptr,
      .profile = *profile,
      .generated_path = {},  // all three made by open_data
      .generated = {},
      .theme = "dark",
      .window_state_file = window_state_file(env),
  };
  const auto open_data = [&](shell::Options& o) {
    // Writes that died with an earlier run (a crash, a power cut) left their temporary files.
    backup_sweep(app);
    // A database that cannot be opened or written is not fatal: the page shows why and keeps retrying.
    db.emplace(store::Database::open(profile->app, looks_like_backup));
    dispatcher.emplace(app, &*db);
    o.dispatcher = &*dispatcher;
    // Built on the worker thread, in order with the commands: the page parses it as JSON.
    o.generated_path = "/datos.json";
    o.generated = [&db] { return Served{"datos.json", "application/json; charset=utf-8", store::page_data_json(*db)}; };
    o.theme = stored_theme(*db);
  };
  auto shown = shell::run(*instance.value(), options, open_data);
  if (!shown.ok()) startup_failed(shown.error());
  if (!shown.value()) return;  // the running instance on the session bus shows it
  // The page backs up at close when it answers within the few seconds the window waits; a page slowed
  // down (a loaded machine) must not leave the last changes out of every backup. Every commit it made is
  // in the database, and the workers have finished with it by now: the host writes the backup itself
  // when the newest does not hold the data. Data that could not be read is never backed up, nor the
  // untouched example data of a first start (no one's, and beside the person's backups it would only
  // crowd them).
  if (const auto none = db->empty(); db->problem().empty() && !db->example_only() && none.ok() && !none.value()) {
    const auto written =
        write_backup(dispatcher->folder(), *db, BackupAsk{backup_name(std::chrono::system_clock::now()), true});
    // The window is gone: the terminal or the journal is all that can still be told.
    if (!written.ok()) std::fprintf(stderr, "%s Detalle: %s\n", kBackupNotWritten.data(), written.error().c_str());
  }
}

}  // namespace kivo
