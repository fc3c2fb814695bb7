/*
 * Turns a request path of the web view into a decompressed body with its content type. serve()
 * drives it: resolve() decodes the path and picks a bundle entry, decompress() expands that entry
 * in memory, and content_type() judges the expanded bytes before the path. No state is kept
 * between calls, so a repeated request decompresses again.
 */
#include "bundle/bundle.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace kivo {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const EmbeddedFile* find(Bundle bundle, std::string_view path) {
  auto it = std::find_if(bundle.begin(), bundle.end(), [&](const EmbeddedFile& f) { return f.path == path; });
  return it == bundle.end() ? nullptr : &*it;
}

// The directory part is cut off first, so a dot in a folder name is not taken for an extension:
// "v1.2/app" gives an empty one.
std::string_view extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex_value(text[i + 1]);
      const int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Skips both digits; decoded output is not scanned again, so "%2541" becomes "%41", not
        // "A".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);  // a stray "%" stays as it is
  }
  return out;
}

const EmbeddedFile* resolve(Bundle bundle, std::string_view request_path) {
  std::string path = percent_decode(request_path);
  if (path.empty() || path == "/") {
    path = kEntryDocument;
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // The first match wins: "/a" tries "a", "a.html", then "a/index.html".
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const EmbeddedFile* f = find(bundle, candidate)) return f;
  }
  return find(bundle, kEntryDocument);
}

std::string_view content_type(std::string_view path, std::string_view content) {
  if (content.starts_with("wOF2")) return "application/font-woff";
  const std::string_view ext = extension(path);
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "css") return "text/css";
  if (ext == "json") return "application/json";
  if (ext == "svg") return "image/svg+xml";
  return "application/octet-stream";
}

std::optional<std::string> decompress(const EmbeddedFile& file) {
  std::string out(file.original_size, '\0');
  // Goes in as the buffer's capacity and comes back as the bytes written; a longer stream fails
  // for lack of room, a shorter one fails the size comparison.
  size_t decoded = out.size();
  const auto status = BrotliDecoderDecompress(file.size, file.data, &decoded, reinterpret_cast<uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.original_size) return std::nullopt;
  return out;
}

std::optional<Served> serve(Bundle bundle, std::string_view request_path) {
  const EmbeddedFile* file = resolve(bundle, request_path);
  if (file == nullptr) return std::nullopt;
  auto body = decompress(*file);
  if (!body) return std::nullopt;
  // Uses the resolved file's path, so an unknown path answered by the entry document is still
  // typed as HTML.
  std::string type(content_type(file->path, *body));
  return Served{std::string(file->path), std::move(type), std::move(*body)};
}

}  // namespace kivo
