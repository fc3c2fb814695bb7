// bundle/: the UI carried inside the executable and how it is served.
//
// The UI bundle carried inside the executable: a fixed map from path to Brotli-compressed content,
// decompressed in memory whenever a file is served.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kivo {

struct EmbeddedFile {
  std::string_view path;  // relative, "/"-separated: "index.html", "fonts/…woff2"
  const unsigned char* data;
  std::size_t size;           // compressed
  std::size_t original_size;  // decompressed
};

using Bundle = std::span<const EmbeddedFile>;

// Defined by the source that the embedder generates at build time.
Bundle embedded_bundle();

inline constexpr std::string_view kEntryDocument = "index.html";

std::string percent_decode(std::string_view text);

// The bundle file that answers a request path: the path itself, then with ".html", then with
// "/index.html", then the entry document. Null only when even the entry document is missing.
const EmbeddedFile* resolve(Bundle bundle, std::string_view request_path);

// A recognised file signature decides first (WOFF2); otherwise the extension of the path.
std::string_view content_type(std::string_view path, std::string_view content);

std::optional<std::string> decompress(const EmbeddedFile& file);

struct Served {
  std::string path;
  std::string content_type;
  std::string body;
};

// Everything a request of the web view gets; nothing when the asset cannot be found.
std::optional<Served> serve(Bundle bundle, std::string_view request_path);

}  // namespace kivo
