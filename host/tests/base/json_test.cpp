// A text quoted for JSON as the page's JSON.stringify quotes it, whatever falls on the edges of the
// eight-byte steps the writer takes.
#include <gtest/gtest.h>

#include <string>

#include "base/json.hpp"

namespace kivo {
namespace {

std::string as_json(std::string_view text) {
  std::string out = "x";  // appended to what is already there
  append_json_text(out, text);
  return out.substr(1);
}

TEST(Json, QuotesTextsAsTheLibraryWritesThem) {
  const std::string long_plain(1000, 'a');
  const std::string cases[] = {
      "",
      "Panadería",
      R"({"id":1,"desc":"Pan \"dulce\""})",
      "a\\b",
      std::string("tab\there, line\nand\r\b\f\x01\x1f\x7f", 21),
      std::string("nul\0inside", 10),
      "1234567\"",     // the quote as the eighth byte
      "12345678\"",    // and as the first of the next eight
      "1234567é",      // a two-byte sign across the eight
      "123456€89",     // a three-byte sign across the eight
      "12345😀678901",  // four bytes
      long_plain + "\"" + long_plain + "ñ",
  };
  for (const auto& c : cases) EXPECT_EQ(as_json(c), nlohmann::json(c).dump()) << c;
}

TEST(Json, BytesThatAreNoUtf8BecomeTheReplacementSign) {
  const std::string cases[] = {
      "\xff",
      "12345678\xc3",         // a sequence cut at the end
      "abc\xe0\x80\x80 def",  // overlong
      "abc\xed\xa0\x80 def",  // a surrogate
      "\xf4\x90\x80\x80",     // above U+10FFFF
      "ok é then \x80 alone",
  };
  for (const auto& c : cases) {
    EXPECT_EQ(as_json(c), nlohmann::json(c).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << c;
  }
}

}  // namespace
}  // namespace kivo
