// The host's peak memory for one large backup file in the backups folder, each reader in a process of
// its own (peak resident set, from the kernel): the panel's summary, the comparison with the newest
// backup ("only when changed") and the restore. Two files of SIZE_MB (default 300) megabytes: a real
// backup (movements as the page writes them) and one of empty objects in the movements' text.
//   bench/run-backup-memory      SIZE_MB=100 bench/run-backup-memory
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "backup/files.hpp"
#include "backup/summary.hpp"
#include "bridge/dispatcher.hpp"
#include "backup/of_database.hpp"
#include "store/database.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes `name` in `dir`, its movements' text made of `record` repeated until the file has `bytes`.
void write_file(const fs::path& path, std::uint64_t bytes, const std::string& record) {
  std::ofstream out(path, std::ios::binary);
  out << R"({"app":"vorediva","ver":1,"ts":1765000000000,"data":{"kivoFin_theme":"\"dark\"","kivoFin_tasa":"92.47",)"
      << R"("kivoFin_saldos":"{\"efectivo\":120,\"zelle\":260,\"binance\":85,\"pm\":3900,\"bsBanco\":1850}",)"
      << R"("kivoFin_movs":"[)";
  std::uint64_t written = 300;
  std::string chunk;
  for (int i = 0; written < bytes; ++i) {
    if (i > 0) chunk += ',';
    chunk += record;
    if (chunk.size() > (1 << 20)) {
      written += chunk.size();
      out << chunk;
      chunk.clear();
    }
  }
  out << chunk << R"(]","kivoFin_sobres":"[]","kivoFin_metas":"[]","kivoFin_vales":"[]"}})";
}

// Runs `work` in a child process: its peak resident set in MiB and its time, or -1 when it failed.
void measure(const char* what, double file_mib, const std::function<bool()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double peak = usage.ru_maxrss / 1024.0;
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::printf("%-44s peak %8.1f MiB  (%4.2f× the file)  %6.1f s  %s\n", what, peak, peak / file_mib, secs,
              ok ? "ok" : (WIFSIGNALED(status) ? "CRASHED" : "refused"));
  std::fflush(stdout);
}

}  // namespace

int main() {
  const std::uint64_t mib = std::getenv("SIZE_MB") ? std::strtoull(std::getenv("SIZE_MB"), nullptr, 10) : 300;
  const fs::path base = fs::temp_directory_path() / ("kivo-bench-backup-" + std::to_string(::getpid()));
  const fs::path copias = base / "ve.kivo.Vorediva" / "copias";
  fs::create_directories(copias);
  kivo::AppHandle app{"ve.kivo.Vorediva", [&] { return std::optional<fs::path>(base); }};

  const std::string movement =
      R"({\"id\":1765000000123,\"tipo\":\"gasto\",\"monto\":12.5,\"cur\":\"USD\",\"cuenta\":\"efectivo\",)"
      R"(\"cat\":\"comida\",\"desc\":\"Panadería y charcutería\",\"fecha\":\"5 ene.\",\"ts\":1765000000123})";
  const struct {
    const char* label;
    const char* name;
    std::string record;
  } files[] = {{"real backup", "kivo-finanzas-20990101-000000.json", movement},
               {"empty objects", "kivo-finanzas-20990101-000001.json", "{}"}};
  std::printf("backup files of %llu MiB; the process before reading: ", static_cast<unsigned long long>(mib));
  measure("(an empty child, for reference)", static_cast<double>(mib), [] { return true; });

  for (const auto& f : files) {
    write_file(copias / f.name, mib << 20, f.record);
    const double size = static_cast<double>(fs::file_size(copias / f.name)) / (1 << 20);
    const std::string label = f.label;
    measure((label + ": summary (panel)").c_str(), size, [&] { return kivo::backup_summary(app, f.name).ok(); });
    measure((label + ": comparison with the newest").c_str(), size, [&] {
      auto db = kivo::store::Database::open(base / "ve.kivo.Vorediva");
      (void)db.commit({{"kivoFin_tasa", "1", std::nullopt}});
      const auto r = kivo::dispatch(kivo::CommandContext{app, &db}, "store_backup",
                                    {{"name", "kivo-finanzas-20990101-000009.json"}, {"if_changed", true}});
      fs::remove(copias / "kivo-finanzas-20990101-000009.json");
      return r.ok;
    });
    measure((label + ": restore").c_str(), size, [&] {
      fs::remove_all(base / "db");
      auto db = kivo::store::Database::open(base / "db");
      const auto r = kivo::dispatch(kivo::CommandContext{app, &db}, "store_restore", {{"name", f.name}});
      if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
      return r.ok;
    });
    fs::remove(copias / f.name);
    fs::remove_all(base / "db");
  }
  fs::remove_all(base);
  return 0;
}
