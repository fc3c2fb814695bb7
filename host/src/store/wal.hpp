// A commit that failed must stay failed after a restart. In WAL mode a commit appends its pages to the
// "-wal" file and then syncs it; when the sync (or a write) fails, SQLite answers an error and leaves
// its shared index (the "-shm" file) as it was, but the frames already written may be whole on disk,
// and the next start rebuilds the index from the log and finds them committed. This cuts them off.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace kivo::store {

// Cuts the write-ahead log of `db_file` back to the frames its index counts as committed (read from
// the index header, whose layout SQLite documents), or, when the cut fails, spoils the header of the
// first frame past them so that no reader takes it or anything after it. Run after a failed COMMIT
// and its ROLLBACK, before the connection is closed. Fails only when neither could be done.
Done drop_uncommitted_frames(const std::filesystem::path& db_file);

}  // namespace kivo::store
