// The host's backup of a large database ("Respaldar ahora", the command store_backup) beside what the
// disk itself needs to write and sync the same bytes, interleaved, ROUNDS times (default 5), with the
// machine's load beside each round. Beside them, the backup's parts: the rows read, the rows read and
// quoted into the file's text, and the whole text written and synced. MOVS movements (default 200,000) as the page stores them.
//   bench/run-backup-speed      MOVS=20000 ROUNDS=9 bench/run-backup-speed
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backup/files.hpp"
#include "backup/format.hpp"
#include "backup/same_data.hpp"
#include "bridge/dispatcher.hpp"
#include "store/database.hpp"

namespace fs = std::filesystem;

namespace {

double ms_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one.empty() ? "?" : one;
}

double median(std::vector<double> xs) {
  std::sort(xs.begin(), xs.end());
  const size_t m = xs.size() / 2;
  return xs.size() % 2 ? xs[m] : (xs[m - 1] + xs[m]) / 2;
}

// A movement as the page writes it (Latin-1 descriptions, five accounts, two currencies).
std::string movement(int i) {
  static const char* const descs[] = {"Mercado semanal", "Pasaje", "Farmacia", "Luz y agua", "Panadería",
                                      "Quincena",        "Remesa de mi tía"};
  static const char* const cuentas[][2] = {
      {"efectivo", "USD"}, {"zelle", "USD"}, {"binance", "USD"}, {"pm", "BS"}, {"bsBanco", "BS"}};
  const long long ts = 1765000000000LL - static_cast<long long>(i) * 788400LL;
  const bool ingreso = i % 9 == 0;
  const bool bs = i % 5 >= 3;
  return "{\"id\":" + std::to_string(ts * 1000 + i % 1000) + ",\"tipo\":\"" + (ingreso ? "ingreso" : "gasto") +
         "\",\"cat\":\"" + (ingreso ? "sueldo" : "comida") + "\",\"desc\":\"" + descs[i % 7] +
         "\",\"monto\":" + std::to_string(bs ? 150 + i % 400 : 3 + i % 60) + ",\"cur\":\"" + cuentas[i % 5][1] +
         "\",\"cuenta\":\"" + cuentas[i % 5][0] + "\",\"fecha\":\"" + std::to_string(1 + i % 28) +
         " ene\",\"ts\":" + std::to_string(ts) + "}";
}

// What the disk needs for the same bytes: a new file written, synced and closed.
void disk_floor(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int main() {
  const int movs = std::getenv("MOVS") ? std::atoi(std::getenv("MOVS")) : 200000;
  const int rounds = std::getenv("ROUNDS") ? std::atoi(std::getenv("ROUNDS")) : 5;
  // Beside the build, on the disk a person's data would be on (not a memory file system).
  const fs::path base = fs::current_path() / "build" / "bench" / ("backup-speed-" + std::to_string(::getpid()));
  const fs::path folder = base / "ve.kivo.Vorediva";
  fs::create_directories(folder / "copias");
  kivo::AppHandle app{"ve.kivo.Vorediva", [&] { return std::optional<fs::path>(base); }};

  auto db = kivo::store::Database::open(folder);
  {
    std::string list = "[";
    for (int i = 0; i < movs; ++i) {
      if (i > 0) list += ',';
      list += movement(i);
    }
    list += ']';
    const auto made = db.commit({{"kivoFin_theme", "\"dark\"", std::nullopt},
                                 {"kivoFin_tasa", "92.47", std::nullopt},
                                 {"kivoFin_saldos", R"({"efectivo":120,"zelle":260,"binance":85,"pm":3900})",
                                  std::nullopt},
                                 {"kivoFin_movs", list, std::nullopt}});
    if (!made.ok()) {
      std::fprintf(stderr, "%s\n", made.error().c_str());
      return 1;
    }
  }
  // The page's data at start reads everything once, as the app does before any backup.
  const double first = ms_of([&] { (void)db.read_all(); });
  const auto all = db.read_all().value();
  const std::string text = kivo::backup_text(all, std::chrono::system_clock::now());
  std::printf("%d movements, a backup of %.1f MB; the first reading of the data (every text checked): %.0f ms\n",
              movs, static_cast<double>(text.size()) / 1e6, first);
  std::printf("%-8s %10s %10s %10s %10s %10s %10s %8s\n", "round", "backup", "disk", "ratio", "rows", "+quoted",
              "write", "load");

  std::vector<double> backup, disk, read, build, write;
  for (int r = 0; r < rounds; ++r) {
    const double d = ms_of([&] { disk_floor(base / "floor.json", text); });
    fs::remove(base / "floor.json");
    // The command the page sends, as it reaches the worker: all of it, from the database to the file.
    const double b = ms_of([&] {
      const auto reply = kivo::dispatch(kivo::CommandContext{app, &db}, "store_backup",
                                        {{"name", kivo::backup_name(std::chrono::system_clock::now())}});
      if (!reply.ok) std::fprintf(stderr, "%s\n", reply.error.c_str());
    });
    // Its parts, one by one: the rows read (nothing done with them), the rows read and quoted into
    // the file's text (its blocks dropped), and the whole text written and synced.
    struct Nothing final : kivo::store::Database::Reader {
      void slice(std::string_view) override {}
      void piece(std::string_view) override {}
    } nothing;
    const double rd = ms_of([&] { (void)db.read_each(nothing); });
    struct Quoted final : kivo::store::Database::Reader {
      kivo::BackupTextBuilder text{std::chrono::system_clock::now(), 1 << 18};
      void slice(std::string_view key) override { text.entry(key); }
      void piece(std::string_view bytes) override {
        text.piece(bytes);
        if (text.made().size() >= (1 << 18)) text.made().clear();
      }
    } quoted;
    const double tx = ms_of([&] { (void)db.read_each(quoted); });
    const double wr = ms_of([&] { (void)kivo::backup_write(app, "kivo-finanzas-20990101-000000.json", text); });
    for (const auto& e : fs::directory_iterator(folder / "copias")) fs::remove(e.path());
    backup.push_back(b);
    disk.push_back(d);
    read.push_back(rd);
    build.push_back(tx);
    write.push_back(wr);
    std::printf("%-8d %7.0f ms %7.0f ms %9.1f× %7.0f ms %7.0f ms %7.0f ms %8s\n", r + 1, b, d, b / d, rd, tx, wr,
                load_average().c_str());
  }
  std::printf("%-8s %7.0f ms %7.0f ms %9.1f× %7.0f ms %7.0f ms %7.0f ms   (medians; target: backup ≤ 5× disk)\n",
              "median", median(backup), median(disk), median(backup) / median(disk), median(read), median(build),
              median(write));
  fs::remove_all(base);
  return 0;
}
