// backup/: everything about backup files, in one folder.
//   format.hpp (here)  a backup's file name and its text: defined once, used by everything below
//   files.hpp          the backups folder and the file commands on it (write, read, list, delete)
//   slices.hpp         the stored slices a backup is checked against, with their shapes and names
//   parse.hpp          a backup's text read without building it (summaries, comparison, restore)
//   summary.hpp        what a backup holds, for the panel, with its cache of summaries
//   same_data.hpp      whether the newest backup already holds the data, with its one cache
//   of_database.hpp    backups written from the database
//   retention.hpp      which backups stay, decided after every backup written
//   folder.hpp         the folder's caches (the newest backup's data, the summaries), with one staleness rule
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivo {

// A backup's own name: "kivo-finanzas-YYYYMMDD-HHMMSS.json", the local time it was made. Every
// release lists, sorts and rotates backups by it; it never changes.
inline constexpr std::string_view kBackupNameHead = "kivo-finanzas-";
inline constexpr std::string_view kBackupNameTail = ".json";
// What the save dialog proposes when the page's own name does not pass the name check.
inline constexpr std::string_view kExportName = "kivo-finanzas.json";

// The own name of a backup made at `when`.
std::string backup_name(std::chrono::system_clock::time_point when);
// True for "kivo-finanzas-YYYYMMDD-HHMMSS.json" with digits where the stamp goes.
bool is_stamped(std::string_view name);
// The same name with its (first) stamp `seconds` later, whatever follows it (calendar arithmetic on
// the stamp itself); for a stamped or a marked name.
std::string stamped_later(std::string_view name, int seconds);

// A moment as the stamp writes it: local calendar fields.
struct Civil {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
Civil civil_now();

// Backups kept at least kMarkedDays whatever the count carry a mark after their stamp. Every release
// lists them (the name check leaves them whole, they begin "kivo-finanzas-") and restores them; the
// earlier releases' rotation only ever deleted the plain stamped form, so it never deletes these.
//   kivo-finanzas-YYYYMMDD-HHMMSS-antes-de-borrar.json            the data just before "Borrar todo"
//   kivo-finanzas-YYYYMMDD-HHMMSS-antes-de-restaurar.json         the data just before a restore
//   kivo-finanzas-YYYYMMDD-HHMMSS-restaurada-YYYYMMDD-HHMMSS.json a copy restored (at the second stamp)
enum class Mark { none, before_reset, before_restore, restored };

// What a name of our own form says; nothing for any other name (a stamp that names no real moment
// included: such a file is not one we wrote).
struct OwnName {
  Civil made;  // the first stamp: when the data was backed up
  Mark mark = Mark::none;
  Civil kept_since;  // when the mark was given (the first stamp but for a restored copy)
};
std::optional<OwnName> parse_own_name(std::string_view name);
// True for the stamped form and the marked forms above.
inline bool is_own_form(std::string_view name) { return parse_own_name(name).has_value(); }

// The name of a backup made at `when` carrying `mark` (before_reset or before_restore).
std::string marked_name(std::chrono::system_clock::time_point when, Mark mark);
// The name a copy of our form takes once restored at `when`: its first stamp kept, marked restored.
std::optional<std::string> restored_name(std::string_view name, std::chrono::system_clock::time_point when);
// Named as a backup is ("kivo-finanzas-…json"), stamped or not: what a folder of backups holds.
bool looks_like_backup(std::string_view name);

// The file's text: {"app":"vorediva","ver":1,"ts":<milliseconds since 1970>,"data":{<key>:<text>,…}},
// compact, each stored text a JSON string, in the order given: exactly what the page writes.
std::string backup_text(const std::vector<std::pair<std::string, std::string>>& data,
                        std::chrono::system_clock::time_point when);

// The same text made entry by entry, each entry's text given in pieces (a list's rows as they are read
// from the database), so the data is never held joined beside it. `room`: the bytes it is expected to
// take, asked for at once.
class BackupTextBuilder {
 public:
  explicit BackupTextBuilder(std::chrono::system_clock::time_point when, std::size_t room = 0);
  void entry(std::string_view key);
  void piece(std::string_view bytes);
  // False once a piece held bytes that are no UTF-8: backup_text's replacement signs need the whole
  // text, so such data is written from its joined texts instead.
  bool whole_utf8() const { return utf8_; }
  // The text, taken out of the builder.
  std::string finish();
  // The text made so far, which a caller writing it as it goes may take away (clear) at any point.
  std::string& made() { return out_; }
  // The end of the text, once every entry is given.
  void close();

 private:
  std::string out_;
  bool open_ = false;
  bool first_ = true;
  bool utf8_ = true;
};

}  // namespace kivo
