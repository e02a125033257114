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

// Plain runs are found eight bytes at a time, and a short text in one word:
// a byte to escape is caught wherever it stands in a text of any length, and
// bytes at the edges of the plain range stay as they are.
TEST(JsonString, FindsEveryByteToEscapeAtEveryPlace) {
    const struct {
        char byte;
        std::string_view json;
    } kBytes[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\x1F', "\\u001f"}, {'\x7F', "\\u007f"},
                  {'\0', "\\u0000"}, {'\x80', "\\ufffd"}, {' ', " "},          {'~', "~"}};
    for (const auto &c : kBytes) {
        for (size_t length = 1; length <= 24; ++length) {
            for (size_t at = 0; at < length; ++at) {
                std::string bytes(length, 'a');
                bytes[at] = c.byte;
                const std::string want =
                    '"' + std::string(at, 'a') + std::string(c.json) + std::string(length - 1 - at, 'a') + '"';
                EXPECT_EQ(JsonString(bytes), want) << length << " " << at;
            }
        }
    }
}

// A document written in branches, as a large one is on several threads, is
// the document one writer writes, whichever value each branch begins with.
TEST(JsonWriter, BranchesJoinIntoTheDocumentOfOneWriter) {
    const auto value = [](JsonWriter &json, uint64_t n) {
        const JsonWriter::Scope one = json.Object();
        json.NumberMember("n", n);
        const JsonWriter::Scope none = json.Array("none");
    };
    JsonWriter whole;
    {
        const JsonWriter::Scope root = whole.Object();
        const JsonWriter::Scope values = whole.Array("values");
        for (uint64_t n = 0; n < 5; ++n) value(whole, n);
    }
    const std::string want = whole.Finish();
    for (size_t cut = 0; cut <= 5; ++cut) {
        std::string document;
        JsonWriter json;
        {
            const JsonWriter::Scope root = json.Object();
            const JsonWriter::Scope values = json.Array("values");
            // The first branch writes on after what the writer holds.
            JsonWriter first = json.Branch(false, json.TakeWritten());
            for (uint64_t n = 0; n < cut; ++n) value(first, n);
            document += first.TakeWritten();
            JsonWriter second = json.Branch(cut > 0);
            for (uint64_t n = cut; n < 5; ++n) value(second, n);
            document += second.TakeWritten();
            json.AfterBranches(5);
        }
        EXPECT_EQ(document + json.Finish(), want) << cut;
    }
}

// Past the depth that one piece of indent covers, the indent is still two
// spaces a level, for keys and values alike.
void Nest(JsonWriter &json, int depth) {
    if (depth > 20) return json.Number(7);
    const JsonWriter::Scope array = json.Array("a");
    Nest(json, depth + 1);
}

TEST(JsonWriter, IndentsDeepDocuments) {
    JsonWriter json;
    {
        const JsonWriter::Scope root = json.Object();
        Nest(json, 1);
    }
    std::string want = "{";
    for (size_t depth = 1; depth <= 20; ++depth) want += "\n" + std::string(depth * 2, ' ') + "\"a\": [";
    want += "\n" + std::string(42, ' ') + "7";
    for (size_t depth = 20; depth >= 1; --depth) want += "\n" + std::string(depth * 2, ' ') + "]";
    want += "\n}\n";
    EXPECT_EQ(json.Finish(), want);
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
