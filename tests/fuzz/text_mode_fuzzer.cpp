// The list's text mode over raw bytes delivered in chunks the fuzzer chooses
// and asked for in pieces it chooses: the tests' translating source against a
// byte loop over the same bytes; then the search over the translated bytes
// and the library's own, its line reader reading the raw bytes in text mode,
// against the search over the byte loop's text, with lines counted and as the
// library searches, without; and the reader's account of
// where each line stands against the raw bytes.
//
// Input: two bytes of settings, then the raw list.
//   0: raw chunks of 1 + (byte % 64) bytes; from 64 up, as much as fits.
//   1: pieces asked for of 1 + (byte % 64) bytes; from 64 up, 64 KiB; the
//      high bit scans thirty-two bytes at a time where the processor can.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/owned.h"
#include "fuzz_check.h"
#include "list/entry.h"
#include "list/list_search.h"
#include "list/list_reader.h"
#include "list/wide_scan.h"
#include "search_options.h"
#include "plain_text_mode.h"
#include "same_entry.h"
#include "translating_source.h"

namespace {

struct RawSource {
    std::string_view bytes;
    size_t chunk;
    size_t offset = 0;
    size_t reads_past_mark = 0;  // reads asked for once the first 0x1A was delivered

    static size_t Read(void *self, char *into, size_t capacity, bool *) {
        auto &s = *static_cast<RawSource *>(self);
        const size_t mark = s.bytes.find('\x1a');
        if (mark != std::string_view::npos && s.offset > mark) ++s.reads_past_mark;
        size_t n = s.chunk < capacity ? s.chunk : capacity;
        if (n > s.bytes.size() - s.offset) n = s.bytes.size() - s.offset;
        std::memcpy(into, s.bytes.data() + s.offset, n);
        s.offset += n;
        return n;
    }
};

// A source that hands out one string in pieces.
struct TextSource {
    std::string_view bytes;
    size_t offset = 0;
    static size_t Read(void *self, char *into, size_t capacity, bool *) {
        auto &s = *static_cast<TextSource *>(self);
        const size_t n = capacity < s.bytes.size() - s.offset ? capacity : s.bytes.size() - s.offset;
        std::memcpy(into, s.bytes.data() + s.offset, n);
        s.offset += n;
        return n;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const std::string_view raw(reinterpret_cast<const char *>(data) + 2, size - 2);
    const size_t chunk = data[0] < 64 ? 1u + data[0] : SIZE_MAX;
    const size_t piece = (data[1] & 0x7f) < 64 ? 1u + (data[1] & 0x7f) : 64u * 1024u;
    const bool wide = (data[1] & 0x80) != 0 && tavix::ProcessorHasAvx2();
    size_t after_mark = 0;
    const std::string expected = tavix::test::PlainTextMode(raw, &after_mark);

    RawSource source{raw, chunk};
    tavix::test::TranslatingSource text(&source, RawSource::Read);
    std::string got;
    static char room[64 * 1024];
    for (;;) {
        bool failed = false;
        const size_t n = tavix::test::TranslatingSource::Read(&text, room, piece, &failed);
        FUZZ_CHECK(!failed);
        FUZZ_CHECK(n <= piece);
        if (n == 0) break;
        got.append(room, n);
    }
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(text.ended_at_mark() == (raw.find('\x1a') != std::string_view::npos));
    if (text.ended_at_mark()) FUZZ_CHECK(text.raw_after_mark() + (raw.size() - source.offset) == after_mark);

    // The search over the translation sees what the search over the text sees.
    const char *const value = "A.exe";
    RawSource again{raw, chunk};
    tavix::test::TranslatingSource translated(&again, RawSource::Read);
    TextSource plain{expected};
    const tavix::SearchOptions counted = tavix::test::CountingSearch(tavix::kMaxLineLength, wide);
    const auto a = tavix::SearchList(&translated, tavix::test::TranslatingSource::Read, "ExeName", value, counted);
    const auto b = tavix::SearchList(&plain, TextSource::Read, "ExeName", value, tavix::test::CountingSearch());
    FUZZ_CHECK(a.result == b.result);
    FUZZ_CHECK(a.line_number == b.line_number);
    FUZZ_CHECK(SameEntry(a.entry.get(), b.entry.get()));
    // The reader alone on the raw bytes, finding the 0x1A in its own scans.
    RawSource fourth{raw, chunk};
    const auto d = tavix::SearchList(&fourth, RawSource::Read, "ExeName", value,
                                     tavix::test::CountingSearch(tavix::kMaxLineLength, wide, tavix::LineEnds::kTextMode));
    FUZZ_CHECK(d.result == b.result);
    FUZZ_CHECK(d.line_number == b.line_number);
    FUZZ_CHECK(SameEntry(d.entry.get(), b.entry.get()));
    FUZZ_CHECK(fourth.reads_past_mark == 0);  // none past the block that holds the 0x1A
    // The same without counting lines, as the library searches: its scan
    // compares each load with the value's rare byte and the 0x1A at once.
    RawSource sixth{raw, chunk};
    tavix::SearchOptions uncounted =
        tavix::test::CountingSearch(tavix::kMaxLineLength, wide, tavix::LineEnds::kTextMode);
    uncounted.count_lines = false;
    const auto e = tavix::SearchList(&sixth, RawSource::Read, "ExeName", value, uncounted);
    FUZZ_CHECK(e.result == b.result);
    FUZZ_CHECK(SameEntry(e.entry.get(), b.entry.get()));
    FUZZ_CHECK(sixth.reads_past_mark == 0);

    // Every line of the byte loop's text, each up to its NUL, where the
    // reader says it stands: the raw lengths add up to the list's end.
    RawSource fifth{raw, chunk};
    tavix::ListReader reader(&fifth, RawSource::Read, tavix::kMaxLineLength, tavix::test::WidthOf(wide),
                             tavix::LineEnds::kTextMode);
    FUZZ_CHECK(reader.ok());
    size_t text_at = 0;
    size_t raw_at = 0;
    tavix::ByteView line{};
    tavix::LineFacts facts;
    for (size_t number = 1; reader.ReadLine(&line, &facts) == tavix::LineStatus::kLine; ++number) {
        FUZZ_CHECK(facts.number == number);
        const size_t feed = expected.find('\n', text_at);
        const std::string_view whole = std::string_view(expected).substr(text_at, feed - text_at);
        FUZZ_CHECK(std::string_view(line.data, line.size) == whole.substr(0, whole.find('\0')));
        FUZZ_CHECK(facts.cut_by_nul == (whole.find('\0') != std::string_view::npos));
        FUZZ_CHECK(facts.has_line_end == (feed != std::string::npos));
        // The raw bytes of the line: its text and, for a line end, an LF or a CR LF.
        const std::string_view raw_line = raw.substr(raw_at, facts.raw_length);
        FUZZ_CHECK(raw_line.substr(0, whole.size()) == whole);
        FUZZ_CHECK(facts.raw_length - whole.size() ==
                   (!facts.has_line_end ? 0 : raw_line.ends_with("\r\n") ? 2 : 1));
        raw_at += facts.raw_length;
        text_at = feed == std::string::npos ? expected.size() : feed + 1;
    }
    FUZZ_CHECK(text_at == expected.size());
    FUZZ_CHECK(raw_at == raw.size() - (reader.ended_at_mark() ? after_mark + 1 : 0));
    FUZZ_CHECK(reader.ended_at_mark() == (raw.find('\x1a') != std::string_view::npos));
    return 0;
}
