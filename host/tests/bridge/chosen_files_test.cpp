#include "bridge/chosen_files.hpp"

#include <gtest/gtest.h>

#include <set>

#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;
using Clock = ChosenFiles::Clock;

// A registry whose clock the test moves.
struct Fixture {
  Clock::time_point now{};
  ChosenFiles files{[this] { return now; }};
};

TEST(ChosenFiles, ATokenNamesItsFileOnceForItsKindUntilItExpires) {
  struct Case {
    const char* what;
    ChosenKind issued_for;
    ChosenKind taken_for;
    Clock::duration later;
    bool taken_before;  // the same token already presented once
    bool gives_file;
  };
  const Case cases[] = {
      {"a fresh token, its own kind", ChosenKind::text, ChosenKind::text, {}, false, true},
      {"a backup's token", ChosenKind::backup, ChosenKind::backup, {}, false, true},
      {"just before it expires", ChosenKind::text, ChosenKind::text, ChosenFiles::kLifetime - std::chrono::seconds(1),
       false, true},
      {"once expired", ChosenKind::text, ChosenKind::text, ChosenFiles::kLifetime, false, false},
      {"used a second time", ChosenKind::text, ChosenKind::text, {}, true, false},
      {"a backup's token for a spreadsheet", ChosenKind::backup, ChosenKind::text, {}, false, false},
      {"a spreadsheet's token for a backup", ChosenKind::text, ChosenKind::backup, {}, false, false},
  };
  for (const auto& c : cases) {
    Fixture f;
    const std::string token = f.files.issue("/home/ana/mes.csv", c.issued_for);
    if (c.taken_before) {
      ASSERT_TRUE(f.files.take(token, c.issued_for)) << c.what;
    }
    f.now += c.later;
    const auto got = f.files.take(token, c.taken_for);
    EXPECT_EQ(got.has_value(), c.gives_file) << c.what;
    if (c.gives_file && got) {
      EXPECT_EQ(*got, fs::path("/home/ana/mes.csv")) << c.what;
    }
  }
}

// A token presented for the wrong kind is spent all the same: it cannot be tried again for the right one.
TEST(ChosenFiles, AWrongUseSpendsTheToken) {
  Fixture f;
  const std::string token = f.files.issue("/tmp/a.json", ChosenKind::backup);
  EXPECT_FALSE(f.files.take(token, ChosenKind::text));
  EXPECT_FALSE(f.files.take(token, ChosenKind::backup));
}

TEST(ChosenFiles, NamesNothingItDidNotIssue) {
  Fixture f;
  const std::string token = f.files.issue("/tmp/a.csv", ChosenKind::text);
  for (const std::string& other : {std::string(), std::string("0"), token.substr(1), token + "0",
                                   std::string(token.size(), '0'), std::string("../../etc/passwd")}) {
    EXPECT_FALSE(f.files.take(other, ChosenKind::text)) << other;
  }
  EXPECT_TRUE(f.files.take(token, ChosenKind::text));  // the wrong guesses did not spend it
}

// Unguessable: 128 bits each, from the system's randomness, never the same twice.
TEST(ChosenFiles, TokensAreLongRandomAndDistinct) {
  Fixture f;
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string token = f.files.issue("/tmp/a.csv", ChosenKind::text);
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_TRUE(seen.insert(token).second) << token;
  }
  // Two registries (two runs of the app) do not start from the same token either.
  Fixture other;
  EXPECT_FALSE(seen.contains(other.files.issue("/tmp/a.csv", ChosenKind::text)));
}

// A page that keeps choosing without writing holds a few choices at most: the oldest go first.
TEST(ChosenFiles, OnlyTheNewestChoicesArePending) {
  Fixture f;
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < ChosenFiles::kMaxPending + 2; ++i) {
    tokens.push_back(f.files.issue("/tmp/" + std::to_string(i) + ".csv", ChosenKind::text));
    f.now += std::chrono::seconds(1);
  }
  EXPECT_FALSE(f.files.take(tokens[0], ChosenKind::text));
  EXPECT_FALSE(f.files.take(tokens[1], ChosenKind::text));
  for (std::size_t i = 2; i < tokens.size(); ++i) EXPECT_TRUE(f.files.take(tokens[i], ChosenKind::text)) << i;
}

// A file left half written (the page went away between its parts) does not linger: once a choice's
// lifetime has passed since its last part, or when newer ones push it out, its temporary file goes.
TEST(ChosenFiles, AHeldFileGoesWithItsTemporaryFile) {
  struct Case {
    const char* what;
    Clock::duration later;
    std::size_t newer;  // files held after it
    bool kept;
  };
  const Case cases[] = {
      {"resumed in time", ChosenFiles::kLifetime - std::chrono::seconds(1), 0, true},
      {"expired", ChosenFiles::kLifetime, 0, false},
      {"pushed out", std::chrono::seconds(0), ChosenFiles::kMaxPending, false},
      {"the newest of a full table", std::chrono::seconds(0), ChosenFiles::kMaxPending - 1, true},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    Fixture f;
    std::string error;
    f.files.hold("a", os::PartFile::open(dir.path(), "a.csv", ".kivo-csv-", error));
    for (std::size_t i = 0; i < c.newer; ++i) {
      f.now += std::chrono::milliseconds(1);
      f.files.hold("n" + std::to_string(i), os::PartFile::open(dir.path(), "n.csv", ".kivo-csv-", error));
    }
    f.now += c.later;
    auto file = f.files.resume("a");
    EXPECT_EQ(file != nullptr, c.kept) << c.what;
    file.reset();
    (void)f.files.resume("none");  // any use drops what has expired
    // Only the newer ones' temporary files remain (the expired case drops them all).
    std::size_t left = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++left;
    EXPECT_EQ(left, c.later >= ChosenFiles::kLifetime ? 0 : c.newer) << c.what;
  }
}

}  // namespace
}  // namespace kivo
