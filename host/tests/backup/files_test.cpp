/*
 * Runs the backup commands on real files under a temporary home and compares their answers with
 * what is then on disk. The fixture points a DataHome at that home and works out the backup
 * folder's path by itself, so tests can plant files behind the commands' back or look at the raw
 * entries afterwards. Expected system errors are given as a pair of codes, since Linux and Windows
 * report the same failure differently, and cases that need links, FIFOs or file size limits are
 * built only outside Windows. The last test checks the UTF-8 validator alone, without the fixture.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "backup/files.hpp"
#include "backup/summary.hpp"
#include "base/utf8.hpp"
#include "platform.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using testing::kAccessDenied;
using testing::kAlreadyExists;
using testing::kFileNotFound;
using testing::os_text;
using testing::put;
using testing::slurp;

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class BackupCommands : public ::testing::Test {
 protected:
  // Must stay the first member: app's lambda and dir's initializer both read it.
  testing::TempDir home;
  // The home is looked up through a function, which lets a test put its own folder there, or none
  // at all.
  DataHome app{"ve.kivo.Vorediva", [this] { return std::optional(home.path()); }};
  // Only a path: nothing is created here. It is spelled out rather than asked of app, so a change
  // of location in the code under test shows up as a failure.
  fs::path dir = home.path() / "ve.kivo.Vorediva" / "copias";

  // Every entry of the folder as the file system sees it, temporary files included.
  std::vector<std::string> raw_entries() const {
    // The iterator throws when the folder is missing, so something must have made it first. Its
    // order is unspecified, hence the sort before comparing.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The fixture has not made the folder, so finding it afterwards shows that listing did.
TEST_F(BackupCommands, ListOnANewInstallationMakesTheFolderAndIsEmpty) {
  auto listed = backup_list(app);
  ASSERT_TRUE(listed.ok()) << listed.error();
  EXPECT_TRUE(listed.value().empty());
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(BackupCommands, WriteStoresExactlyTheUtf8BytesAndReadGivesThemBack) {
  // The contents need not be JSON. The fourth gives its length, 10 (3 letters, the NUL, 6
  // letters), because a string built from the bare literal would stop at the NUL; the last is 3
  // MiB.
  const std::string contents[] = {
      "",
      R"({"app":"kivo-finanzas","ver":1,"data":{}})",
      "Bs 1.234,56 − ＋ ✕ \xC2\xA0 🙂 👨‍👩‍👧",
      std::string("nul\0inside", 10),
      std::string(3 << 20, 'x'),
  };
  // One name serves all the contents, so every pass after the first also replaces a file of
  // another length.
  for (const auto& c : contents) {
    ASSERT_TRUE(backup_write(app, "mi-copia.json", c).ok());
    EXPECT_EQ(slurp(dir / "mi-copia.json"), c);  // no BOM, nothing added
    auto read = backup_read(app, "mi-copia.json");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), c);
  }
}

TEST_F(BackupCommands, WritingANameTwiceLeavesOneFileWithTheSecondContent) {
  // The longer text goes first: an overwrite in place that did not truncate would leave its tail
  // after "second".
  ASSERT_TRUE(backup_write(app, "a.json", "first, and longer than the second").ok());
  ASSERT_TRUE(backup_write(app, "a.json", "second").ok());
  EXPECT_EQ(raw_entries(), std::vector<std::string>{"a.json"});  // no temporary file left either
  EXPECT_EQ(slurp(dir / "a.json"), "second");
}

// The space, the slash and the "é" are dropped from the name. Write, read and delete must shorten
// it alike, or a backup could be written and then not be found under the name the caller knows.
TEST_F(BackupCommands, AShortenedNameReachesTheSameFileForEveryCommand) {
  ASSERT_TRUE(backup_write(app, "mi copia/é.json", "hola").ok());
  EXPECT_EQ(raw_entries(), std::vector<std::string>{"micopia.json"});
  auto read = backup_read(app, "mi copia/é.json");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), "hola");
  ASSERT_TRUE(backup_delete(app, "mi copia/é.json").ok());
  EXPECT_TRUE(raw_entries().empty());
}

TEST_F(BackupCommands, ARefusedNameChangesNothingButTheFolder) {
  // " /é" consists only of characters that shortening drops, so nothing of it would remain as a
  // name.
  for (const char* name : {"../x", "", ".", "..", "...", " /é"}) {
    auto w = backup_write(app, name, "x");
    auto r = backup_read(app, name);
    auto d = backup_delete(app, name);
    for (const auto* error : {&w.error(), &r.error(), &d.error()}) EXPECT_EQ(*error, kInvalidName) << name;
    EXPECT_FALSE(w.ok() || r.ok() || d.ok());
  }
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(raw_entries().empty());
  // This is where "../x" would land if it were joined to the backup folder as it stands.
  EXPECT_FALSE(fs::exists(home.path() / "ve.kivo.Vorediva" / "x"));
}

TEST_F(BackupCommands, ReadingAMissingFileGivesTheSystemTextWithCode2) {
  auto read = backup_read(app, "nada.json");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), os_text(ENOENT, kFileNotFound));
  // ENOENT and Windows' ERROR_FILE_NOT_FOUND are both 2, so the ending is the same on both
  // systems.
  EXPECT_TRUE(read.error().ends_with(" (os error 2)"));
}

TEST_F(BackupCommands, ReadingBytesThatAreNotUtf8Fails) {
  // Called for its side effect: the folder has to exist before put can write into it directly.
  ASSERT_TRUE(backup_list(app).ok());
  // The byte 0xFF occurs nowhere in UTF-8. The file is planted by hand so that the check in the
  // reader is what gets tested.
  put(dir / "roto.json", "{\"a\":\"\xFF\"}");
  auto read = backup_read(app, "roto.json");
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), kInvalidUtf8);
}

// Whatever sits in the folder under a backup's name, the reader takes only a regular file of a sane
// size, never through a link, and answers at once: nothing here may block or eat memory.
TEST_F(BackupCommands, TheReaderRefusesWhatIsNotABackupFile) {
  ASSERT_TRUE(backup_list(app).ok());
  std::vector<std::pair<const char*, std::string_view>> cases;
#ifndef _WIN32
  // Links and FIFOs (Wine makes no links: CreateSymbolicLinkW reports success and makes nothing).
  put(home.path() / "secreto.txt", "text from outside the folder");
  // A reader that followed this link would never reach the end of the data.
  fs::create_symlink("/dev/zero", dir / "cero.json");
  fs::create_symlink(home.path() / "secreto.txt", dir / "fuera.json");
  // Opening a FIFO for reading normally waits for a writer; none comes here, so a plain open would
  // hang the test.
  ASSERT_EQ(::mkfifo((dir / "tubo.json").c_str(), 0600), 0);
  cases = {{"cero.json", kLinkRefused}, {"fuera.json", kLinkRefused}, {"tubo.json", kNotAFile}};
#endif
  fs::create_directories(dir / "carpeta.json");
  {
    // The temporary stream creates the file and closes it at once, because resize_file needs an
    // existing one.
    std::ofstream(dir / "enorme.json");
    // One byte over the limit is the smallest size that has to be refused.
    fs::resize_file(dir / "enorme.json", kMaxBackupSize + 1);  // sparse: takes no disk
  }
  put(dir / "kivo-finanzas-20260101-000000.json", "the real one");
  cases.insert(cases.end(), {{"carpeta.json", kNotAFile}, {"enorme.json", kTooLarge}});
  for (const auto& [name, error] : cases) {
    auto read = backup_read(app, name);
    ASSERT_FALSE(read.ok()) << name;
    EXPECT_EQ(read.error(), error) << name;
  }
  // A name the check would change is never listed, so nothing can act on the entry it shortens to.
  put(dir / "kivo-finanzas-20260101-000000 .json", "a look-alike");
  auto listed = backup_list(app);
  ASSERT_TRUE(listed.ok());
  // Counted rather than compared as a whole list, since the folder also holds the entries planted
  // above.
  EXPECT_EQ(std::count(listed.value().begin(), listed.value().end(), "kivo-finanzas-20260101-000000 .json"), 0);
  EXPECT_EQ(std::count(listed.value().begin(), listed.value().end(), "kivo-finanzas-20260101-000000.json"), 1);
  // The same file, once back under the limit, reads.
  fs::resize_file(dir / "enorme.json", 1 << 20);
  // What is left is 1 MiB of zero bytes, which is valid UTF-8, so nothing but the size had kept it
  // from being read.
  EXPECT_TRUE(backup_read(app, "enorme.json").ok());
}

// The values under "data" are themselves texts holding JSON. The count comes from parsing the
// movements text, while the other two are handed back unparsed: "92.47" stays a string.
TEST_F(BackupCommands, ASummaryCarriesTheCountAndTheTextsTheTotalNeeds) {
  using nlohmann::json;
  ASSERT_TRUE(backup_list(app).ok());
  // A movements text that is cut short, is not an array or is missing counts as 0, and the summary
  // still succeeds. In the third case the top-level elements are an array, an object, a string and
  // a null, so the count is 4, not the number of nested values.
  const std::pair<std::string, json> cases[] = {
      {R"({"app":"vorediva","data":{"kivoFin_movs":"[{},{}]","kivoFin_saldos":"{\"pm\":5}","kivoFin_tasa":"92.47"}})",
       {{"movimientos", 2}, {"saldos", "{\"pm\":5}"}, {"tasa", "92.47"}}},
      {R"({"data":{"kivoFin_movs":"[1,"}})", {{"movimientos", 0}, {"saldos", nullptr}, {"tasa", nullptr}}},
      // Only the list's own elements count, whatever they hold.
      {R"({"data":{"kivoFin_movs":"[[1,2],{\"a\":[3]},\"x\",null]"}})",
       {{"movimientos", 4}, {"saldos", nullptr}, {"tasa", nullptr}}},
      {R"({"data":{"kivoFin_movs":"{\"a\":[1,2]}"}})", {{"movimientos", 0}, {"saldos", nullptr}, {"tasa", nullptr}}},
      {R"({"data":[1]})", {{"movimientos", 0}, {"saldos", nullptr}, {"tasa", nullptr}}},
      {R"({"app":"vorediva"})", {{"movimientos", 0}, {"saldos", nullptr}, {"tasa", nullptr}}},
  };
  for (const auto& [text, expected] : cases) {
    put(dir / "kivo-finanzas-20260101-000000.json", text);
    auto got = backup_summary(app, "kivo-finanzas-20260101-000000.json");
    ASSERT_TRUE(got.ok()) << text;
    EXPECT_EQ(got.value(), expected) << text;
  }
  // A file written again under the same name (a write renames a new file over it) is read again.
  ASSERT_TRUE(backup_write(app, "mi-copia.json", R"({"data":{"kivoFin_movs":"[1]"}})").ok());
  EXPECT_EQ(backup_summary(app, "mi-copia.json").value()["movimientos"], 1);
  // Two replacements follow the first summary, and a file system may give the last file the first
  // one's inode number again. The answer must still come from the last content.
  ASSERT_TRUE(backup_write(app, "mi-copia.json", R"({"data":{"kivoFin_movs":"[2]"}})").ok());
  ASSERT_TRUE(backup_write(app, "mi-copia.json", R"({"data":{"kivoFin_movs":"[3,4]"}})").ok());
  EXPECT_EQ(backup_summary(app, "mi-copia.json").value()["movimientos"], 2);
  // Here the outer document is broken, which is an error, unlike a broken text inside a readable
  // one.
  put(dir / "roto.json", "{cut");
  EXPECT_EQ(backup_summary(app, "roto.json").error(), kInvalidBackup);
#ifndef _WIN32
  fs::create_symlink("/dev/zero", dir / "cero.json");
  EXPECT_EQ(backup_summary(app, "cero.json").error(), kLinkRefused);
#endif
}

// A path chosen by the person is taken as it is: the space in the name stays, the place is outside
// the backup folder, and a link is followed, where backup_read would refuse it.
TEST_F(BackupCommands, AChosenFileIsWrittenWholeAndReadBackThroughALink) {
  const fs::path chosen = home.path() / "usb" / "mi copia.json";
  fs::create_directories(chosen.parent_path());
  ASSERT_TRUE(backup_write_path(chosen, "{\"app\":\"vorediva\"}").ok());
  // On Windows no link is made, so the file is read by its own path.
  fs::path through = chosen;
#ifndef _WIN32
  through = home.path() / "enlace.json";
  fs::create_symlink(chosen, through);
#endif
  auto read = backup_read_path(through);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), "{\"app\":\"vorediva\"}");
  EXPECT_EQ(backup_read_path(home.path() / "usb").error(), kNotAFile);
  EXPECT_EQ(backup_read_path(home.path() / "nada.json").error(), os_text(ENOENT, kFileNotFound));
}

// Deleting asks for the file to be gone, so a missing one is success, both before it ever existed
// and after it was removed.
TEST_F(BackupCommands, DeletingNothingSucceedsEveryTime) {
  EXPECT_TRUE(backup_delete(app, "nada.json").ok());
  EXPECT_TRUE(backup_delete(app, "nada.json").ok());
  ASSERT_TRUE(backup_write(app, "a.json", "x").ok());
  EXPECT_TRUE(backup_delete(app, "a.json").ok());
  EXPECT_TRUE(backup_delete(app, "a.json").ok());
  EXPECT_TRUE(raw_entries().empty());
}

TEST_F(BackupCommands, AReadOnlyFileIsDeletedButAFolderIsNot) {
  ASSERT_TRUE(backup_write(app, "solo-lectura.json", "x").ok());
  // On Linux, deleting depends on the folder's permissions and not on the file's. On Windows this
  // sets the read-only attribute, which makes a plain delete fail.
  fs::permissions(dir / "solo-lectura.json", fs::perms::owner_read);
  EXPECT_TRUE(backup_delete(app, "solo-lectura.json").ok());
  EXPECT_FALSE(fs::exists(dir / "solo-lectura.json"));

  fs::create_directories(dir / "carpeta");
  auto d = backup_delete(app, "carpeta");
  ASSERT_FALSE(d.ok());
  // Linux answers EISDIR to unlinking a folder; Windows reports access denied.
  EXPECT_EQ(d.error(), os_text(EISDIR, kAccessDenied));
  EXPECT_TRUE(fs::is_directory(dir / "carpeta"));
}

TEST_F(BackupCommands, ListIsInByteOrderAndShowsFoldersAndAnyExtension) {
  ASSERT_TRUE(backup_list(app).ok());
  for (const char* name : {"a.json", "Z.json", "a", "ab", "0.txt", "é.bak", ".oculto"}) put(dir / name, "x");
  fs::create_directories(dir / "carpeta");
#ifndef _WIN32
  put(dir / "\xFF\xFE.json", "x");  // not Unicode: skipped (Wine cannot make a name that is not UTF-16)
#endif
  // The prefix marks a temporary file, and listing it would offer a half-written backup.
  put(dir / ".kivo-tmp-99-abc", "x");  // a write in progress: not a backup
  auto listed = backup_list(app);
  ASSERT_TRUE(listed.ok());
  // ".oculto" and "é.bak" are not names the check leaves as they are.
  const std::vector<std::string> expected{"0.txt", "Z.json", "a", "a.json", "ab", "carpeta"};
  // Byte order puts digits before capitals and capitals before small letters. "a.json" comes
  // before "ab" because "." is 0x2E and "b" is 0x62.
  EXPECT_EQ(listed.value(), expected);
}

TEST_F(BackupCommands, WithoutADataFolderEveryCommandFailsWithUnknownPath) {
  // This lookup finds no home, so there is no path to build and the commands must stop before
  // touching the disk.
  const DataHome lost{"ve.kivo.Vorediva", [] { return std::optional<fs::path>(); }};
  EXPECT_EQ(backup_write(lost, "a.json", "x").error(), kUnknownPath);
  EXPECT_EQ(backup_read(lost, "a.json").error(), kUnknownPath);
  EXPECT_EQ(backup_list(lost).error(), kUnknownPath);
  EXPECT_EQ(backup_delete(lost, "a.json").error(), kUnknownPath);
}

TEST_F(BackupCommands, AFolderThatCannotBeMadeFailsWithTheSystemText) {
  // A file takes the name of the parent folder, so "copias" cannot be made beneath it.
  put(home.path() / "ve.kivo.Vorediva", "a file where the folder should be");
  EXPECT_EQ(backup_list(app).error(), os_text(ENOTDIR, kAlreadyExists));
  EXPECT_EQ(backup_write(app, "a.json", "x").error(), os_text(ENOTDIR, kAlreadyExists));
}

// A write that fails part-way must leave the previous backup whole and no temporary file behind.
TEST_F(BackupCommands, AFailedWriteKeepsTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to make a write fail part-way; "
                  "AFileAnotherProgramHoldsOpen is its failed write";
#else
  ASSERT_TRUE(backup_write(app, "a.json", "the old, complete backup").ok());
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. It has to be ignored
  // before the limit drops, so that the write fails with EFBIG instead.
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The first 4096 of 1 MiB still fit, so the failure comes part-way. The limit and the handler
  // are restored before the assertions, because a failed ASSERT leaves the function and later
  // tests would inherit both.
  auto w = backup_write(app, "a.json", std::string(1 << 20, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error(), os_text(EFBIG, 0));
  EXPECT_EQ(slurp(dir / "a.json"), "the old, complete backup");
  EXPECT_EQ(raw_entries(), std::vector<std::string>{"a.json"});
#endif
}

// Windows cannot replace or delete a file that another program holds open (a backup open in an
// editor): the person is told why in Spanish, and the old file stays whole. Linux can.
TEST_F(BackupCommands, AFileAnotherProgramHoldsOpen) {
  ASSERT_TRUE(backup_write(app, "a.json", "the old, complete backup").ok());
  {
    // The inner scope decides how long the file is held: the stream closes at its end, before the
    // last write.
    std::ifstream held(dir / "a.json");  // the C runtime shares reading and writing, not deleting
    ASSERT_TRUE(held.is_open());
    auto w = backup_write(app, "a.json", "new");
    auto d = backup_delete(app, "a.json");
    if (testing::kWindows) {
      ASSERT_FALSE(w.ok());
      EXPECT_TRUE(w.error().starts_with("el archivo está abierto en otro programa: ciérralo y vuelve a intentarlo ("))
          << w.error();
      EXPECT_TRUE(w.error().ends_with(")")) << w.error();
      EXPECT_EQ(slurp(dir / "a.json"), "the old, complete backup");
      ASSERT_FALSE(d.ok());
      EXPECT_TRUE(d.error().starts_with("el archivo está abierto en otro programa")) << d.error();
      EXPECT_EQ(raw_entries(), std::vector<std::string>{"a.json"});  // no temporary file left
    } else {
      // On Linux the name can be replaced and removed while the stream is open, so a.json is gone
      // here and the last write makes it anew.
      EXPECT_TRUE(w.ok() && d.ok());
    }
  }
#ifdef _WIN32
  {
    // A program that shares nothing (an editor's exclusive open): even reading is refused, in words.
    const HANDLE exclusive = ::CreateFileW((dir / "a.json").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    // The answer is kept and the handle closed before anything is asserted, so a failed check
    // cannot leave the file locked.
    auto r = backup_read(app, "a.json");
    ::CloseHandle(exclusive);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().starts_with("el archivo está abierto en otro programa")) << r.error();
  }
#endif
  // Once it is closed, the write goes through.
  ASSERT_TRUE(backup_write(app, "a.json", "new").ok());
  EXPECT_EQ(slurp(dir / "a.json"), "new");
}

TEST_F(BackupCommands, WritingOverAFolderFailsAndLeavesNoTemporaryFile) {
  // Makes the backup folder too, as the parent of this one.
  fs::create_directories(dir / "carpeta");
  auto w = backup_write(app, "carpeta", "x");
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error(), os_text(EISDIR, kAccessDenied));
  // The content may already be in a temporary file when the final step fails, so that file has to
  // be cleaned up.
  EXPECT_EQ(raw_entries(), std::vector<std::string>{"carpeta"});
}

// A process that has ended; its id is not reused within the test.
int ended_pid() {
#ifdef _WIN32
  // An array and not a pointer to a literal: CreateProcessW may write into its command line.
  wchar_t command[] = L"cmd.exe /c exit";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &child)) {
    // Stands for failure; the caller asserts that the id is not 0.
    return 0;
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  // The id is a plain number copied into the structure, so it stays readable after the handles are
  // closed.
  return static_cast<int>(child.dwProcessId);
#else
  const pid_t child = ::fork();
  // _exit skips exit handlers and the flushing of buffers copied from the parent, which could
  // print test output twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait has also reaped the child. Until then it would be a zombie, whose id still counts as
  // an existing process.
  return child;
#endif
}

// Either sign makes a temporary file stale: great age, even with a living writer, or a writer that
// has ended, even a moment ago. Only a fresh file of a living process stays.
TEST_F(BackupCommands, StaleTemporaryFilesGoAtStartAndAtEveryWriteButNotFreshOnes) {
  ASSERT_TRUE(backup_list(app).ok());
  // The test's own process plays the living writer.
  const std::string live = std::to_string(testing::current_pid());
  const int ended = ended_pid();
  ASSERT_NE(ended, 0);
  const std::string dead = std::to_string(ended);
  put(dir / (".kivo-tmp-" + live + "-old"), "half a backup, an hour old");
  put(dir / (".kivo-tmp-" + live + "-writing"), "being written right now");
  put(dir / (".kivo-tmp-" + dead + "-crashed"), "its writer died a moment ago");
  // Age is judged by the modification time, so it is set back by hand instead of waiting.
  fs::last_write_time(dir / (".kivo-tmp-" + live + "-old"), fs::file_time_type::clock::now() - std::chrono::hours(1));

  backup_sweep(app);
  EXPECT_EQ(raw_entries(), (std::vector<std::string>{".kivo-tmp-" + live + "-writing"}));
  // Planted after the sweep, so only the write that follows can be what removes it.
  put(dir / (".kivo-tmp-" + dead + "-again"), "x");
  ASSERT_TRUE(backup_write(app, "a.json", "x").ok());
  EXPECT_EQ(raw_entries(), (std::vector<std::string>{".kivo-tmp-" + live + "-writing", "a.json"}));
}

TEST(Utf8, StrictValidation) {
  // The cases sit on the edges of the encoding: F4 8F BF BF is the last code point and F4 90 80 80
  // the value just after it. C0 AF would decode to 0x2F, which must be written in one byte, and E2
  // 82 is "€" without its third byte.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"ascii", true},
      {"ñ € 🙂", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"\xFF", false},
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\x80", false},              // continuation alone
  };
  // PrintToString makes the bytes readable in a failure message, since several cases are not valid
  // text.
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid_utf8(bytes), valid) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace kivo
