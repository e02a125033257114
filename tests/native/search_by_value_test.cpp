// The search passes over lines that cannot hold the value; its answers must
// be those of a search that looks at every line: result, entry, line number
// and the reason of a failure, on random lists in random chunks, with read
// errors and line limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "base/owned.h"
#include "list/byte_scan.h"
#include "list/entry.h"
#include "list/list_search.h"
#include "list/wide_scan.h"
#include "memory_source.h"
#include "plain_text_mode.h"
#include "search_options.h"
#include "translating_source.h"

namespace {

using tavix::ReadFailure;
using tavix::SearchResult;
using tavix::test::kWhole;
using tavix::test::MemorySource;

struct Answer {
    SearchResult result = SearchResult::kFailed;
    tavix::OwnedEntry entry;
    size_t line_number = 0;
    ReadFailure failure = ReadFailure::kNone;
};

Answer AnswerOf(tavix::ListSearch search) {
    return {search.result, std::move(search.entry), search.line_number, search.read_failure};
}

// Every line read and judged in turn.
Answer SearchEveryLine(MemorySource source, const char *key, const char *value, size_t max_line) {
    Answer answer;
    tavix::ListReader reader(&source, MemorySource::Read, max_line);
    const tavix::ByteView wanted_key{key, std::strlen(key)};
    const tavix::ByteView wanted_value{value, std::strlen(value)};
    for (size_t number = 1;; ++number) {
        tavix::ByteView line{};
        const tavix::LineStatus status = reader.ReadLine(&line);
        if (status == tavix::LineStatus::kEnd) {
            answer.result = SearchResult::kNotFound;
            return answer;
        }
        if (status == tavix::LineStatus::kFailed) {
            answer.failure = reader.failure();
            return answer;
        }
        if (!tavix::LineMatches(line, wanted_key, wanted_value)) continue;
        answer.entry.reset(tavix::ParseEntry(line.data));
        answer.result = SearchResult::kFound;
        answer.line_number = number;
        return answer;
    }
}

Answer SearchByValue(MemorySource source, const char *key, const char *value, size_t max_line, bool wide) {
    return AnswerOf(tavix::SearchList(&source, MemorySource::Read, key, value,
                                      tavix::test::CountingSearch(max_line, wide)));
}

std::string PairsOf(const BlacklistEntry *entry) {
    std::string pairs;
    for (int32_t i = 0; entry != nullptr && i < entry->count; ++i) {
        pairs += std::string(entry->keys[i]) + "=" + entry->values[i] + ";";
    }
    return pairs;
}

// Lines of names that share most of their bytes with the value, so that the
// scan meets many near candidates, with NUL bytes, odd fields and long lines.
std::string RandomList(std::mt19937 &random) {
    using namespace std::string_literals;
    const std::string pieces[] = {"ExeName;A.exe"s, "ExeName;AA.exe"s, "k;A.exe"s, "A.exe;ExeName"s, "ExeName;A.ex"s,
                                  "x;y;ExeName;A.exe"s, "ExeName;A.exe;z"s, "ExeName"s, ";"s, "A.exe"s, "\n"s,
                                  "\n"s, "\n"s, "\r\n"s, "\0"s, "ExeName;\0A.exe"s, "\r"s, "\r\r\n"s,
                                  "ExeName;A.exe\r"s};
    std::string list;
    const size_t count = std::uniform_int_distribution<size_t>(0, 40)(random);
    for (size_t i = 0; i < count; ++i) {
        const size_t pick = std::uniform_int_distribution<size_t>(0, std::size(pieces) + 1)(random);
        if (pick == std::size(pieces)) {
            list += std::string(std::uniform_int_distribution<size_t>(1, 70000)(random), 'q');
        } else if (pick == std::size(pieces) + 1) {
            list += '\0';
        } else {
            list += pieces[pick];
        }
    }
    return list;
}

// The list in random chunks, with a read error in every fourth round and a
// limit on lines in every fifth.
MemorySource RandomReading(std::mt19937 &random, const std::string &list, int round, size_t *max_line) {
    const size_t chunks[] = {1, 7, 4096, kWhole};
    MemorySource source{list, chunks[std::uniform_int_distribution<size_t>(0, 3)(random)]};
    if (list.size() > 5000 && source.chunk == 1) source.chunk = 7;
    if (round % 4 == 0) source.fail_at = std::uniform_int_distribution<size_t>(0, list.size())(random);
    *max_line = round % 5 == 0 ? std::uniform_int_distribution<size_t>(0, 80000)(random) : tavix::kMaxLineLength;
    return source;
}

TEST(SearchByValue, SameAnswersAsReadingEveryLine) {
    std::mt19937 random(11);
    struct Wanted {
        const char *key;
        const char *value;
    };
    const Wanted wanted[] = {{"ExeName", "A.exe"}, {"k", "A.exe"}, {"ExeName", ""}, {"x", "y"}, {"ExeName", "A"}};
    for (int round = 0; round < 400; ++round) {
        const std::string list = RandomList(random);
        size_t max_line = 0;
        const MemorySource source = RandomReading(random, list, round, &max_line);
        for (const Wanted &w : wanted) {
            SCOPED_TRACE("round " + std::to_string(round) + ", " + w.key + "=" + w.value);
            const Answer plain = SearchEveryLine(source, w.key, w.value, max_line);
            for (const bool wide : {false, tavix::ProcessorHasAvx2()}) {
                const Answer fast = SearchByValue(source, w.key, w.value, max_line, wide);
                EXPECT_EQ(fast.result, plain.result) << "wide " << wide;
                EXPECT_EQ(fast.line_number, plain.line_number) << "wide " << wide;
                EXPECT_EQ(fast.failure, plain.failure) << "wide " << wide;
                EXPECT_EQ(PairsOf(fast.entry.get()), PairsOf(plain.entry.get())) << "wide " << wide;
            }
        }
    }
}

// The library reads the raw bytes and leaves the CR of each CR LF pair, and
// the 0x1A, to the line reader in its text mode, which drops the CR only from
// the lines it gives: the same answers as the search of the text that a
// translating text mode gives, 0x1A included.
TEST(SearchByValue, TheReaderInTextModeGivesTheSameAnswers) {
    std::mt19937 random(13);
    const char *const values[] = {"A.exe", "A.exe\r", "", "y"};
    for (int round = 0; round < 300; ++round) {
        std::string list = RandomList(random);
        if (round % 7 == 0 && !list.empty()) list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(random)] = '\x1a';
        size_t max_line = 0;
        const MemorySource source = RandomReading(random, list, round, &max_line);
        for (const char *value : values) {
            const char *key = value[0] == 'y' ? "x" : "ExeName";
            SCOPED_TRACE("round " + std::to_string(round) + ", " + key + "=" + value);
            MemorySource translated_raw = source;
            tavix::test::TranslatingSource translated(&translated_raw, MemorySource::Read);
            const Answer plain = AnswerOf(tavix::SearchList(&translated, tavix::test::TranslatingSource::Read, key,
                                                            value, tavix::test::CountingSearch(max_line)));
            for (const bool wide : {false, tavix::ProcessorHasAvx2()}) {
                // The reader on the raw bytes alone, finding the 0x1A itself.
                MemorySource alone = source;
                const Answer by_reader =
                    AnswerOf(tavix::SearchList(&alone, MemorySource::Read, key, value,
                                               tavix::test::CountingSearch(max_line, wide, tavix::LineEnds::kTextMode)));
                EXPECT_EQ(by_reader.result, plain.result) << "wide " << wide;
                EXPECT_EQ(by_reader.line_number, plain.line_number) << "wide " << wide;
                EXPECT_EQ(by_reader.failure, plain.failure) << "wide " << wide;
                EXPECT_EQ(PairsOf(by_reader.entry.get()), PairsOf(plain.entry.get())) << "wide " << wide;
                // Without counting lines, as the library searches.
                MemorySource uncounted_source = source;
                tavix::SearchOptions uncounted =
                    tavix::test::CountingSearch(max_line, wide, tavix::LineEnds::kTextMode);
                uncounted.count_lines = false;
                const Answer as_library =
                    AnswerOf(tavix::SearchList(&uncounted_source, MemorySource::Read, key, value, uncounted));
                EXPECT_EQ(as_library.result, plain.result) << "wide " << wide << ", lines not counted";
                EXPECT_EQ(as_library.failure, plain.failure) << "wide " << wide << ", lines not counted";
                EXPECT_EQ(PairsOf(as_library.entry.get()), PairsOf(plain.entry.get()))
                    << "wide " << wide << ", lines not counted";
            }
        }
    }
}

// The search in text mode of the raw `list` for `value`, in reads of each of
// `chunks`, at both widths, lines counted (as the tool searches) and not (as
// the library does), against `plain`: every line of the text read and judged.
void ExpectTextModeSearchAgrees(const std::string &list, const std::string &value, const Answer &plain,
                                std::initializer_list<size_t> chunks) {
    for (const size_t chunk : chunks) {
        for (const bool wide : {false, tavix::ProcessorHasAvx2()}) {
            for (const bool counted : {false, true}) {
                SCOPED_TRACE("chunk " + std::to_string(chunk) + ", wide " + std::to_string(wide) + ", counted " +
                             std::to_string(counted));
                tavix::SearchOptions options =
                    tavix::test::CountingSearch(tavix::kMaxLineLength, wide, tavix::LineEnds::kTextMode);
                options.count_lines = counted;
                MemorySource raw{list, chunk};
                const Answer fast =
                    AnswerOf(tavix::SearchList(&raw, MemorySource::Read, "ExeName", value.c_str(), options));
                EXPECT_EQ(fast.result, plain.result);
                if (counted) EXPECT_EQ(fast.line_number, plain.line_number);
                EXPECT_EQ(PairsOf(fast.entry.get()), PairsOf(plain.entry.get()));
            }
        }
    }
}

// The search in text mode, as the library runs it (lines not counted: its
// scan compares each load with the value's rare byte and the list's end at
// once) and as the tool runs it (lines counted), against reading every line
// of the text that a byte loop's text mode gives: with the line that holds the
// value at every place around the end of the first and the second read of
// whole pages, a 0x1A before it, inside it or after it, in reads of several
// sizes, at both widths.
TEST(SearchByValue, TheSearchInTextModeHoldsAtEveryBlockEdge) {
    const std::string value = "App065432.exe";
    const std::string filler = "ExeName;App000001.exe;MinVersion;0001000000000000\r\n";
    // What the first read fills: the whole pages that the buffer holds.
    const size_t first_read = (tavix::kBlockSize - 1 - tavix::kReadAlignment) / tavix::kPageSize * tavix::kPageSize;
    for (const size_t block_room : {first_read, 2 * first_read}) {
        for (long shift = -72; shift <= 72; ++shift) {
            for (const int mark : {0, 1, 2, 3}) {
                // The value's line begins so that the value stands at block_room + shift.
                const std::string target = "ExeName;" + value + ";MaxVersion;0\r\n";
                const size_t value_at = static_cast<size_t>(static_cast<long>(block_room) + shift);
                std::string list;
                while (list.size() + filler.size() + 8 <= value_at) list += filler;
                list += std::string(value_at - 8 - list.size(), 'q') + "\n";
                list.resize(value_at - 8);
                list += target + filler;
                if (mark == 1) list[value_at - 20] = '\x1a';                // on the line before the value's
                if (mark == 2) list[value_at + value.size() / 2] = '\x1a';  // inside the value
                if (mark == 3) list[value_at + value.size() + 2] = '\x1a';  // after it, on its line
                size_t after_mark = 0;
                const std::string text = tavix::test::PlainTextMode(list, &after_mark);
                const Answer plain =
                    SearchEveryLine(MemorySource{text}, "ExeName", value.c_str(), tavix::kMaxLineLength);
                SCOPED_TRACE("shift " + std::to_string(shift) + ", mark " + std::to_string(mark));
                ExpectTextModeSearchAgrees(list, value, plain, {size_t{4096}, size_t{65000}, kWhole});
            }
        }
    }
}

// A source that notes where each of its reads ended.
struct NotingSource {
    MemorySource source;
    std::vector<size_t> ends;

    static size_t Read(void *self, char *into, size_t capacity, bool *failed) {
        auto &noting = *static_cast<NotingSource *>(self);
        const size_t got = MemorySource::Read(&noting.source, into, capacity, failed);
        noting.ends.push_back(noting.source.offset);
        return got;
    }
};

// A list that has proved long is read on in a larger block: the search in
// text mode holds around the ends of the first two reads into it as it holds
// at the first block's edges, with a 0x1A before the value, inside it or
// after it, in reads of several sizes, at both widths.
TEST(SearchByValue, TheSearchHoldsAtTheEdgesOfTheLongListBlock) {
    const std::string value = "App065432.exe";
    const std::string filler = "ExeName;App000001.exe;MinVersion;0001000000000000\r\n";
    std::string base;
    while (base.size() < tavix::kLongList + 3 * tavix::kLongBlockSize) base += filler;
    // Where the reads of a search of this list end when each read fills what it is given.
    NotingSource noting{MemorySource{base}, {}};
    tavix::SearchOptions whole = tavix::test::CountingSearch(tavix::kMaxLineLength, false, tavix::LineEnds::kTextMode);
    ASSERT_EQ(tavix::SearchList(&noting, NotingSource::Read, "ExeName", value.c_str(), whole).result,
              SearchResult::kNotFound);
    std::vector<size_t> edges;
    for (const size_t end : noting.ends) {
        if (end > tavix::kLongList && edges.size() < 2) edges.push_back(end);
    }
    ASSERT_EQ(edges.size(), 2u);
    ASSERT_GT(edges[1] - edges[0], tavix::kBlockSize);  // read into the larger block
    for (const size_t edge : edges) {
        // The edge before, inside and after the value and its line's start.
        for (long shift = -14; shift <= 2; ++shift) {
            for (const int mark : {0, 1, 2, 3}) {
                if ((mark == 1 || mark == 3) && shift % 7 != 0 && shift != 2) continue;
                // The value's line begins so that the value stands at edge + shift; the
                // bytes before its line are the base's, so the earlier reads end as they did.
                const std::string target = "ExeName;" + value + ";MaxVersion;0\r\n";
                const size_t value_at = static_cast<size_t>(static_cast<long>(edge) + shift);
                std::string list = base.substr(0, value_at - 9) + "\n" + target + filler;
                if (mark == 1) list[value_at - 20] = '\x1a';                // on the line before the value's
                if (mark == 2) list[value_at + value.size() / 2] = '\x1a';  // inside the value
                if (mark == 3) list[value_at + value.size() + 2] = '\x1a';  // behind it, on its line
                size_t behind = 0;
                const std::string text = tavix::test::PlainTextMode(list, &behind);
                const Answer plain =
                    SearchEveryLine(MemorySource{text}, "ExeName", value.c_str(), tavix::kMaxLineLength);
                SCOPED_TRACE("edge " + std::to_string(edge) + ", shift " + std::to_string(shift) + ", mark " +
                             std::to_string(mark));
                ExpectTextModeSearchAgrees(list, value, plain, {size_t{65000}, kWhole});
            }
        }
    }
}

// A line of exactly the limit whose CR ends a read: its LF, and so the end
// of the line, is not known yet, and the CR must not count against the limit.
TEST(SearchByValue, ACrThatEndsAReadIsNoPartOfTheLineYet) {
    for (const size_t limit : {size_t{5}, size_t{100}}) {
        const std::string list = std::string(limit, 'x') + "\r\nk;v\r\n";
        MemorySource raw{list, limit + 1};
        const tavix::ListSearch search = tavix::SearchList(
            &raw, MemorySource::Read, "k", "v", tavix::test::CountingSearch(limit, false, tavix::LineEnds::kTextMode));
        EXPECT_EQ(search.result, SearchResult::kFound) << "limit " << limit;
        EXPECT_EQ(search.line_number, 2u);
    }
}

// The scan for a value's bytes, sixteen and thirty-two places at a time,
// against the plainest search of a string, on texts full of near matches; and
// the count of a byte (of line feeds, in the search), past 255 rounds too.
TEST(SearchByValue, ScansFindTheFirstPlaceWholeInEveryWidth) {
    std::mt19937 random(5);
    const char *const values[] = {"A.exe", "App099999.exe", "a", "aab", "ba", "NotListed.exe"};
    for (int round = 0; round < 2000; ++round) {
        const std::string value = values[round % std::size(values)];
        std::string text(std::uniform_int_distribution<size_t>(0, round % 10 == 0 ? 20000 : 300)(random), 'a');
        for (char &c : text) c = "abAe.p9x\n"[std::uniform_int_distribution<int>(0, 8)(random)];
        if (round % 3 == 0 && text.size() > value.size()) {
            text.replace(std::uniform_int_distribution<size_t>(0, text.size() - value.size())(random), value.size(),
                         value);
        }
        const auto ps = static_cast<size_t>(std::count(text.begin(), text.end(), 'p'));
        EXPECT_EQ(tavix::CountByte(text.data(), text.size(), 'p'), ps);
        if (tavix::ProcessorHasAvx2()) EXPECT_EQ(tavix::CountByteWide(text.data(), text.size(), 'p'), ps);
        const size_t expected = std::min(text.find(value), text.size());
        EXPECT_EQ(tavix::FindBytes(text.data(), text.size(), value.data(), value.size()), expected) << text;
        if (tavix::ProcessorHasAvx2()) {
            // The line feeds before the place found are counted on the way.
            const auto before = text.begin() + static_cast<std::ptrdiff_t>(expected);
            size_t feeds = 0;
            EXPECT_EQ(tavix::FindBytesWide(text.data(), text.size(), value.data(), value.size(), &feeds), expected)
                << text;
            EXPECT_EQ(feeds, static_cast<size_t>(std::count(text.begin(), before, '\n'))) << text;
        }
    }
}

// The scans that stop at a byte too (the list's end, in the search): the
// first place whole before the first stop, else where that stop stands, and
// the line feeds before either; stops before, inside and after a place, in
// the value too, near the edges of every width.
TEST(SearchByValue, ScansThatStopFindThePlaceBeforeTheStop) {
    std::mt19937 random(17);
    const char *const values[] = {"A.exe", "App099999.exe", "a", "aab", "ba", "NotListed.exe", "a|b", "|"};
    for (int round = 0; round < 3000; ++round) {
        const std::string value = values[round % std::size(values)];
        std::string text(std::uniform_int_distribution<size_t>(0, round % 10 == 0 ? 20000 : 300)(random), 'a');
        for (char &c : text) c = "abAe.p9x\n"[std::uniform_int_distribution<int>(0, 8)(random)];
        if (round % 3 != 0 && text.size() > value.size()) {
            text.replace(std::uniform_int_distribution<size_t>(0, text.size() - value.size())(random), value.size(),
                         value);
        }
        if (round % 4 != 0 && !text.empty()) text[std::uniform_int_distribution<size_t>(0, text.size() - 1)(random)] = '|';
        const size_t stop = std::min(text.find('|'), text.size());
        const size_t whole = text.substr(0, stop).find(value);
        const size_t expected = whole == std::string::npos ? text.size() : whole;
        const auto counted_to = text.begin() + static_cast<std::ptrdiff_t>(expected == text.size() ? stop : expected);
        const auto expected_feeds = static_cast<size_t>(std::count(text.begin(), counted_to, '\n'));
        size_t stop_at = 0;
        EXPECT_EQ(tavix::FindBytesBefore(text.data(), text.size(), value.data(), value.size(), '|', &stop_at),
                  expected)
            << text;
        if (expected == text.size()) EXPECT_EQ(stop_at, stop) << text;
        // With the tried bytes chosen once, as the search chooses them: in one
        // pass, both tried at once or the rare one alone first.
        for (const bool alone : {false, true}) {
            tavix::TriedBytes tried = tavix::ChooseTriedBytes(value.data(), value.size(), text.data(), text.size() / 2);
            tried.rare_alone = alone;
            size_t once_stop_at = 0;
            EXPECT_EQ(
                tavix::FindBytesBefore(text.data(), text.size(), value.data(), value.size(), tried, '|', &once_stop_at),
                expected)
                << text;
            if (expected == text.size()) EXPECT_EQ(once_stop_at, stop) << text;
            if (tavix::ProcessorHasAvx2()) {
                size_t wide_once_stop_at = 0;
                EXPECT_EQ(tavix::FindBytesBeforeWide(text.data(), text.size(), value.data(), value.size(), tried, '|',
                                                     &wide_once_stop_at),
                          expected)
                    << text;
                if (expected == text.size()) EXPECT_EQ(wide_once_stop_at, stop) << text;
            }
        }
        for (const bool counted : {false, true}) {
            size_t wide_stop_at = 0;
            size_t feeds = 0;
            EXPECT_EQ(tavix::FindBytesBeforeWide(text.data(), text.size(), value.data(), value.size(), '|',
                                                 &wide_stop_at, counted ? &feeds : nullptr),
                      expected)
                << text;
            if (expected == text.size()) EXPECT_EQ(wide_stop_at, stop) << text;
            if (counted) EXPECT_EQ(feeds, expected_feeds) << text;
        }
    }
}

}  // namespace
