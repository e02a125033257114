// The list's text mode over raw bytes delivered in chunks and asked for in
// pieces of any size: the same bytes as a plain byte-by-byte reading, wherever
// a CR, its LF or a 0x1A falls against the edges of either.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "list/text_mode.h"
#include "list/wide_scan.h"
#include "memory_source.h"
#include "search_options.h"
#include "plain_text_mode.h"

namespace {

using tavix::TextModeSource;
using tavix::test::kChunkSizes;
using tavix::test::kWhole;
using tavix::test::MemorySource;

// Reads everything through the text mode, asking for pieces of `piece` bytes
// (0: as much as a 64 KiB buffer holds), then asks twice more.
std::string Translated(TextModeSource &source, size_t piece) {
    std::string text;
    std::vector<char> room(64 * 1024);
    for (;;) {
        bool failed = false;
        const size_t capacity = piece == 0 ? room.size() : piece;
        const size_t got = TextModeSource::Read(&source, room.data(), capacity, &failed);
        EXPECT_FALSE(failed);
        EXPECT_LE(got, capacity);
        if (got == 0) break;
        text.append(room.data(), got);
    }
    bool failed = false;
    EXPECT_EQ(TextModeSource::Read(&source, room.data(), 8, &failed), 0u) << "the end stays";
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
        size_t behind = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &behind);
        // Byte by byte only where that stays quick.
        const bool short_raw = raw.size() < 100;
        for (const size_t chunk : kChunkSizes) {
            if (chunk == 1 && !short_raw) continue;
            for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{0}}) {
                if (piece != 0 && piece < 3 && !short_raw) continue;
                const bool wide = piece % 2 == 0 && tavix::ProcessorHasAvx2();
                SCOPED_TRACE("raw of " + std::to_string(raw.size()) + " bytes, chunks of " +
                             (chunk == kWhole ? "all" : std::to_string(chunk)) + ", pieces of " +
                             std::to_string(piece) + (wide ? ", wide" : ""));
                MemorySource memory{raw, chunk};
                TextModeSource source(&memory, MemorySource::Read, tavix::test::WidthOf(wide));
                EXPECT_EQ(Translated(source, piece), expected);
                const bool marked = raw.find('\x1a') != std::string::npos;
                ASSERT_EQ(source.ended_at_mark(), marked);
                if (!marked) continue;
                // What the raw source still holds and what the last read delivered behind the mark.
                EXPECT_EQ(source.raw_behind_mark() + (raw.size() - memory.offset), behind);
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
        size_t behind = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &behind);
        const size_t chunk = std::uniform_int_distribution<size_t>(1, 9)(random);
        const size_t piece = std::uniform_int_distribution<size_t>(0, 5)(random);
        const bool wide = i % 2 == 0 && tavix::ProcessorHasAvx2();
        MemorySource memory{raw, chunk};
        TextModeSource source(&memory, MemorySource::Read, tavix::test::WidthOf(wide));
        EXPECT_EQ(Translated(source, piece), expected) << "chunk " << chunk << ", piece " << piece << ", wide " << wide;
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
        size_t behind = 0;
        const std::string expected = tavix::test::PlainTextMode(raw, &behind);
        std::string bytes = raw;
        size_t mark = raw.size();
        bool trailing_cr = false;
        const size_t size = tavix::TranslateTextMode(bytes.data(), bytes.size(), true, &mark, &trailing_cr);
        EXPECT_EQ(bytes.substr(0, size), expected) << "raw of " << raw.size() << " bytes";
        EXPECT_EQ(mark == raw.size() ? 0 : raw.size() - mark - 1, behind);
        EXPECT_FALSE(trailing_cr);
    }
}

// What the library reads: the raw bytes up to a 0x1A, CR LF pairs as they
// stand, for the line reader to take apart; in every chunk size and width.
TEST(TextMode, LeftToLinesGivesTheRawBytesUpToTheMark) {
    for (const std::string &raw : EdgeCases()) {
        const size_t mark = std::min(raw.find('\x1a'), raw.size());
        for (const size_t chunk : kChunkSizes) {
            if (chunk == 1 && raw.size() > 100) continue;
            for (const bool wide : {false, tavix::ProcessorHasAvx2()}) {
                MemorySource memory{raw, chunk};
                TextModeSource source(&memory, MemorySource::Read, tavix::test::WidthOf(wide), tavix::CrLf::kLeftToLines);
                EXPECT_EQ(Translated(source, 0), raw.substr(0, mark)) << "raw of " << raw.size() << " bytes";
                EXPECT_EQ(source.ended_at_mark(), mark != raw.size());
            }
        }
    }
}

// A read error of the raw source is one of the text too, and ends it.
TEST(TextMode, ReadErrorPassesOn) {
    for (const size_t chunk : kChunkSizes) {
        MemorySource memory{"ab\r\ncd\r\nef", chunk, 5};
        TextModeSource source(&memory, MemorySource::Read);
        std::vector<char> room(16);
        bool failed = false;
        while (!failed && TextModeSource::Read(&source, room.data(), room.size(), &failed) != 0) {
        }
        EXPECT_TRUE(failed) << "chunk " << chunk;
    }
}

}  // namespace
