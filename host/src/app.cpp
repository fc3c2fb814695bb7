#include "app.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backup.hpp"
#include "bundle.hpp"
#include "config.hpp"
#include "dispatcher.hpp"
#include "paths.hpp"
#include "shell/shell.hpp"
#include "store/page_data.hpp"
#include "store/private_dirs.hpp"

namespace kivo {
namespace {

[[noreturn]] void startup_failed(const std::string& reason) {
  std::fprintf(stderr, "error al iniciar %.*s: %s\n", static_cast<int>(config::product_name.size()),
               config::product_name.data(), reason.c_str());
  std::exit(101);
}

}  // namespace

void run() {
  const AppHandle app = default_app_handle();
  // Writes that died with an earlier run (a crash, a power cut) left their temporary files.
  backup_sweep(app);
  const auto profile = profile_dirs(process_env());
  if (!profile) {
    startup_failed("no se puede determinar la carpeta de datos del usuario (ni XDG_DATA_HOME ni HOME)");
  }
  // Our folders exist, private, before the web view makes its own inside them. A folder that cannot
  // be made is not fatal: the database reports it and the page shows it.
  for (const auto& dir : {profile->data, profile->cache}) (void)store::make_private_dir(dir);
  store::Database db = store::Database::open(profile->data.parent_path());
  const Dispatcher dispatcher(app, &db);
  const shell::Options options{
      .bundle = embedded_bundle(),
      .dispatcher = &dispatcher,
      .profile = *profile,
      .generated = [&db](std::string_view path) -> std::optional<Served> {
        if (path != "/datos.js") return std::nullopt;
        return Served{"datos.js", "text/javascript; charset=utf-8", store::page_data_script(db)};
      },
  };
  if (auto failure = shell::run(options)) startup_failed(*failure);
}

}  // namespace kivo
