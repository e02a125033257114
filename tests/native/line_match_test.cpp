// The match of a line without a record must answer exactly as parsing the
// line, looking the key up and comparing the value would.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/owned.h"
#include "list/entry.h"
#include "list/line_match.h"
#include "split_fields.h"

namespace {

bool ParsedMatches(const std::string &line, const std::string &key, const std::string &value) {
    const tavix::OwnedEntry entry(tavix::ParseEntry(line.c_str()));
    const char *found = tavix::FindValue(entry.get(), key.c_str());
    return found != nullptr && std::strcmp(found, value.c_str()) == 0;
}

// Each text in a buffer of exactly its size, with no terminator after it, so
// that a read past its end is caught.
bool LineMatchesExact(const std::string &line, const std::string &key, const std::string &value) {
    auto copy = [](const std::string &text) {
        auto bytes = std::make_unique<char[]>(text.size());
        std::memcpy(bytes.get(), text.data(), text.size());
        return bytes;
    };
    auto l = copy(line), k = copy(key), v = copy(value);
    return tavix::LineMatches({l.get(), line.size()}, {k.get(), key.size()}, {v.get(), value.size()});
}

struct MatchCase {
    const char *line;
    const char *key;
    const char *value;
    bool matches;
};

const MatchCase kMatches[] = {
    {"ExeName;A.exe", "ExeName", "A.exe", true},
    {"ExeName;A.exe", "ExeName", "a.exe", false},
    {"ExeName;A.exe", "exename", "A.exe", false},
    {"ExeName;A.exe", "ExeName", "A.ex", false},
    {"ExeName;A.exe", "ExeName", "A.exe ", false},
    {"ExeName;A.exe;", "ExeName", "A.exe", false},   // three fields
    {"ExeName;A.exe;;", "ExeName", "A.exe", true},   // four fields, the last pair empty
    {"ExeName;A.exe;k", "ExeName", "A.exe", false},
    {"ExeName;A.exe;k;v", "ExeName", "A.exe", true},
    {"ExeName;A.exe;k;v;x", "ExeName", "A.exe", false},
    {"k;v;ExeName;A.exe", "ExeName", "A.exe", true},
    {"k;v;x;ExeName;A.exe", "ExeName", "A.exe", false},  // ExeName is a value there
    {"Name;ExeName", "ExeName", "", false},
    {"ExeName;A.exe;ExeName;B.exe", "ExeName", "A.exe", true},
    {"ExeName;A.exe;ExeName;B.exe", "ExeName", "B.exe", false},  // the first value decides
    {"ExeName;;ExeName;B.exe", "ExeName", "", true},
    {"ExeName ;A.exe", "ExeName", "A.exe", false},
    {"ExeName; A.exe", "ExeName", "A.exe", false},
    {"ExeName;A.exe\r", "ExeName", "A.exe", false},
    {"ExeName;A.exe\r", "ExeName", "A.exe\r", true},
    {";", "", "", true},
    {";;;", "", "", true},
    {";;", "", "", false},
    {"", "", "", false},
    {"k", "k", "", false},
    {"k;", "k", "", true},
    {";v", "", "v", true},
    {"A.exe;ExeName", "ExeName", "A.exe", false},
    {"\x80;\x80\xff", "\x80", "\x80\xff", true},
    {"k;v", "k;v", "", false},  // a key with a separator never matches
    {"k;v;w;x", "k", "v;w", false},
};

TEST(LineMatch, Table) {
    for (const auto &c : kMatches) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\" key \"" + c.key + "\" value \"" + c.value + "\"");
        EXPECT_EQ(ParsedMatches(c.line, c.key, c.value), c.matches) << "the table itself";
        EXPECT_EQ(LineMatchesExact(c.line, c.key, c.value), c.matches);
    }
}

// Lines from a small alphabet, so that separators, repeated keys and near
// misses come up often; searched for texts of the same alphabet and for each
// neighbouring pair of the line's own fields.
TEST(LineMatch, AgreesWithTheParserOnRandomLines) {
    const std::vector<std::string> alphabet = {";", "k", "v", "ExeName", "A.exe", " ", "\r", "\x80"};
    std::mt19937 random(20240611);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto text = [&](size_t max_tokens, bool separators) {
        std::string s;
        for (size_t n = pick(max_tokens + 1); n > 0; --n) {
            const std::string &token = alphabet[pick(alphabet.size())];
            if (separators || token != ";") s += token;
        }
        return s;
    };

    size_t matches = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string line = text(14, true);
        std::vector<std::pair<std::string, std::string>> searches;
        for (int i = 0; i < 4; ++i) searches.emplace_back(text(2, false), text(2, false));
        const std::vector<std::string> fields = tavix::test::SplitFields(line);
        for (size_t i = 0; i + 1 < fields.size(); ++i) searches.emplace_back(fields[i], fields[i + 1]);

        for (const auto &[key, value] : searches) {
            const bool expected = ParsedMatches(line, key, value);
            matches += expected;
            ASSERT_EQ(LineMatchesExact(line, key, value), expected)
                << "line \"" << line << "\" key \"" << key << "\" value \"" << value << "\"";
        }
    }
    EXPECT_GT(matches, 1000u) << "the random lines hardly ever match: the comparison says little";
}

}  // namespace
