// The search over a whole list delivered in chunks the fuzzer chooses, against
// a plain reading of the same bytes: split at line feeds, cut at NUL bytes,
// parse each line, first match.
//
// Input: four bytes of settings, then the list.
//   0: chunk sizes: the high bit delivers as much as fits at once, otherwise
//      each read delivers from 1 up to 1 + the low seven bits, varying.
//   1: what is searched: "ExeName" for "A.exe", "k" for "v", the empty key for
//      the empty value, or a pair of fields from one of the list's own lines.
//   2: 0, or a read error at that share of the list (255: at its end).
//   3: below 128 no limit on lines; from 128 a limit of 4 * (byte - 128).
//   1 and 3 together: when both low bits are set, the scans take thirty-two
//      bytes at a time where the processor can.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "list/entry.h"
#include "base/owned.h"
#include "fuzz_check.h"
#include "list/list_search.h"
#include "list/wide_scan.h"
#include "search_options.h"
#include "same_entry.h"
#include "split_fields.h"

namespace {

constexpr size_t kNoError = SIZE_MAX;

struct ChunkedSource {
    std::string_view bytes;
    bool whole = false;
    size_t max_chunk = 1;
    uint32_t random = 1;
    size_t fail_at = kNoError;
    size_t offset = 0;

    static size_t Read(void *self, char *into, size_t capacity, bool *failed) {
        auto &s = *static_cast<ChunkedSource *>(self);
        if (s.offset == s.fail_at) {
            *failed = true;
            return 0;
        }
        size_t n = s.whole ? capacity : 1 + s.NextRandom() % s.max_chunk;
        const size_t end = s.fail_at < s.bytes.size() ? s.fail_at : s.bytes.size();
        if (n > capacity) n = capacity;
        if (n > end - s.offset) n = end - s.offset;
        std::memcpy(into, s.bytes.data() + s.offset, n);
        s.offset += n;
        return n;
    }

    uint32_t NextRandom() {  // xorshift: cheap, and the same for the same input
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        return random;
    }
};

struct Line {
    size_t length;         // every byte up to the line feed
    std::string text;      // up to the first NUL
    bool complete;         // delivered whole before any read error
};

std::vector<Line> SplitList(std::string_view list, size_t fail_at) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        const bool has_feed = end != std::string_view::npos;
        if (!has_feed) end = list.size();
        const std::string_view raw = list.substr(start, end - start);
        const bool complete = fail_at == kNoError || (has_feed && end < fail_at);
        lines.push_back({raw.size(), std::string(raw.substr(0, raw.find('\0'))), complete});
        start = end + 1;
    }
    return lines;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 4) return 0;
    const std::string_view list(reinterpret_cast<const char *>(data) + 4, size - 4);

    ChunkedSource source{list};
    source.whole = (data[0] & 0x80) != 0;
    source.max_chunk = 1 + (data[0] & 0x7f);
    source.random = 0x9e3779b9u ^ data[0];
    if (data[2] != 0) source.fail_at = list.size() * (data[2] - 1u) / 254u;
    const size_t max_line = data[3] < 128 ? tavix::kMaxLineLength : 4u * (data[3] - 128u);
    const bool wide = (data[1] & data[3] & 1) != 0 && tavix::ProcessorHasAvx2();

    const std::vector<Line> lines = SplitList(list, source.fail_at);
    std::string key, value;
    switch (data[1] % 4) {
        case 0: key = "ExeName", value = "A.exe"; break;
        case 1: key = "k", value = "v"; break;
        case 2: break;
        default:
            if (!lines.empty()) {
                const std::vector<std::string> fields = tavix::test::SplitFields(lines[(data[1] / 4u) % lines.size()].text);
                const size_t pick = (data[1] / 4u) % fields.size();
                key = fields[pick];
                value = pick + 1 < fields.size() ? fields[pick + 1] : "";
            }
    }

    // The plain reading.
    tavix::SearchResult expected = tavix::SearchResult::kNotFound;
    tavix::OwnedEntry expected_entry;
    size_t expected_number = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].complete || lines[i].length > max_line) {
            expected = tavix::SearchResult::kFailed;
            break;
        }
        tavix::OwnedEntry entry(tavix::ParseEntry(lines[i].text.c_str()));
        const char *found = tavix::FindValue(entry.get(), key.c_str());
        if (found != nullptr && std::strcmp(found, value.c_str()) == 0) {
            expected = tavix::SearchResult::kFound;
            expected_entry = std::move(entry);
            expected_number = i + 1;
            break;
        }
    }
    // An error at the very end of the list, after its last line feed.
    if (expected == tavix::SearchResult::kNotFound && source.fail_at != kNoError) {
        expected = tavix::SearchResult::kFailed;
    }

    tavix::ListSearch search = tavix::SearchList(&source, ChunkedSource::Read, key.c_str(), value.c_str(),
                                                 tavix::test::CountingSearch(max_line, wide));
    const tavix::SearchResult result = search.result;
    const size_t number = search.line_number;
    const tavix::OwnedEntry entry = std::move(search.entry);
    FUZZ_CHECK(result == expected);
    if (result == tavix::SearchResult::kFound) {
        FUZZ_CHECK(entry != nullptr);
        FUZZ_CHECK(number == expected_number);
        FUZZ_CHECK(SameEntry(entry.get(), expected_entry.get()));
    } else {
        FUZZ_CHECK(entry == nullptr);
    }
    return 0;
}
