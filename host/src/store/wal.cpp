#include "store/wal.hpp"

#include <cstdint>
#include <cstring>
#include <string>

#include "os/files.hpp"

namespace kivo::store {
namespace {

constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrameHeader = 24;
// The index header, kept twice one after the other; its fields in the machine's own byte order.
constexpr std::size_t kIndexHeader = 48;

template <class T>
T field(const std::string& bytes, std::size_t at) {
  T v{};
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

}  // namespace

Done drop_uncommitted_frames(const std::filesystem::path& db_file) {
  const std::filesystem::path wal = db_file.string() + "-wal";
  const os::Entry log = os::look(wal);
  if (log.kind != os::Entry::Kind::file || log.size == 0) return done();
  auto index = os::read_head(db_file.string() + "-shm", 2 * kIndexHeader);
  if (!index.ok()) return Done::failure(index.error());
  const std::string& h = index.value();
  // Both copies equal and the index made: else it cannot be trusted, and neither can a cut.
  if (h.size() < 2 * kIndexHeader || h.compare(0, kIndexHeader, h, kIndexHeader, kIndexHeader) != 0 ||
      field<std::uint8_t>(h, 12) != 1) {
    return Done::failure("el índice del registro de escritura no se puede leer");
  }
  const auto page = field<std::uint16_t>(h, 14);
  const std::uint64_t page_size = page == 1 ? 65536 : page;
  const std::uint64_t frames = field<std::uint32_t>(h, 16);
  const std::uint64_t valid = frames == 0 ? 0 : kWalHeader + frames * (kFrameHeader + page_size);
  if (log.size <= valid) return done();
  if (os::truncate_file(wal, valid).ok()) return done();
  // A frame is read only when its header carries the log's salt: zeros never do. With no frame
  // counted the log's own header goes, and with it every frame.
  const std::string zeros(frames == 0 ? kWalHeader : kFrameHeader, '\0');
  return os::write_at(wal, valid, zeros);
}

}  // namespace kivo::store
