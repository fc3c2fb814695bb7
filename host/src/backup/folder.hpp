// The backups folder's caches, in one object the dispatcher owns: the backup known to hold the data
// last backed up (its name and its data's fingerprint) and the panel's summaries. One staleness rule
// for both: an entry stands while the file of its name is the very file it was made from (same inode,
// size and change time: os::Entry); a file written, replaced or deleted under another name changes
// nothing. The summaries are asked for on the reader thread, everything else on the worker.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/data_home.hpp"
#include "base/result.hpp"
#include "os/files.hpp"

namespace kivo {

class BackupFolder {
 public:
  explicit BackupFolder(DataHome app) : app_(std::move(app)) {}

  const DataHome& app() const { return app_; }

  // The panel's summary of `name` (summary.hpp), made once per version of the file.
  Result<nlohmann::json> summary(const std::string& name);

  // The name of a backup that holds data of `fingerprint`: the one this process last wrote or
  // restored when it still stands, else the newest of our form in the folder. Nothing when neither
  // holds it (or neither can be read: one backup too many is harmless).
  std::optional<std::string> holder(std::uint64_t fingerprint);

  // `name` was just written, or restored, with data of this fingerprint.
  void remember(const std::string& name, std::uint64_t fingerprint);

  // The rotation, after a backup was written: deletes what retention.hpp gives up, never `spare`.
  // A file that cannot be deleted goes at the next one.
  void rotate(const std::vector<std::string>& spare = {});

  // `name` holds the example data: the rotations of this run neither count it nor delete it.
  void set_example(const std::string& name);

 private:
  // The file `name` of the folder as it is now; nothing for anything but a regular file.
  std::optional<os::Entry> look(const std::string& name) const;

  struct Summary {
    os::Entry file;
    nlohmann::json summary;
  };
  struct Held {
    std::string name;
    os::Entry file;
    std::uint64_t fingerprint;
  };

  DataHome app_;
  std::mutex mutex_;
  std::map<std::string, Summary, std::less<>> summaries_;
  std::optional<Held> held_;
  std::string example_;
};

}  // namespace kivo
