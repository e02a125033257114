// The list's text mode over raw bytes delivered in chunks and asked for in
// pieces of any size: the tests' translating source gives the same bytes as a
// plain byte-by-byte reading, and the library's line reader in its text mode
// the same lines, wherever a CR, its LF or a 0x1A falls against the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "list/list_reader.h"
#include "list/wide_scan.h"
#include "memory_source.h"
#include "search_options.h"
#include "plain_text_mode.h"
#include "translating_source.h"

namespace {

using tavix::test::TranslatingSource;
using tavix::test::kChunkSizes;
using tavix::test::kWhole;
using tavix::test::MemorySource;

// Reads everything through the text mode, asking for pieces of `piece` bytes
// (0: as much as a 64 KiB buffer holds), then asks twice more.
std::string Translated(TranslatingSource &source, size_t piece) {
    std::string text;
    std::vector<char> room(64 * 1024);
    for (;;) {
        bool failed = false;
        const size_t capacity = piece == 0 ? room.size() : piece;
        const size_t got = TranslatingSource::Read(&source, room.data(), capacity, &failed);
        EXPECT_FALSE(failed);
        EXPECT_LE(got, capacity);
        if (got == 0) break;
        text.append(room.data(), got);
    }
    bool failed = false;
    EXPECT_EQ(TranslatingSource::Read(&source, room.data(), 8, &failed), 0u) << "the end stays";
    return text;
}

std::vector<std::string> EdgeCases() {
    std::vector<std::string> cases = {
        "", "\r", "\n", "\r\n", "\r\r\n", "\n\r", "\r\r", "a\rb", "a\r\nb\r\n", "\x1a", "a\x1a", "\r\x1a\n",
        "\r\n\x1a", "\x1a\r\n", "a\r\x1a", "\r\r\r\n\n", std::string("a\0\r\n\0", 5), std::string("\r\0\n", 3),
    };
    // A CR, a CR LF, a CR CR LF, a CR before 0x1A, and a 0x1A itself at and
    // around each edge of a 64 KiB block.
    for (const size_t before : {65534u, 65535u, 65536u, 65537u}) {
        const std::string lead(before, 'x');
        for (const char *tail : {"\r\ny", "\ry", "\r", "\r\r\ny", "\r\x1az", "\x1a\r\n", "\n\x1a"}) {
            cases.push_back(lead + tail);
        }
    }
    return cases;
}

TEST(TextMode, SameBytesAsAPlainReadingAtEveryEdge) {
    for (const std::string &raw : EdgeCases()) {
        size_t after_mark = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &after_mark);
        // Byte by byte only where that stays quick.
        const bool short_raw = raw.size() < 100;
        for (const size_t chunk : kChunkSizes) {
            if (chunk == 1 && !short_raw) continue;
            for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{0}}) {
                if (piece != 0 && piece < 3 && !short_raw) continue;
                SCOPED_TRACE("raw of " + std::to_string(raw.size()) + " bytes, chunks of " +
                             (chunk == kWhole ? "all" : std::to_string(chunk)) + ", pieces of " +
                             std::to_string(piece));
                MemorySource memory{raw, chunk};
                TranslatingSource source(&memory, MemorySource::Read);
                EXPECT_EQ(Translated(source, piece), expected);
                const bool marked = raw.find('\x1a') != std::string::npos;
                ASSERT_EQ(source.ended_at_mark(), marked);
                if (!marked) continue;
                // What the raw source still holds and what the last read delivered after the mark.
                EXPECT_EQ(source.raw_after_mark() + (raw.size() - memory.offset), after_mark);
            }
        }
    }
}

TEST(TextMode, RandomBytes) {
    std::mt19937 random(7);
    const std::string alphabet = "ab;\r\r\r\n\n\x1a";
    for (int i = 0; i < 300; ++i) {
        std::string raw(std::uniform_int_distribution<size_t>(0, 300)(random), 'a');
        for (char &c : raw) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        size_t after_mark = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &after_mark);
        const size_t chunk = std::uniform_int_distribution<size_t>(1, 9)(random);
        const size_t piece = std::uniform_int_distribution<size_t>(0, 5)(random);
        MemorySource memory{raw, chunk};
        TranslatingSource source(&memory, MemorySource::Read);
        EXPECT_EQ(Translated(source, piece), expected) << "chunk " << chunk << ", piece " << piece;
    }
}

// One block translated at once, with runs of CR LF lines long enough for the
// moved bytes to fall sixteen and more behind: the same bytes as the byte loop.
TEST(TextMode, OneBlockTranslatesAsTheByteLoop) {
    std::vector<std::string> cases = EdgeCases();
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        std::string raw(std::uniform_int_distribution<size_t>(0, 200)(random), 'a');
        for (char &c : raw) c = "ab\r\r\n\n\x1a"[std::uniform_int_distribution<int>(0, i % 2 == 0 ? 5 : 6)(random)];
        cases.push_back(raw);
    }
    std::string lines;
    while (lines.size() < 70000) lines += "ExeName;A.exe\r\n\r\r\n";
    cases.push_back(lines);
    for (const std::string &raw : cases) {
        size_t after_mark = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &after_mark);
        std::string bytes = raw;
        size_t mark = raw.size();
        bool trailing_cr = false;
        const size_t size = tavix::test::TranslateTextMode(bytes.data(), bytes.size(), true, &mark, &trailing_cr);
        EXPECT_EQ(bytes.substr(0, size), expected) << "raw of " << raw.size() << " bytes";
        EXPECT_EQ(mark == raw.size() ? 0 : raw.size() - mark - 1, after_mark);
        EXPECT_FALSE(trailing_cr);
    }
}

// What the library reads: the raw bytes, taken apart by the line reader in
// its text mode, give the lines of the plain reading's text (each up to its
// NUL), in every chunk size and width, and it knows when a 0x1A ended them.
TEST(TextMode, TheReaderGivesTheLinesOfAPlainReading) {
    for (const std::string &raw : EdgeCases()) {
        size_t after_mark = 0;
        const std::string text = tavix::test::PlainTextMode(raw, &after_mark);
        std::vector<std::string> expected;
        for (size_t begin = 0; begin < text.size();) {
            const size_t feed = std::min(text.find('\n', begin), text.size());
            const std::string line = text.substr(begin, feed - begin);
            expected.push_back(line.substr(0, line.find('\0')));
            begin = feed + 1;
        }
        for (const size_t chunk : kChunkSizes) {
            if (chunk == 1 && raw.size() > 100) continue;
            for (const bool wide : {false, tavix::ProcessorHasAvx2()}) {
                SCOPED_TRACE("raw of " + std::to_string(raw.size()) + " bytes, chunks of " +
                             (chunk == kWhole ? "all" : std::to_string(chunk)) + (wide ? ", wide" : ""));
                MemorySource memory{raw, chunk};
                tavix::ListReader reader(&memory, MemorySource::Read, tavix::kMaxLineLength,
                                         tavix::test::WidthOf(wide), tavix::LineEnds::kTextMode);
                std::vector<std::string> lines;
                tavix::ByteView line{};
                while (reader.ReadLine(&line) == tavix::LineStatus::kLine) lines.emplace_back(line.data, line.size);
                EXPECT_EQ(lines, expected);
                EXPECT_EQ(reader.ended_at_mark(), raw.find('\x1a') != std::string::npos);
            }
        }
    }
}

// A read error of the raw source is one of the text too, and ends it.
TEST(TextMode, ReadErrorPassesOn) {
    for (const size_t chunk : kChunkSizes) {
        MemorySource memory{"ab\r\ncd\r\nef", chunk, 5};
        TranslatingSource source(&memory, MemorySource::Read);
        std::vector<char> room(16);
        bool failed = false;
        while (!failed && TranslatingSource::Read(&source, room.data(), room.size(), &failed) != 0) {
        }
        EXPECT_TRUE(failed) << "chunk " << chunk;
    }
}

}  // namespace
