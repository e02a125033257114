// The list's text mode over raw bytes delivered in chunks the fuzzer chooses
// and asked for in pieces it chooses, against a byte loop over the same bytes;
// then the search over the translated bytes against the search over the byte
// loop's text, both with the source translating CR LF pairs and with the
// line reader doing it for the lines it gives.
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
#include "list/text_mode.h"
#include "list/wide_scan.h"
#include "search_options.h"
#include "plain_text_mode.h"
#include "same_entry.h"

namespace {

struct RawSource {
    std::string_view bytes;
    size_t chunk;
    size_t offset = 0;

    static size_t Read(void *self, char *into, size_t capacity, bool *) {
        auto &s = *static_cast<RawSource *>(self);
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
    size_t behind = 0;
    const std::string expected = tavix::test::PlainTextMode(raw, &behind);

    RawSource source{raw, chunk};
    const tavix::ScanWidth width = tavix::test::WidthOf(wide);
    tavix::TextModeSource text(&source, RawSource::Read, width);
    std::string got;
    static char room[64 * 1024];
    for (;;) {
        bool failed = false;
        const size_t n = tavix::TextModeSource::Read(&text, room, piece, &failed);
        FUZZ_CHECK(!failed);
        FUZZ_CHECK(n <= piece);
        if (n == 0) break;
        got.append(room, n);
    }
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(text.ended_at_mark() == (raw.find('\x1a') != std::string_view::npos));
    if (text.ended_at_mark()) FUZZ_CHECK(text.raw_behind_mark() + (raw.size() - source.offset) == behind);

    // The search over the translation sees what the search over the text sees.
    const char *const value = "A.exe";
    RawSource again{raw, chunk};
    tavix::TextModeSource translated(&again, RawSource::Read, width);
    TextSource plain{expected};
    const tavix::SearchOptions counted = tavix::test::CountingSearch(tavix::kMaxLineLength, wide);
    const auto a = tavix::SearchList(&translated, tavix::TextModeSource::Read, "ExeName", value, counted);
    const auto b = tavix::SearchList(&plain, TextSource::Read, "ExeName", value, tavix::test::CountingSearch());
    FUZZ_CHECK(a.result == b.result);
    FUZZ_CHECK(a.line_number == b.line_number);
    FUZZ_CHECK(SameEntry(a.entry.get(), b.entry.get()));
    // As the library reads: the CR of a CR LF pair left to the line reader.
    RawSource third{raw, chunk};
    tavix::TextModeSource left(&third, RawSource::Read, width, tavix::CrLf::kLeftToLines);
    const auto c = tavix::SearchList(&left, tavix::TextModeSource::Read, "ExeName", value,
                                     tavix::test::CountingSearch(tavix::kMaxLineLength, wide, tavix::LineEnds::kCrLfOrLf));
    FUZZ_CHECK(c.result == b.result);
    FUZZ_CHECK(c.line_number == b.line_number);
    FUZZ_CHECK(SameEntry(c.entry.get(), b.entry.get()));
    // The reader alone on the raw bytes, finding the 0x1A in its own scans.
    RawSource fourth{raw, chunk};
    const auto d = tavix::SearchList(&fourth, RawSource::Read, "ExeName", value,
                                     tavix::test::CountingSearch(tavix::kMaxLineLength, wide, tavix::LineEnds::kTextMode));
    FUZZ_CHECK(d.result == b.result);
    FUZZ_CHECK(d.line_number == b.line_number);
    FUZZ_CHECK(SameEntry(d.entry.get(), b.entry.get()));
    FUZZ_CHECK(fourth.offset == third.offset);  // the same reads: none past the block that holds the 0x1A
    return 0;
}
