// A text quoted for JSON as the page's JSON.stringify quotes it, whatever falls on the edges of the
// sixteen-byte steps the writer takes, and the same when the text is given in pieces.
#include <gtest/gtest.h>

#include <algorithm>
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

// Every sign that needs care, at every place around the first two sixteen-byte steps, alone or after
// quotes in the same step: the steps copy, quote or hand over to the byte-by-byte path by where
// these fall.
TEST(Json, EverySignAtEveryPlaceOfTheSteps) {
  const std::string signs[] = {"\"", "\\", "\n", "\x01", "\x1f", "\x7f", "é", "€", "😀", "\"\"", "\\\""};
  for (const auto& sign : signs) {
    for (std::size_t at = 0; at < 40; ++at) {
      for (const std::string& around :
           {std::string(48, 'a'), std::string("a\"b\"c\\d\"e\"f\"g\"h\"") + std::string(30, 'x')}) {
        std::string text = around;
        text.insert(std::min(at, text.size()), sign);
        EXPECT_EQ(as_json(text), nlohmann::json(text).dump()) << text;
      }
    }
  }
}

// A text escaped in pieces is the text escaped whole; a piece that is no UTF-8 leaves what was there.
TEST(Json, PiecesMakeTheWholeText) {
  const std::string text = std::string(R"({"desc":"Panadería \"La Tía\"","n":1})") + std::string(100, '"') + "😀\n";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    // Cut only between signs: a piece is whole UTF-8.
    if (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) continue;
    std::string out = "\"";
    ASSERT_TRUE(append_json_escaped(out, std::string_view(text).substr(0, cut)));
    ASSERT_TRUE(append_json_escaped(out, std::string_view(text).substr(cut)));
    out += '"';
    EXPECT_EQ(out, nlohmann::json(text).dump()) << cut;
  }
  std::string out = "kept";
  EXPECT_FALSE(append_json_escaped(out, std::string(40, 'a') + "\xc3"));
  EXPECT_EQ(out, "kept");
}

// The bridge's calls are read without the library when they are objects of texts; every text, read
// that way or not, gives the library's own value, and what the library refuses is refused.
TEST(Json, CallsReadAsTheLibraryReadsThem) {
  const std::string long_text(100, 'x');
  const std::string cases[] = {
      R"({"command":"text_export","args":{"token":"ab12","contents":"fecha;tipo\r\n3 ene;\"Pan\";Panadería 😀\r\n"}})",
      R"({"command":"x","args":{}})",
      R"({})",
      R"({"a":"\"\\\/\b\f\n\r\t","b":{"c":{"d":""}}})",
      R"({"a":"1","a":"2"})",  // a name given twice: the last value
      R"({"a":true,"b":false,"c":null,"d":"x"})",
      R"({"a":"1","a":null})",
      R"({"a":tru})",
      R"({"a":truex})",
      R"({"a":nul})",
      R"({"a":1})",
      R"({"a":")" + long_text + R"(\"","b":")" + long_text + "é" + long_text + R"("})",
      R"({"a":"\u00e9 \ud83d\ude00"})",  // escapes the library reads
      R"({"a":"\ud83d"})",               // a lone surrogate: refused
      R"({"command":"store_commit","args":{"changes":[{"key":"kivoFin_x","text":"1"}],"import":false}})",
      R"({ "a" : "spaced" })",
      R"({"a":"b"} )",
      R"({"a":"b"}x)",
      R"({"a":"b")",
      R"({"a":"b})",
      R"({"a":"b",})",
      R"({"a":"\x"})",
      "{\"a\":\"raw\ttab\"}",
      "{\"a\":\"\xc3\"}",
      "{\"a\":\"" + long_text + "\xff" + long_text + "\"}",
      R"("just a text")",
      R"([1,2])",
      "",
  };
  for (const auto& text : cases) {
    const auto ours = parse_json(text);
    const auto library = nlohmann::json::parse(text, nullptr, false);
    EXPECT_EQ(ours.is_discarded(), library.is_discarded()) << text;
    if (!library.is_discarded()) {
      EXPECT_EQ(ours, library) << text;
    }
  }
}

}  // namespace
}  // namespace kivo
