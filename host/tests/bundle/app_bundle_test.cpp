// The app's executable embeds exactly the served files of build/bundle, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "bundle/bundle.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {
namespace fs = std::filesystem;

// The list is written out by hand, so adding, removing or renaming a bundled file means changing
// it here too. The test below compares with the folder instead and follows such a change without
// an edit.
TEST(AppBundle, HoldsTheSixteenServedFilesWithTheirTypes) {
  const std::pair<const char*, const char*> served[] = {
      {"/index.html", "text/html"},
      {"/app.js", "text/javascript"},
      {"/datos.js", "text/javascript"},
      {"/vendor/react.js", "text/javascript"},
      {"/vendor/react-dom.js", "text/javascript"},
      {"/vendor/uplot.js", "text/javascript"},
      {"/vendor/uplot.css", "text/css"},
      {"/vendor/papaparse.js", "text/javascript"},
      {"/fonts/outfit-latin-400-normal.woff2", "application/font-woff"},
      {"/fonts/outfit-latin-700-normal.woff2", "application/font-woff"},
      {"/fonts/outfit-latin-800-normal.woff2", "application/font-woff"},
      {"/fonts/outfit-latin-900-normal.woff2", "application/font-woff"},
      {"/fonts/dm-sans-latin-400-normal.woff2", "application/font-woff"},
      {"/fonts/dm-sans-latin-500-normal.woff2", "application/font-woff"},
      {"/fonts/dm-sans-latin-600-normal.woff2", "application/font-woff"},
      {"/fonts/dm-sans-latin-700-normal.woff2", "application/font-woff"},
      {"/fonts/kivo-signos.woff2", "application/font-woff"},
  };
  std::set<std::string> expected;
  for (const auto& [path, type] : served) {
    const auto s = serve(embedded_bundle(), path);
    ASSERT_TRUE(s) << path;
    // An unknown path can be answered with index.html, so a result alone proves little; comparing
    // the path shows that this very file was found.
    EXPECT_EQ("/" + s->path, path);
    EXPECT_EQ(s->content_type, type) << path;
    expected.insert(std::string(path).substr(1));
  }
  // The loop above would not notice a file embedded beyond the list; comparing the two sets does.
  std::set<std::string> embedded;
  for (const auto& f : embedded_bundle()) embedded.insert(std::string(f.path));
  EXPECT_EQ(embedded, expected);
}

TEST(AppBundle, EveryFileMatchesTheBundleFolder) {
  std::set<std::string> on_disk;
  for (const auto& e : fs::recursive_directory_iterator(KIVO_BUNDLE_DIR)) {
    // Embedded names are relative and use forward slashes, as in vendor/react.js, so the disk
    // paths are brought to that form.
    if (e.is_regular_file()) on_disk.insert(e.path().lexically_relative(KIVO_BUNDLE_DIR).generic_string());
  }
  std::set<std::string> embedded;
  for (const auto& f : embedded_bundle()) {
    embedded.insert(std::string(f.path));
    const auto body = decompress(f);
    ASSERT_TRUE(body) << f.path;
    // Compared inside EXPECT_TRUE so that a mismatch prints the name and not both whole files.
    EXPECT_TRUE(*body == testing::slurp(fs::path(KIVO_BUNDLE_DIR) / f.path)) << f.path << " differs from the folder";
  }
  EXPECT_EQ(embedded, on_disk);
}

}  // namespace
}  // namespace kivo
