// store/: the database, and nothing else: opening it (and refusing what stands at its place), the
// rows of list slices, the data script the page reads at start (page_data.hpp). Backups of it are in
// backup/, the commands that reach it in bridge/.
//
// The household's data: every slice ("kivoFin_" + name → the JSON text the page wrote) in one SQLite
// file, committed in transactions. The host never interprets a slice; list slices are kept one row
// per element so that one new movement is one row written, not the whole list again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

struct sqlite3;

namespace kivo::store {

inline constexpr std::string_view kPrefix = "kivoFin_";
inline constexpr std::string_view kFileName = "datos.sqlite3";
inline constexpr int kSchemaVersion = 1;
// The answer to a splice of a slice that is not kept as rows: the page sends the whole text instead.
inline constexpr std::string_view kNeedsWhole = "kivo:entero";
// A damaged file set aside is kept whole under its name with this and the moment:
// "datos.sqlite3.danado-YYYYMMDD-HHMMSS".
inline constexpr std::string_view kAsideMark = ".danado-";
// A commit that failed and whose remains could not be cut off the log: the next start may find it.
inline constexpr std::string_view kUnsure =
    "El disco falló al guardar y no se pudo confirmar si el cambio quedó guardado: al abrir de nuevo la app verás "
    "lo que quedó en el disco.";

// Replace the elements [start, start + remove) of a list slice with `insert` (element texts).
struct Splice {
  std::size_t start = 0;
  std::size_t remove = 0;
  std::vector<std::string> insert;
};

struct Change {
  std::string key;
  std::optional<std::string> text;  // the whole new text, or
  std::optional<Splice> splice;     // a change of some elements of a list slice
};

using Slices = std::vector<std::pair<std::string, std::string>>;

class Database {
 public:
  // Opens <folder>/datos.sqlite3, making the folder (0700) and the file (0600) when missing. Never
  // fails: a database that cannot be used says why in problem(), and its file is left as it was.
  // With `is_backup`, an empty file beside backups so named is damaged, not a first start.
  static Database open(const std::filesystem::path& folder, bool (*is_backup)(std::string_view) = nullptr);

  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Empty when the data can be read and written; otherwise a Spanish sentence with the reason.
  const std::string& problem() const { return problem_; }
  // The file exists but is not a database of ours that can be read: it is never written to.
  bool damaged() const { return damaged_; }
  const std::filesystem::path& file() const { return file_; }

  // Every slice in the order in which it was first written.
  Result<Slices> read_all();
  // What read_each hands over: a slice's key, then its text in pieces, in order (a list slice's rows
  // with the brackets and commas between them), never joined; then the next slice's key.
  class Reader {
   public:
    virtual ~Reader() = default;
    virtual void slice(std::string_view key) = 0;
    virtual void piece(std::string_view bytes) = 0;
  };
  // read_all's slices, checked as it checks them, handed to `reader` as they are read: a backup
  // written from them never holds the whole data twice. On a failure what was handed is no data.
  Done read_each(Reader& reader);
  // All of `changes` or none of them. The failure text carries the system's reason. With `verify`,
  // every whole text is read back inside the transaction and must come back byte for byte.
  Done commit(const std::vector<Change>& changes, bool verify = false);
  // One slice's stored text; nothing when it is not stored.
  Result<std::optional<std::string>> read_one(const std::string& key);
  // The backup file's "data" object: full key → stored text.
  Result<nlohmann::ordered_json> snapshot();
  // Writes a backup's entries, taken out of it and checked (backup/parse.hpp), in one transaction;
  // the slices the backup lacks keep their values. Over a damaged file (or one of a newer version),
  // the person asked for this data: a new file is made beside it holding the backup, and only once
  // that is complete is the damaged one set aside, kept whole under
  // "datos.sqlite3.danado-YYYYMMDD-HHMMSS", and the new one put in its place.
  Done restore(const std::vector<Change>& changes);
  // True when no slice is stored (a first start, or the first start after the web view's storage).
  Result<bool> empty();
  // True while the data is what the first commit into an empty database put there: the page's
  // example data (an import, a restore or any later commit ends it). Its backup pushes none out.
  bool example_only() const { return example_.value_or(false); }
  // A damaged file an earlier start set aside ("datos.sqlite3.danado-…", the newest) when this start
  // found no database at all: the person's data may be in it, or in a backup. Empty otherwise.
  const std::string& found_aside() const { return found_aside_; }

 private:
  Database() = default;
  void connect();
  // Why the tables are not ours (missing, other columns, others beside them); nothing when they are.
  std::optional<std::string> foreign_schema(int version);
  int migrate(int from);
  Done ensure_writable();
  Done renumber(const std::string& key);
  Done write_changes(const std::vector<Change>& changes, bool verify);
  Done restore_into_new(const std::vector<Change>& changes);
  void look_for_aside();
  Done write_whole(const std::string& key, const std::string& text);
  Done write_splice(const std::string& key, const Splice& splice);
  // Changes whenever another connection commits to the file; this one's own commits leave it.
  std::int64_t data_version();
  void close();

  sqlite3* db_ = nullptr;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::string problem_;
  bool damaged_ = false;
  bool read_only_ = false;
  // Opened read-only on a file no start has finished making: it holds no slice yet.
  bool fresh_ = false;
  // The file was there at start but could not be opened for writing: commits try again each time,
  // since what the page holds came from it.
  bool existed_ = false;
  bool read_ok_ = false;
  std::optional<bool> example_;
  std::string found_aside_;
  bool (*is_backup_)(std::string_view) = nullptr;
  // The data_version at which every stored text was last found to be JSON (none: check them all).
  std::optional<std::int64_t> checked_version_;
};

}  // namespace kivo::store
