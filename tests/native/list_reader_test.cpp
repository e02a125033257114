// The forward reader of the list over a source that delivers the bytes in
// chunks: the same lines whatever the chunk size. The reader sees the bytes as
// they stand, unless it reads them in the library's text mode
// (LineEnds::kTextMode), which it then applies itself.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "list/list_reader.h"
#include "memory_source.h"

namespace {

using tavix::LineStatus;
using tavix::test::kChunkSizes;
using tavix::test::kWhole;
using tavix::test::MemorySource;

struct Reading {
    std::vector<std::string> lines;
    LineStatus last = LineStatus::kEnd;  // what the reader gave after the last line
};

// Reads until the reader gives something other than a line, then asks twice
// more to see that the end or the failure stays.
Reading ReadAll(MemorySource &source, size_t max_line = tavix::kMaxLineLength) {
    tavix::ListReader reader(&source, MemorySource::Read, max_line);
    Reading reading;
    if (!reader.ok()) {
        ADD_FAILURE() << "no buffer for the reader";
        return reading;
    }
    tavix::ByteView line{};
    LineStatus status;
    while ((status = reader.ReadLine(&line)) == LineStatus::kLine) {
        EXPECT_EQ(line.data[line.size], '\0') << "the line's text is NUL-terminated";
        reading.lines.emplace_back(line.data, line.size);
        if (reading.lines.size() > source.bytes.size() + 1) {
            ADD_FAILURE() << "more lines than the list can hold";
            break;
        }
    }
    reading.last = status;
    for (int again = 0; again < 2; ++again) EXPECT_EQ(reader.ReadLine(&line), status) << "call " << again;
    return reading;
}

struct ReaderCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::string Bytes(const char *text, size_t n) { return std::string(text, n); }

const std::string kBlockLong(tavix::kBlockSize * 2 + 3, 'k');

const ReaderCase kReaderCases[] = {
    {"empty list", "", {}},
    {"one empty line", "\n", {""}},
    {"last line without a line feed", "a", {"a"}},
    {"last line with a line feed", "a\n", {"a"}},
    {"two lines, the last without a line feed", "ExeName;A.exe\nExeName;B.exe", {"ExeName;A.exe", "ExeName;B.exe"}},
    {"empty lines are given", "\n\n\nExeName;A.exe\n\n", {"", "", "", "ExeName;A.exe", ""}},
    {"a NUL ends the text, not the line", Bytes("a\0b\nc", 5), {"a", "c"}},
    {"a NUL first", Bytes("\0x;y\n", 5), {""}},
    {"NUL bytes again after the first", Bytes("k;v\0;w\0\0\nnext\0", 14), {"k;v", "next"}},
    {"a NUL right before the line feed", Bytes("k;v\0\n\0", 6), {"k;v", ""}},
    {"bytes as they stand", "x\r\ny\r\x1a\x80\xff\n\r", {"x\r", "y\r\x1a\x80\xff", "\r"}},
    {"a line longer than the block", kBlockLong + "\nnext", {kBlockLong, "next"}},
    {"a long last line", "first\n" + kBlockLong, {"first", kBlockLong}},
    {"a long line cut by a NUL", kBlockLong + Bytes("\0tail\nnext\n", 11), {kBlockLong, "next"}},
};

TEST(ListReader, SameLinesInEveryChunkSize) {
    for (const auto &c : kReaderCases) {
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + (chunk == kWhole ? "all" : std::to_string(chunk)));
            MemorySource source{c.bytes, chunk};
            Reading reading = ReadAll(source);
            EXPECT_EQ(reading.last, LineStatus::kEnd);
            EXPECT_EQ(reading.lines, c.lines);
        }
    }
}

// Lines around the edges of the reader's first buffer (one block, less the
// byte kept for a terminator): a line that ends there, one that crosses it,
// and one whose NUL lies before it and its line feed after it.
TEST(ListReader, LinesAcrossTheBlockEdge) {
    const size_t edge = tavix::kBlockSize - 1;
    std::vector<std::string> cases;
    for (size_t before : {edge - 2, edge - 1, edge, edge + 1}) {
        std::string first(before - 1, 'a');
        cases.push_back(first + "\n" + std::string(300, 'b') + "\n");
        cases.push_back(first + "\n" + std::string(40, 'c') + std::string(1, '\0') + std::string(9000, 'd') + "\n");
    }
    cases.push_back(std::string(edge - 5, 'a') + "\nbb" + std::string(1, '\0') + "ccccccc\ne");
    for (const auto &bytes : cases) {
        std::vector<std::string> expected;
        size_t start = 0;
        for (size_t end; (end = bytes.find('\n', start)) != std::string::npos || start < bytes.size();) {
            if (end == std::string::npos) end = bytes.size();
            std::string line = bytes.substr(start, end - start);
            expected.push_back(line.substr(0, line.find('\0')));
            start = end + 1;
        }
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE("list of " + std::to_string(bytes.size()) + " bytes, chunk " + std::to_string(chunk));
            MemorySource source{bytes, chunk};
            Reading reading = ReadAll(source);
            EXPECT_EQ(reading.last, LineStatus::kEnd);
            EXPECT_EQ(reading.lines, expected);
        }
    }
}

struct LimitCase {
    const char *name;
    std::string bytes;
    size_t max_line;
    std::vector<std::string> lines;  // given before the end or the failure
    LineStatus last;
};

const LimitCase kLimitCases[] = {
    {"a line of the limit", "12345\nx", 5, {"12345", "x"}, LineStatus::kEnd},
    {"a last line of the limit", "x\n12345", 5, {"x", "12345"}, LineStatus::kEnd},
    {"a line over the limit", "ok\n123456\nnever", 5, {"ok"}, LineStatus::kFailed},
    {"a last line over the limit", "ok\n123456", 5, {"ok"}, LineStatus::kFailed},
    {"a limit beyond the block", std::string(100000, 'a') + "\n", 100000, {std::string(100000, 'a')}, LineStatus::kEnd},
    {"a last line at a limit beyond the block", std::string(100000, 'a'), 100000, {std::string(100000, 'a')},
     LineStatus::kEnd},
    {"a line just over a limit beyond the block", std::string(100001, 'a') + "\n", 100000, {}, LineStatus::kFailed},
    {"a last line just over a limit beyond the block", "x\n" + std::string(100001, 'a'), 100000, {"x"},
     LineStatus::kFailed},
};

TEST(ListReader, LinesOverTheLimitFail) {
    for (const auto &c : kLimitCases) {
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemorySource source{c.bytes, chunk};
            Reading reading = ReadAll(source, c.max_line);
            EXPECT_EQ(reading.last, c.last);
            EXPECT_EQ(reading.lines, c.lines);
        }
    }
}

struct ErrorCase {
    const char *name;
    std::string bytes;
    size_t fail_at;
    std::vector<std::string> lines;  // given before the failure
};

const ErrorCase kErrorCases[] = {
    {"at the first read", "a\nb\n", 0, {}},
    {"after whole lines", "a\nb\nc\n", 4, {"a", "b"}},
    {"inside a line", "abc\ndef\n", 5, {"abc"}},
    {"right before a line feed", "abc\ndef\n", 7, {"abc"}},
    {"instead of the end", "abc\ndef", 7, {"abc"}},
    {"inside a long line", "x\n" + kBlockLong + "\n", 70000, {"x"}},
};

// A read error ends the reading for good, even though the source would
// deliver the rest of its bytes when asked again.
TEST(ListReader, ReadErrorFailsAndStaysFailed) {
    for (const auto &c : kErrorCases) {
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            MemorySource source{c.bytes, chunk, c.fail_at};
            Reading reading = ReadAll(source);
            EXPECT_EQ(source.failures, 1);
            EXPECT_EQ(reading.last, LineStatus::kFailed);
            EXPECT_EQ(reading.lines, c.lines);
        }
    }
}

// What the reader tells of each line it gives in the library's text mode:
// where each line stands in the raw bytes (its raw length, line end
// included), whether a NUL cut its text, whether it has a line end, and
// whether a 0x1A ended the list. The raw lengths must add up to where the
// reading stopped, so that a reader of the whole list can place every line.
struct FactsCase {
    const char *name;
    std::string bytes;
    // Per line: text, raw length, cut by a NUL, has a line end.
    std::vector<std::tuple<std::string, size_t, bool, bool>> lines;
    bool ended_at_mark;
};

const FactsCase kFactsCases[] = {
    {"empty list", "", {}, false},
    {"CR LF and LF", "a\r\nbb\n", {{"a", 3, false, true}, {"bb", 3, false, true}}, false},
    {"last line without a line end", "a\nb", {{"a", 2, false, true}, {"b", 1, false, false}}, false},
    {"a NUL before a CR LF", Bytes("a\0b\r\nc", 6), {{"a", 5, true, true}, {"c", 1, false, false}}, false},
    {"a NUL right before the line end", Bytes("a\0\r\n", 4), {{"a", 4, true, true}}, false},
    {"a stray CR stays", "a\rb\r\r\n", {{"a\rb\r", 6, false, true}}, false},
    {"a 0x1A inside a line", "a\nb\x1a" "c\nd\n", {{"a", 2, false, true}, {"b", 1, false, false}}, true},
    {"a 0x1A at a line's start", "a\r\n\x1a" "b\n", {{"a", 3, false, true}}, true},
    {"a 0x1A first", "\x1a" "a\n", {}, true},
    {"a CR before a 0x1A", "a\r\x1a\n", {{"a\r", 2, false, false}}, true},
    {"a NUL, then a 0x1A", Bytes("a\0b\x1a\n", 5), {{"a", 3, true, false}}, true},
    {"a long line", kBlockLong + "\r\nz", {{kBlockLong, kBlockLong.size() + 2, false, true}, {"z", 1, false, false}},
     false},
};

TEST(ListReader, TellsWhereEachLineStands) {
    for (const auto &c : kFactsCases) {
        for (size_t chunk : kChunkSizes) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + (chunk == kWhole ? "all" : std::to_string(chunk)));
            MemorySource source{c.bytes, chunk};
            tavix::ListReader reader(&source, MemorySource::Read, tavix::kMaxLineLength, tavix::ScanWidth::k16Bytes,
                                     tavix::LineEnds::kTextMode);
            std::vector<std::tuple<std::string, size_t, bool, bool>> lines;
            tavix::ByteView line{};
            tavix::LineFacts facts;
            LineStatus status;
            while ((status = reader.ReadLine(&line, &facts)) == LineStatus::kLine) {
                EXPECT_EQ(facts.number, lines.size() + 1);
                lines.emplace_back(std::string(line.data, line.size), facts.raw_length, facts.cut_by_nul,
                                   facts.has_line_end);
            }
            EXPECT_EQ(status, LineStatus::kEnd);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(reader.ended_at_mark(), c.ended_at_mark);
            size_t read = 0;
            for (const auto &one : lines) read += std::get<1>(one);
            const size_t mark = c.bytes.find('\x1a');
            EXPECT_EQ(read, mark == std::string::npos ? c.bytes.size() : mark) << "the lines end where the reading does";
        }
    }
}

}  // namespace
