// The file interface on Windows: the UTF-16 ("W") calls of Win32 throughout, so a user folder such as
// "C:\Users\María Ñañez" or "李 🙂" reaches the system exactly. Error texts are the system's own
// (FormatMessageW, in the user's language) with the Windows error code.
//
// What POSIX does with modes, Windows does with the ACLs a folder's files inherit: the per-user
// folders (AppData) are closed to other users already, so nothing is taken off here. Reparse points
// (symbolic links, junctions, mount points) stand where POSIX has links and are refused alike.
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "os/files.hpp"

namespace kivo::os {
namespace {

Done failure(DWORD err) { return Done::failure(error_text(static_cast<int>(err))); }

struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(h, INVALID_HANDLE_VALUE); }
};

struct Find {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Find() {
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
  }
};

// The UTF-8 form of a UTF-16 text; nothing when it holds an unpaired surrogate.
std::optional<std::string> utf8_of(const wchar_t* text, std::size_t size) {
  if (size == 0) return std::string();
  const int n =
      ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(size), out.data(), n, nullptr, nullptr);
  return out;
}

// A file that another program holds open cannot be replaced or deleted on Windows (a spreadsheet open
// in Excel, a backup in an editor): the person is told in our words what to do, the system's after.
std::string held_text(DWORD err) {
  return "el archivo está abierto en otro programa: ciérralo y vuelve a intentarlo (" +
         error_text(static_cast<int>(err)) + ")";
}

bool is_held(DWORD err) { return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION; }

DWORD attributes(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool is_folder(DWORD attrs) { return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Opens a fresh temporary file in `dir`, named prefix + pid + "-" + random; on success `path` names it.
// The last error is left for the caller on failure.
HANDLE open_temp(const fs::path& dir, std::string_view prefix, fs::path& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, "%lu-%016llx", static_cast<unsigned long>(::GetCurrentProcessId()),
                  static_cast<unsigned long long>(rng()));
    path = dir / path_of_utf8(std::string(prefix) + suffix);
    // Not shared: nobody reads a half-written file.
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

DWORD write_all(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr)) return ::GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}

// The complete temporary file, its content on the disk before anything is renamed onto a name.
DWORD write_temp(const fs::path& dir, std::string_view bytes, std::string_view prefix, fs::path& temp) {
  Handle file{open_temp(dir, prefix, temp)};
  if (!file.ok()) return ::GetLastError();
  DWORD err = write_all(file.h, bytes);
  if (err == ERROR_SUCCESS && !::FlushFileBuffers(file.h)) err = ::GetLastError();
  if (!::CloseHandle(file.release()) && err == ERROR_SUCCESS) err = ::GetLastError();
  if (err != ERROR_SUCCESS) ::DeleteFileW(temp.c_str());
  return err;
}

// The same with the bytes made as they are written; `wanted` tells whether the maker still wants the
// file (when it does not, the temporary file is already gone).
DWORD write_temp_made(const fs::path& dir, const Maker& make, std::string_view prefix, fs::path& temp, bool& wanted) {
  Handle file{open_temp(dir, prefix, temp)};
  if (!file.ok()) return ::GetLastError();
  DWORD err = ERROR_SUCCESS;
  wanted = make([&](std::string_view piece) {
    if (err == ERROR_SUCCESS) err = write_all(file.h, piece);
    return err == ERROR_SUCCESS;
  });
  if (!wanted) {
    ::CloseHandle(file.release());
    ::DeleteFileW(temp.c_str());
    return ERROR_SUCCESS;
  }
  if (err == ERROR_SUCCESS && !::FlushFileBuffers(file.h)) err = ::GetLastError();
  if (!::CloseHandle(file.release()) && err == ERROR_SUCCESS) err = ::GetLastError();
  if (err != ERROR_SUCCESS) ::DeleteFileW(temp.c_str());
  return err;
}

// A virus scanner or the search indexer opens a new file for a moment: a rename that meets one is
// tried again a few times (about half a second in all) before it counts as held by another program.
bool move(const fs::path& from, const fs::path& to, DWORD flags) {
  for (int attempt = 0;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD err = ::GetLastError();
    // Access is denied for good to a folder or a read-only file; to a plain file, while it is open.
    const DWORD attrs = attributes(to);
    const bool may_pass = is_held(err) || (err == ERROR_ACCESS_DENIED && attrs != INVALID_FILE_ATTRIBUTES &&
                                           (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0);
    if (attempt == 5 || !may_pass) {
      ::SetLastError(err);
      return false;
    }
    ::Sleep(15u << attempt);
    ::SetLastError(err);
  }
}

// Why writing onto `target` failed with `err`: the plain system text for a folder or a read-only file,
// else (a file that is there and cannot be replaced) the words for a file another program holds.
std::string replace_failure(const fs::path& target, DWORD err) {
  const DWORD attrs = attributes(target);
  const bool plain_file =
      attrs != INVALID_FILE_ATTRIBUTES && (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
  if (is_held(err) || (err == ERROR_ACCESS_DENIED && plain_file)) return held_text(err);
  return error_text(static_cast<int>(err));
}

// Nothing when a file can be made in `dir` (its ACL lets this user write there), else the error code.
DWORD probe_folder(const fs::path& dir) {
  fs::path probe;
  const HANDLE h = open_temp(dir, ".kivo-probe-", probe);
  if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
  ::CloseHandle(h);
  ::DeleteFileW(probe.c_str());
  return ERROR_SUCCESS;
}

// The writer's process id in a temporary name made by open_temp; 0 when the name has none.
DWORD writer_of(std::string_view name, std::string_view prefix) {
  name.remove_prefix(prefix.size());
  unsigned long pid = 0;
  std::size_t i = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 0xFFFFFFFFul / 10; ++i) {
    pid = pid * 10 + static_cast<unsigned long>(name[i] - '0');
  }
  if (i == 0 || i == name.size() || name[i] != '-') return 0;
  return static_cast<DWORD>(pid);
}

bool runs(DWORD pid) {
  if (pid == 0) return false;
  const HANDLE p = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // A process of another user cannot be opened, but it runs.
  if (p == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = ::GetExitCodeProcess(p, &code) && code == STILL_ACTIVE;
  ::CloseHandle(p);
  return running;
}

std::int64_t file_time_ns(const FILETIME& t) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 100;
}

}  // namespace

std::string error_text(int code) {
  wchar_t* text = nullptr;
  const DWORD n =
      ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string description;
  if (n > 0) description = utf8_of(text, n).value_or("");
  if (text != nullptr) ::LocalFree(text);
  // The system's texts end with a line break.
  while (!description.empty() &&
         (description.back() == '\n' || description.back() == '\r' || description.back() == ' ')) {
    description.pop_back();
  }
  if (description.empty()) description = "error del sistema";
  return description + " (os error " + std::to_string(code) + ")";
}

int last_error() { return static_cast<int>(::GetLastError()); }

Done make_dirs(const fs::path& dir) {
  fs::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (!partial.has_relative_path()) continue;  // "C:", "C:\", "\\server\share\"
    if (is_folder(attributes(partial))) continue;
    if (::CreateDirectoryW(partial.c_str(), nullptr)) continue;
    const DWORD err = ::GetLastError();
    // Made by someone else in between; or a file in the way (the error Windows gives for it).
    if (err == ERROR_ALREADY_EXISTS && is_folder(attributes(partial))) continue;
    return failure(err);
  }
  return done();
}

Done close_to_others(const fs::path& dir) {
  if (attributes(dir) == INVALID_FILE_ATTRIBUTES) return failure(::GetLastError());
  return done();
}

Done replace_file(const fs::path& dir, std::string_view name, std::string_view bytes, std::string_view temp_prefix) {
  fs::path temp;
  if (const DWORD err = write_temp(dir, bytes, temp_prefix, temp)) return failure(err);
  const fs::path target = dir / path_of_utf8(name);
  if (!move(temp, target, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD err = ::GetLastError();
    ::DeleteFileW(temp.c_str());
    return Done::failure(replace_failure(target, err));
  }
  return done();
}

std::unique_ptr<PartFile> PartFile::open(const fs::path& dir, std::string_view name, std::string_view temp_prefix,
                                         std::string& error) {
  fs::path temp;
  const HANDLE h = open_temp(dir, temp_prefix, temp);
  if (h == INVALID_HANDLE_VALUE) {
    error = error_text(static_cast<int>(::GetLastError()));
    return nullptr;
  }
  return std::unique_ptr<PartFile>(
      new PartFile(reinterpret_cast<std::intptr_t>(h), std::move(temp), dir / path_of_utf8(name)));
}

PartFile::~PartFile() { abandon(); }

void PartFile::abandon() {
  if (!open_) return;
  open_ = false;
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  ::DeleteFileW(temp_.c_str());
}

Done PartFile::append(std::string_view bytes) {
  if (!open_) return failure(ERROR_INVALID_HANDLE);
  if (const DWORD err = write_all(reinterpret_cast<HANDLE>(handle_), bytes)) {
    abandon();
    return failure(err);
  }
  return done();
}

Done PartFile::finish() {
  if (!open_) return failure(ERROR_INVALID_HANDLE);
  const HANDLE h = reinterpret_cast<HANDLE>(handle_);
  DWORD err = ::FlushFileBuffers(h) ? ERROR_SUCCESS : ::GetLastError();
  open_ = false;
  if (!::CloseHandle(h) && err == ERROR_SUCCESS) err = ::GetLastError();
  if (err != ERROR_SUCCESS) {
    ::DeleteFileW(temp_.c_str());
    return failure(err);
  }
  if (!move(temp_, target_, MOVEFILE_REPLACE_EXISTING)) {
    const DWORD move_err = ::GetLastError();
    ::DeleteFileW(temp_.c_str());
    return Done::failure(replace_failure(target_, move_err));
  }
  return done();
}

Result<std::string> create_file(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                std::string_view bytes, std::string_view temp_prefix) {
  return create_file_made(
      dir, name_for, attempts,
      [&](const Put& put) {
        (void)put(bytes);
        return true;
      },
      temp_prefix);
}

Result<std::string> create_file_made(const fs::path& dir, const std::function<std::string(int)>& name_for, int attempts,
                                     const Maker& make, std::string_view temp_prefix) {
  using R = Result<std::string>;
  fs::path temp;
  bool wanted = true;
  if (const DWORD err = write_temp_made(dir, make, temp_prefix, temp, wanted)) {
    return R::failure(error_text(static_cast<int>(err)));
  }
  if (!wanted) return R::success(std::string());
  for (int i = 0; i < attempts; ++i) {
    std::string name = name_for(i);
    // Without MOVEFILE_REPLACE_EXISTING the rename fails on any existing name (in any case): two
    // writers can never take the same one.
    if (move(temp, dir / path_of_utf8(name), 0)) return R::success(std::move(name));
    const DWORD err = ::GetLastError();
    if (err != ERROR_ALREADY_EXISTS && err != ERROR_FILE_EXISTS) {
      ::DeleteFileW(temp.c_str());
      return R::failure(error_text(static_cast<int>(err)));
    }
  }
  ::DeleteFileW(temp.c_str());
  return R::failure(error_text(ERROR_FILE_EXISTS));
}

Result<std::string> read_file(const fs::path& path, const ReadRules& rules) {
  using R = Result<std::string>;
  // Folders open too (backup semantics), so that they are refused below as what they are; a reparse
  // point is opened itself, not what it leads to, unless links are followed.
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN | (rules.follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  Handle file{::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr)};
  if (!file.ok()) {
    const DWORD err = ::GetLastError();
    return R::failure(is_held(err) ? held_text(err) : error_text(static_cast<int>(err)));
  }
  // A device (NUL, CON, COM1) or a pipe is no file on a disk.
  if (::GetFileType(file.h) != FILE_TYPE_DISK) return R::failure(std::string(rules.refused_kind));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.h, &info)) return R::failure(error_text(static_cast<int>(::GetLastError())));
  if (!rules.follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return R::failure(std::string(rules.refused_link));
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return R::failure(std::string(rules.refused_kind));
  const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > rules.max_size) return R::failure(std::string(rules.refused_size));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::vector<char> buf(65536);
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.h, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
      return R::failure(error_text(static_cast<int>(::GetLastError())));
    }
    if (n == 0) break;
    bytes.append(buf.data(), n);
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > rules.max_size) return R::failure(std::string(rules.refused_size));
  }
  return R::success(std::move(bytes));
}

Result<std::vector<std::string>> list_names(const fs::path& dir) {
  using R = Result<std::vector<std::string>>;
  WIN32_FIND_DATAW found{};
  Find find{::FindFirstFileExW((dir / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                               FIND_FIRST_EX_LARGE_FETCH)};
  std::vector<std::string> names;
  if (find.h == INVALID_HANDLE_VALUE) {
    const DWORD err = ::GetLastError();
    // An empty drive's root has not even "." and "..".
    if (err == ERROR_FILE_NOT_FOUND) return R::success(std::move(names));
    return R::failure(error_text(static_cast<int>(err)));
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (auto utf8 = utf8_of(name.data(), name.size())) names.push_back(std::move(*utf8));
  } while (::FindNextFileW(find.h, &found));
  if (const DWORD err = ::GetLastError(); err != ERROR_NO_MORE_FILES)
    return R::failure(error_text(static_cast<int>(err)));
  return R::success(std::move(names));
}

Done remove_file(const fs::path& path) {
  const DWORD attrs = attributes(path);
  if (attrs == INVALID_FILE_ATTRIBUTES) return done();
  // A folder is never deleted: access denied, as the system answers for one.
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) return failure(ERROR_ACCESS_DENIED);
  // A read-only file goes all the same; it keeps its mark if it cannot go.
  const bool read_only = (attrs & FILE_ATTRIBUTE_READONLY) != 0;
  if (read_only) ::SetFileAttributesW(path.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
  if (::DeleteFileW(path.c_str())) return done();
  const DWORD err = ::GetLastError();
  if (err == ERROR_FILE_NOT_FOUND) return done();
  if (read_only) ::SetFileAttributesW(path.c_str(), attrs);
  return Done::failure(is_held(err) ? held_text(err) : error_text(static_cast<int>(err)));
}

void remove_stale_temps(const fs::path& dir, std::string_view temp_prefix, std::chrono::seconds max_age) {
  WIN32_FIND_DATAW found{};
  Find find{::FindFirstFileExW((dir / (path_of_utf8(temp_prefix) += L"*")).c_str(), FindExInfoBasic, &found,
                               FindExSearchNameMatch, nullptr, 0)};
  if (find.h == INVALID_HANDLE_VALUE) return;
  FILETIME now_ft{};
  ::GetSystemTimeAsFileTime(&now_ft);
  const std::int64_t now = file_time_ns(now_ft);
  const std::int64_t max_ns = static_cast<std::int64_t>(max_age.count()) * 1'000'000'000;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    const auto name = utf8_of(found.cFileName, std::wcslen(found.cFileName));
    if (!name || !name->starts_with(temp_prefix)) continue;
    if (!runs(writer_of(*name, temp_prefix)) || now - file_time_ns(found.ftLastWriteTime) > max_ns) {
      ::DeleteFileW((dir / found.cFileName).c_str());
    }
  } while (::FindNextFileW(find.h, &found));
}

Entry look(const fs::path& path, bool follow_links) {
  using K = Entry::Kind;
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  Handle h{::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, flags, nullptr)};
  if (!h.ok()) {
    // Something the system will not open even for its attributes (a file in use by the system) is
    // still there: its kind and size come from the folder.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
    const K kind = (!follow_links && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) ? K::link
                   : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0                      ? K::folder
                                                                                                  : K::file;
    return Entry{kind, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, 0,
                 file_time_ns(data.ftLastWriteTime)};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basic{};
  if (::GetFileType(h.h) != FILE_TYPE_DISK) return Entry{K::other};
  if (!::GetFileInformationByHandle(h.h, &info)) return {};
  const bool changed = ::GetFileInformationByHandleEx(h.h, FileBasicInfo, &basic, sizeof basic);
  const K kind = (!follow_links && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) ? K::link
                 : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0                      ? K::folder
                                                                                                : K::file;
  // A rename over a file gives another file index, a rewrite another change time.
  return Entry{
      kind, (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
      changed ? static_cast<std::int64_t>(basic.ChangeTime.QuadPart) * 100 : file_time_ns(info.ftLastWriteTime)};
}

Done prepare_private_folder(const fs::path& dir) {
  if (auto made = make_dirs(dir); !made.ok()) return made;
  if (!is_folder(attributes(dir))) return failure(ERROR_DIRECTORY);
  if (const DWORD err = probe_folder(dir)) return failure(err);
  return done();
}

Done create_private_file(const fs::path& path) {
  // CREATE_NEW fails on anything already there, a reparse point included.
  Handle f{::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  if (!f.ok()) return failure(::GetLastError());
  return done();
}

void close_file_to_others(const fs::path&) {}

std::optional<std::string> write_denied(const fs::path& path, bool folder) {
  if (folder) {
    if (const DWORD err = probe_folder(path)) return error_text(static_cast<int>(err));
    return std::nullopt;
  }
  const DWORD attrs = attributes(path);
  if (attrs == INVALID_FILE_ATTRIBUTES) {
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return error_text(static_cast<int>(err));
  }
  if ((attrs & FILE_ATTRIBUTE_READONLY) != 0) return error_text(ERROR_ACCESS_DENIED);
  // Opened for writing and closed again, nothing changed: what the ACL and other programs allow.
  Handle f{::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (!f.ok()) {
    const DWORD err = ::GetLastError();
    return is_held(err) ? held_text(err) : error_text(static_cast<int>(err));
  }
  return std::nullopt;
}

bool has_known_folders() { return true; }

std::optional<fs::path> known_folder(KnownFolder folder) {
  const KNOWNFOLDERID& id = folder == KnownFolder::roaming_app_data ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData;
  wchar_t* path = nullptr;
  // KF_FLAG_DONT_VERIFY: the folder need not exist yet; it is made when first used.
  const HRESULT hr = ::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path);
  std::optional<fs::path> found;
  if (SUCCEEDED(hr) && path != nullptr && *path != L'\0') found = fs::path(path);
  ::CoTaskMemFree(path);
  if (found && !found->is_absolute()) found.reset();
  return found;
}

Done rename(const fs::path& from, const fs::path& to) {
  if (!move(from, to, MOVEFILE_REPLACE_EXISTING)) return failure(::GetLastError());
  return done();
}

Done link(const fs::path& from, const fs::path& to) {
  // A hard link, as on POSIX: never over an existing name (CreateHardLinkW fails on one).
  if (!::CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return failure(::GetLastError());
  return done();
}

// Renames and links are made with MOVEFILE_WRITE_THROUGH or are journaled by NTFS: a folder has no
// handle of its own to flush.
Done sync_folder(const fs::path&) { return done(); }

namespace {

// An existing file opened for `access`, never through a reparse point.
HANDLE open_existing(const fs::path& path, DWORD access) {
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

Result<std::string> read_head(const fs::path& path, std::size_t size) {
  using R = Result<std::string>;
  Handle file{open_existing(path, GENERIC_READ)};
  if (!file.ok()) return R::failure(error_text(static_cast<int>(::GetLastError())));
  std::string out(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
    if (!::ReadFile(file.h, out.data() + got, chunk, &n, nullptr)) {
      return R::failure(error_text(static_cast<int>(::GetLastError())));
    }
    if (n == 0) break;
    got += n;
  }
  out.resize(got);
  return R::success(std::move(out));
}

Done truncate_file(const fs::path& path, std::uint64_t size) {
  Handle file{open_existing(path, GENERIC_WRITE)};
  if (!file.ok()) return failure(::GetLastError());
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  if (!::SetFilePointerEx(file.h, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.h)) return failure(::GetLastError());
  if (!::FlushFileBuffers(file.h)) return failure(::GetLastError());
  return done();
}

Done write_at(const fs::path& path, std::uint64_t offset, std::string_view bytes) {
  Handle file{open_existing(path, GENERIC_WRITE)};
  if (!file.ok()) return failure(::GetLastError());
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(file.h, at, nullptr, FILE_BEGIN)) return failure(::GetLastError());
  if (const DWORD err = write_all(file.h, bytes); err != ERROR_SUCCESS) return failure(err);
  if (!::FlushFileBuffers(file.h)) return failure(::GetLastError());
  return done();
}

// fd_ holds the handle: Windows keeps handles within 32 bits (sign-extended), so that they pass between
// 32- and 64-bit processes; INVALID_HANDLE_VALUE is -1.
FileLock::FileLock(const fs::path& file) {
  // Not inherited (no security attributes): a child process cannot hold the lock past our exit.
  Handle h{::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)};
  if (!h.ok()) {
    const DWORD err = ::GetLastError();
    // Another process holds the file itself open without sharing it: the profile is busy.
    if (err == ERROR_SHARING_VIOLATION) {
      state_ = State::busy;
    } else {
      error_ = error_text(static_cast<int>(err));
    }
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(h.h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error_ = error_text(ERROR_CANT_RESOLVE_FILENAME);
    return;
  }
  OVERLAPPED whole{};
  if (::LockFileEx(h.h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
    fd_ = static_cast<int>(::HandleToLong(h.release()));
    state_ = State::held;
    return;
  }
  const DWORD err = ::GetLastError();
  if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) {
    state_ = State::busy;
  } else {
    error_ = error_text(static_cast<int>(err));
  }
}

FileLock::~FileLock() {
  if (fd_ != -1) ::CloseHandle(::LongToHandle(fd_));
}

}  // namespace kivo::os
