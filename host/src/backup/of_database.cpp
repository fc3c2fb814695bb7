#include "backup/of_database.hpp"

#include <algorithm>
#include <functional>

#include "backup/files.hpp"
#include "backup/same_data.hpp"
#include "os/files.hpp"

namespace kivo {
namespace {

// The name `ask` writes under: its stamp, with the mark asked for.
std::string name_for(const BackupAsk& ask) {
  if (ask.mark == Mark::none) return ask.name;
  const std::string plain = marked_name(std::chrono::system_clock::now(), Mark::none);
  std::string marked = marked_name(std::chrono::system_clock::now(), ask.mark);
  if (!is_stamped(ask.name)) return marked;
  // The page's stamp, with the mark's words after it.
  return ask.name.substr(0, ask.name.size() - kBackupNameTail.size()) +
         marked.substr(plain.size() - kBackupNameTail.size());
}

bool marked(const std::string& name) {
  const auto own = parse_own_name(name);
  return own && own->mark != Mark::none;
}

using Answer = Result<std::optional<std::string>>;

// What a backup of data that `holder` already holds answers without being written, when it need not be.
std::optional<Answer> without_writing(const std::optional<std::string>& holder, const BackupAsk& ask) {
  if (ask.only_if_changed && holder) return Answer::success(std::nullopt);
  // Two backups in a row never hold the same data: the one there stands for this one, unless this
  // one is marked and that one is not (it then gives way once the marked one is written).
  if (holder && (ask.mark == Mark::none || marked(*holder))) return Answer::success(*holder);
  return std::nullopt;
}

// A backup written as `name`: remembered, the one of the same data deleted, then the rotation.
Answer after_written(BackupFolder& folder, std::string name, std::uint64_t fingerprint,
                     const std::optional<std::string>& holder, const BackupAsk& ask, bool example) {
  folder.remember(name, fingerprint);
  if (holder && std::find(ask.spare.begin(), ask.spare.end(), *holder) == ask.spare.end()) {
    (void)backup_delete(folder.app(), *holder);
  }
  // A backup of the example data takes no one's place: no rotation follows it, and the later ones
  // of this run neither count nor delete it.
  if (example && ask.mark == Mark::none) {
    folder.set_example(name);
  } else {
    folder.rotate(ask.spare);
  }
  return Answer::success(std::move(name));
}

// The backup's text made while the rows are read and written to the file a block at a time, each
// entry's text hashed on the way.
class ToFile final : public store::Database::Reader {
 public:
  ToFile(std::chrono::system_clock::time_point when, const os::Put& put) : text_(when, kBlock), put_(put) {}
  void slice(std::string_view key) override {
    end_entry();
    text_.entry(key);
    key_ = key;
    hash_ = TextHash{};
    start_.clear();
    length_ = 0;
  }
  void piece(std::string_view bytes) override {
    text_.piece(bytes);
    hash_.add(bytes);
    // The first bytes and the length tell an empty list ("[]") without keeping the text.
    if (start_.size() < 3) start_.append(bytes.substr(0, 3 - start_.size()));
    length_ += bytes.size();
    if (text_.made().size() >= kBlock) send();
  }
  bool whole_utf8() const { return text_.whole_utf8(); }
  // The end of the text written; the data's fingerprint.
  std::uint64_t finish() {
    end_entry();
    text_.close();
    send();
    return fingerprint_of(std::move(hashed_));
  }

 private:
  // A block small enough to stay in the processor's cache between its making and its writing.
  static constexpr std::size_t kBlock = std::size_t{256} * 1024;
  void send() {
    // Once the file takes no more, the rest is still read (the fingerprint) but no longer sent.
    if (sending_) sending_ = put_(text_.made());
    text_.made().clear();
  }
  void end_entry() {
    if (key_ && fingerprinted(*key_)) {
      std::optional<std::uint64_t> h = hash_.value();
      if (length_ == 2 && empty_as_missing(*key_, start_)) h.reset();
      hashed_.emplace_back(*key_, h);
    }
    key_.reset();
  }
  BackupTextBuilder text_;
  const os::Put& put_;
  bool sending_ = true;
  std::optional<std::string> key_;
  TextHash hash_;
  std::string start_;
  std::size_t length_ = 0;
  std::vector<std::pair<std::string, std::optional<std::uint64_t>>> hashed_;
};

}  // namespace

Result<std::optional<std::string>> write_backup(BackupFolder& folder, const store::Slices& slices, const BackupAsk& ask,
                                                bool example) {
  const auto fingerprint = data_fingerprint(slices);
  const auto holder = folder.holder(fingerprint);
  if (auto answer = without_writing(holder, ask)) return *answer;
  auto written = backup_write(folder.app(), name_for(ask), backup_text(slices, std::chrono::system_clock::now()));
  if (!written.ok()) return Answer::failure(written.error());
  return after_written(folder, std::move(written.value()), fingerprint, holder, ask, example);
}

Result<std::optional<std::string>> write_backup(BackupFolder& folder, store::Database& db, const BackupAsk& ask) {
  // Read once, straight into the file a block at a time: the data is never held whole, neither
  // joined nor quoted (at 200,000 movements, tens of megabytes made and written again). Whether the
  // file is wanted is known once the data is read; until then it is only a temporary file.
  bool made = false;
  bool by_texts = false;
  std::optional<std::string> failed;
  std::uint64_t fingerprint = 0;
  std::optional<std::string> holder;
  std::optional<Answer> answer;
  auto written = backup_write_made(folder.app(), name_for(ask), [&](const os::Put& put) {
    made = true;
    ToFile file(std::chrono::system_clock::now(), put);
    if (auto read = db.read_each(file); !read.ok()) {
      failed = read.error();
      return false;
    }
    if (!file.whole_utf8()) {
      by_texts = true;
      return false;
    }
    fingerprint = file.finish();
    holder = folder.holder(fingerprint);
    answer = without_writing(holder, ask);
    return !answer;
  });
  if (failed) return Answer::failure(*failed);
  if (answer) return *answer;
  // Bytes that are no UTF-8 (never from the page), or a file that could not even be begun: as from
  // the joined texts, with the answers that gives (a backup that need not be written is not).
  if (by_texts || !made) {
    auto all = db.read_all();
    if (!all.ok()) return Answer::failure(all.error());
    return write_backup(folder, all.value(), ask, db.example_only());
  }
  if (!written.ok()) return Answer::failure(written.error());
  return after_written(folder, std::move(written.value()), fingerprint, holder, ask, db.example_only());
}

}  // namespace kivo
