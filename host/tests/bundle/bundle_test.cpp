/*
 * Checks how a request path becomes a response: serve() decodes percent escapes, looks for a
 * matching file in the list it is given, unpacks it and chooses its type. A path that matches
 * nothing gets index.html if the list has one, otherwise no result. The path cases run on the
 * embedded fixture bundle, while the failure cases build small EmbeddedFile arrays in place.
 * percent_decode and content_type are also called directly, for inputs that no fixture file
 * provides.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bundle/bundle.hpp"
#include "temp_dir.hpp"

namespace kivo {
namespace {

// The fixture bundle (host/tests/fixture_bundle) is embedded into this test by the same build step that
// embeds the UI into the app.
struct ServeCase {
  const char* request;
  // Doubles as the path below KIVO_FIXTURE_DIR where the expected bytes are read.
  const char* file;
  const char* type;
};

TEST(BundleServing, RequestPathsMapToFilesAndTypes) {
  // A name without extension may stand for name.html or name/index.html, but /docs/ with its final
  // slash does not. Matching is case-sensitive and ".." is not resolved, so /fonts/../app.js is
  // simply an unknown name.
  const ServeCase cases[] = {
      {"/", "index.html", "text/html"},
      {"", "index.html", "text/html"},
      {"/index.html", "index.html", "text/html"},
      {"/app.js", "app.js", "text/javascript"},
      {"/vendor/react.js", "vendor/react.js", "text/javascript"},
      {"/fonts/probe.woff2", "fonts/probe.woff2", "application/font-woff"},
      {"/about", "about.html", "text/html"},
      {"/docs", "docs/index.html", "text/html"},
      {"/sp%20ace.js", "sp ace.js", "text/javascript"},
      {"/%61pp%2Ejs", "app.js", "text/javascript"},
      {"/vendor%2Freact.js", "vendor/react.js", "text/javascript"},
      // Everything else falls back to the entry document.
      {"/nope.js", "index.html", "text/html"},
      {"/APP.JS", "index.html", "text/html"},
      {"/docs/", "index.html", "text/html"},
      {"/fonts/../app.js", "index.html", "text/html"},
      {"/%zz", "index.html", "text/html"},
      {"/%", "index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const auto served = serve(embedded_bundle(), c.request);
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->path, c.file) << c.request;
    EXPECT_EQ(served->content_type, c.type) << c.request;
    EXPECT_EQ(served->body, testing::slurp(std::filesystem::path(KIVO_FIXTURE_DIR) / c.file)) << c.request;
  }
}

TEST(BundleServing, WithoutTheEntryDocumentAnUnknownPathIsNotFound) {
  const unsigned char stored[] = {0x0b, 0x00, 0x80, 0x61, 0x03};  // Brotli of "a"
  // The last field is the unpacked size, here 1 for "a"; the one before it is the size as stored.
  const EmbeddedFile files[] = {{"a.js", stored, sizeof stored, 1}};
  EXPECT_FALSE(serve(files, "/b.js"));
  const auto served = serve(files, "/a.js");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, "a");
}

TEST(BundleServing, DamagedContentIsNotServed) {
  const unsigned char garbage[] = {0xde, 0xad, 0xbe, 0xef};
  const unsigned char stored[] = {0x0b, 0x00, 0x80, 0x61, 0x03};
  const EmbeddedFile damaged[] = {{"index.html", garbage, sizeof garbage, 4}};
  // These bytes unpack well, but to one byte where the entry declares 2, and that difference alone
  // is enough to refuse the file.
  const EmbeddedFile wrong_size[] = {{"index.html", stored, sizeof stored, 2}};
  EXPECT_FALSE(serve(damaged, "/"));
  EXPECT_FALSE(serve(wrong_size, "/"));
}

TEST(BundleServing, SignatureDecidesBeforeTheExtension) {
  // Font bytes win over a .js name, and a .woff2 name without the font signature gets the generic
  // type, so the extension alone never makes a font.
  const std::tuple<const char*, std::string_view, const char*> cases[] = {
      {"index.html", "<!DOCTYPE html>", "text/html"},
      {"app.js", "(()=>{})()", "text/javascript"},
      {"fonts/x.woff2", "wOF2\x00\x01", "application/font-woff"},
      {"odd.js", "wOF2 but named .js", "application/font-woff"},
      {"fonts/x.woff2", "not a font", "application/octet-stream"},
      {"README", "", "application/octet-stream"},
  };
  for (const auto& [path, content, type] : cases) EXPECT_EQ(content_type(path, content), type) << path;
}

TEST(BundleServing, PercentDecoding) {
  // A "%" without two hex digits after it is kept as it is. In "%%41" the first "%" is followed by
  // "%4", so it stays and decoding goes on with "%41", giving "%A". Hex digits count in either
  // case.
  const std::pair<const char*, const char*> cases[] = {
      {"/a%20b", "/a b"}, {"%41%42", "AB"}, {"%4", "%4"}, {"%", "%"}, {"%%41", "%A"}, {"%zz", "%zz"}, {"%c3%B1", "ñ"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(percent_decode(in), out) << in;
}

}  // namespace
}  // namespace kivo
