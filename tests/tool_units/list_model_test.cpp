// The tool's one reading of the list: where each line stands in the raw
// bytes, its text as the library reads it, each name's deciding line and the
// lines it shadows, and the raw lines after a 0x1A, which the library never
// reads, numbered on from the mark's own line.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/owned.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "list_model/list_model.h"

namespace tavixlist {
namespace {

using namespace std::string_literals;

struct ModelCase {
    const char *what;
    std::string raw;
    std::vector<std::string> texts;      // each line's text as the library reads it
    std::vector<std::string> raw_texts;  // its bytes without the line end
    size_t mark_line;                    // 0: no 0x1A ends the list
    std::vector<std::string> unread;     // the raw lines after the 0x1A
};

const ModelCase kCases[] = {
    {"CR LF and LF", "a;1\r\nb;2\nc", {"a;1", "b;2", "c"}, {"a;1", "b;2", "c"}, 0, {}},
    {"a NUL cuts the text, not the raw line", "k;v\0x;y\r\nz"s, {"k;v", "z"}, {"k;v\0x;y"s, "z"}, 0, {}},
    {"a stray CR stays in both", "a\rb\r\r\n", {"a\rb\r"}, {"a\rb\r"}, 0, {}},
    {"a 0x1A inside a line", "a\nb\x1a" "c\r\nd\n", {"a", "b"}, {"a", "b"}, 2, {"c", "d"}},
    {"a 0x1A at a line's start", "a\r\n\x1a" "b\r\n", {"a"}, {"a"}, 2, {"b"}},
    {"a closing 0x1A", "a\r\n\x1a", {"a"}, {"a"}, 2, {}},
    {"a 0x1A first", "\x1a\nb", {}, {}, 1, {"", "b"}},
};

TEST(ListModel, PlacesEachLineInTheRawBytes) {
    for (const ModelCase &c : kCases) {
        SCOPED_TRACE(c.what);
        tavixlist::Expected<ListModel> built = BuildListModel(c.raw);
        ASSERT_TRUE(built) << built.failure().message;
        const ListModel &model = *built;
        std::vector<std::string> texts, raw_texts, unread;
        size_t at = 0;
        for (const ListLine &line : model.lines) {
            EXPECT_EQ(line.number, texts.size() + 1);
            EXPECT_EQ(line.begin, at) << "each line begins where the one before ends";
            at = line.end;
            texts.emplace_back(model.Text(line));
            raw_texts.emplace_back(model.RawText(line));
        }
        for (const UnreadLine &line : model.unread) unread.emplace_back(model.RawText(line));
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(raw_texts, c.raw_texts);
        EXPECT_EQ(model.ended_at_mark, c.mark_line != 0);
        EXPECT_EQ(model.mark_line, c.mark_line);
        EXPECT_EQ(unread, c.unread);
        EXPECT_EQ(model.contents_end, at);
        if (!model.unread.empty()) EXPECT_EQ(model.unread.front().number, c.mark_line);
    }
}

// The first line of a name decides; later ones are shadowed. Only a line's
// first "ExeName" names it, whatever else its pairs hold, a CR included.
TEST(ListModel, EachNameHasItsDecidingLine) {
    const std::string raw =
        "ExeName;A.exe;MaxVersion;1\r\n"
        "ExeName;a.exe\r\n"
        "x;y;z\r\n"
        "ExeName;B.exe;k\rExeName;A.exe\r\n"
        "ExeName;A.exe;MinVersion;2\r\n"
        "Vendor;V;ExeName;B.exe\r\n";
    tavixlist::Expected<ListModel> built = BuildListModel(raw);
    ASSERT_TRUE(built) << built.failure().message;
    const ListModel &model = *built;
    ASSERT_EQ(model.names.size(), 3u);
    const ListName *a = model.Find("A.exe");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->line, 1u);
    EXPECT_EQ(std::vector<size_t>(model.Shadowed(*a).begin(), model.Shadowed(*a).end()), (std::vector<size_t>{5}));
    ASSERT_TRUE(a->highest().has_value());
    EXPECT_EQ(a->highest()->value(), 1u);
    EXPECT_EQ(a->range().highest, 1u);
    EXPECT_FALSE(a->lowest().has_value());
    const ListName *b = model.Find("B.exe");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->line, 4u);
    EXPECT_EQ(std::vector<size_t>(model.Shadowed(*b).begin(), model.Shadowed(*b).end()), (std::vector<size_t>{6}));
    EXPECT_EQ(model.Find("a.exe")->line, 2u);
    EXPECT_EQ(model.Find("C.exe"), nullptr);
    EXPECT_EQ(EntryOf(model, model.Line(3)), nullptr) << "an odd number of fields is no entry";
    EXPECT_FALSE(model.Line(3).is_entry);
    EXPECT_EQ(model.LineEnd(), "\r\n");
}

// The model reads a line's values, and lint its entry, without the library's
// ParseEntry: both must take each line apart exactly as it does, empty keys
// and values, a trailing separator and the first of a repeated key included.
TEST(ListModel, ReadsEachLineAsTheLibraryParsesIt) {
    const std::string lines[] = {
        "", ";", "a", "a;", ";;", ";;;", "ExeName;", "ExeName;;MinVersion;", "k;v;k2",
        "ExeName;x;MinVersion;;MaxVersion;FF", "MinVersion;1;ExeName;n;MinVersion;2;ExeName;m",
        "a;b;c;d;e;f;g;h;ExeName;late", "ExeName;A.exe;Max Version;1;MaxVersion;2 ", "ExeName;cut\0;MinVersion;1"s, "ExeName;e;MinVersion;",
    };
    std::string raw;
    for (const std::string &line : lines) raw += line + "\r\n";
    tavixlist::Expected<ListModel> built = BuildListModel(raw);
    ASSERT_TRUE(built) << built.failure().message;
    const ListModel &model = *built;
    ASSERT_EQ(model.lines.size(), std::size(lines));
    LineEntry entry;
    for (size_t i = 0; i < std::size(lines); ++i) {
        const ListLine &line = model.lines[i];
        const std::string text(model.Text(line));
        SCOPED_TRACE(text);
        const tavix::OwnedEntry parsed(tavix::ParseEntry(text.c_str()));
        EXPECT_EQ(line.is_entry, parsed != nullptr);
        const BlacklistEntry *read = entry.Of(model, line);
        ASSERT_EQ(read != nullptr, parsed != nullptr);
        if (parsed == nullptr) continue;
        ASSERT_EQ(read->count, parsed->count);
        for (int32_t k = 0; k < parsed->count; ++k) {
            EXPECT_STREQ(read->keys[k], parsed->keys[k]);
            EXPECT_STREQ(read->values[k], parsed->values[k]);
        }
        const char *name = tavix::FindValue(parsed.get(), tavix::kExeNameKey);
        const ListName *listed = model.NameOf(line);
        ASSERT_EQ(listed != nullptr, name != nullptr);
        if (listed == nullptr) continue;
        EXPECT_EQ(listed->name(), name);
        if (listed->line != line.number) continue;  // a shadowed line: its name's bounds are another line's
        const auto text_of = [&](const char *key) {
            const char *value = tavix::FindValue(parsed.get(), key);
            return value == nullptr ? std::optional<std::string>() : std::optional<std::string>(value);
        };
        const auto bound_of = [](const std::optional<ListBound> &bound) {
            return bound ? std::optional<std::string>(bound->text) : std::optional<std::string>();
        };
        EXPECT_EQ(bound_of(listed->lowest()), text_of(tavix::kMinVersionKey));
        EXPECT_EQ(bound_of(listed->highest()), text_of(tavix::kMaxVersionKey));
    }
}

}  // namespace
}  // namespace tavixlist
