// JSON as the tool writes it: strings that stay valid JSON and plain ASCII
// whatever bytes they are given, and documents whose scopes close themselves.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/json_document.h"
#include "json/json_writer.h"
#include "json/tool_identity.h"

namespace {

using tavixlist::JsonDocument;
using tavixlist::JsonString;
using tavixlist::JsonWriter;

struct StringCase {
    std::string_view bytes;
    const char *json;
};

const StringCase kStrings[] = {
    {"", R"("")"},
    {"Viewer.exe", R"("Viewer.exe")"},
    {"a\"b", R"("a\"b")"},
    {"C:\\Tools", R"("C:\\Tools")"},
    {"/", R"("/")"},  // needs no escape
    {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
    {std::string_view("\0", 1), R"("\u0000")"},
    {"\x01\x1F", R"("\u0001\u001f")"},
    {"\x7F", R"("\u007f")"},  // DEL: valid JSON raw, but not printable
    {"\xC3\xA9", R"("\u00e9")"},
    {"\xE2\x80\xA8", R"("\u2028")"},  // a line separator, which JavaScript reads as a line end
    {"\xEF\xBB\xBF", R"("\ufeff")"},
    {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},  // past U+FFFF: a surrogate pair
    {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},
    {"\xFF", R"("\ufffd")"},
    {"\xC3", R"("\ufffd")"},  // cut short at the end
    {"\xE2\x82"
     "A",
     R"("\ufffd\ufffdA")"},                       // cut short before a character
    {"\xC0\x80", R"("\ufffd\ufffd")"},            // overlong
    {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},  // a surrogate written in UTF-8
    {"Pr\xFC"
     "f.exe",
     R"("Pr\ufffdf.exe")"},  // Latin-1
};

TEST(JsonString, EscapesEveryByteIntoPlainAscii) {
    for (const StringCase &c : kStrings) {
        const std::string got = JsonString(c.bytes);
        EXPECT_EQ(got, c.json) << testing::PrintToString(std::string(c.bytes));
        for (const char ch : got) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << got;
    }
}

TEST(JsonWriter, ScopesCloseInTheirOrderWithTheLayout) {
    JsonWriter json;
    {
        const JsonWriter::Scope root = json.Object();
        json.StringMember("name", "A.exe");
        { const JsonWriter::Scope empty = json.Array("none"); }
        const JsonWriter::Scope lines = json.Array("lines");
        json.Number(1);
        {
            const JsonWriter::Scope one = json.Object();
            json.BoolMember("pass", false);
        }
        const JsonWriter::Scope empty_object = json.Object();
    }
    EXPECT_EQ(json.Finish(),
              "{\n"
              "  \"name\": \"A.exe\",\n"
              "  \"none\": [],\n"
              "  \"lines\": [\n"
              "    1,\n"
              "    {\n"
              "      \"pass\": false\n"
              "    },\n"
              "    {}\n"
              "  ]\n"
              "}\n");
}

TEST(JsonWriter, KeysAreEscapedAsStrings) {
    JsonWriter json;
    {
        const JsonWriter::Scope root = json.Object();
        json.NumberMember("a\"\n", UINT64_MAX);
    }
    EXPECT_EQ(json.Finish(), "{\n  \"a\\\"\\n\": 18446744073709551615\n}\n");
}

TEST(JsonDocument, OpensWithTheSchemaAndTheTool) {
    const std::string document = JsonDocument([](JsonWriter &json) { json.StringMember("list", "x.list"); });
    EXPECT_EQ(document,
              "{\n"
              "  \"schema_version\": " +
                  std::to_string(tavixlist::kJsonSchemaVersion) +
                  ",\n"
                  "  \"tool\": {\n"
                  "    \"name\": \"tavixlist\",\n"
                  "    \"version\": \"" +
                  tavixlist::kToolVersion +
                  "\"\n"
                  "  },\n"
                  "  \"list\": \"x.list\"\n"
                  "}\n");
}

}  // namespace
