// The two widths of the search's scan side by side: sixteen bytes at a time
// (SSE2, which every x86-64 has) and thirty-two (AVX2, where the processor has
// it), on the raw bytes of a list in memory, as the library reads them. The
// lists are the ones where the width matters most: many lines hold the
// value's bytes, so the scan hands back a candidate line again and again and
// goes on from there. Interleaved round by round, medians; the ratio of the
// two is the figure, since it holds whatever the machine's speed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "list/list_search.h"
#include "list/scan_width.h"
#include "list/wide_scan.h"
#include "list_text.h"
#include "memory_source.h"
#include "timing.h"

namespace {

using tavix::ScanWidth;
const char *const kWidthNames[] = {"16 bytes (SSE2)", "32 bytes (AVX2)"};
const char *NameOf(ScanWidth width) { return kWidthNames[width == ScanWidth::k32Bytes ? 1 : 0]; }

// One search of the whole list for "ExeName" = `value`, which no line has:
// true when it read every byte and found nothing, as it must.
bool SearchOnce(const std::string &raw, const char *value, ScanWidth width) {
    tavix::test::MemorySource source{raw};
    tavix::SearchOptions options;
    options.width = width;
    options.ends = tavix::LineEnds::kTextMode;
    const tavix::ListSearch search =
        tavix::SearchList(&source, tavix::test::MemorySource::Read, "ExeName", value, options);
    return search.result == tavix::SearchResult::kNotFound && !search.entry && source.offset == raw.size();
}

struct Case {
    const char *what;
    size_t lines;
    const char *value;
};

// Times both widths (only the sixteen bytes without AVX2); false when a
// search gave the wrong result.
bool MeasureCase(const Case &c, bool avx2, double seconds) {
    const std::string raw = ListText(c.lines, LineEnd::kCrLf);
    std::vector<ScanWidth> widths = {ScanWidth::k16Bytes};
    if (avx2) widths.push_back(ScanWidth::k32Bytes);
    std::vector<int64_t> samples[2];
    const auto time_once = [&](size_t w) {
        const int64_t start = Ticks();
        const bool right = SearchOnce(raw, c.value, widths[w]);
        samples[w].push_back(Ticks() - start);
        if (!right) std::fprintf(stderr, "scan_widths: the %s search gave the wrong result\n", NameOf(widths[w]));
        return right;
    };
    // Warm the code and the memory, then as many rounds as the time allows.
    const int64_t start = Ticks();
    for (size_t w = 0; w < widths.size(); ++w)
        if (!time_once(w)) return false;
    const double per_round = static_cast<double>(Ticks() - start) / TickRate();
    const size_t rounds =
        static_cast<size_t>(std::clamp(per_round > 0.0 ? seconds / per_round : 1e9, 21.0, 2001.0)) | 1;
    for (auto &kept : samples) kept.clear();
    for (size_t i = 0; i < rounds; ++i) {
        // Each width first in every other round, so that neither always runs
        // on the caches the other left.
        for (size_t k = 0; k < widths.size(); ++k)
            if (!time_once(i % 2 == 1 ? widths.size() - 1 - k : k)) return false;
    }
    std::printf("\n%s: %zu lines, %zu bytes, value \"%s\", %zu rounds\n", c.what, c.lines, raw.size(), c.value, rounds);
    double median[2] = {};
    for (size_t w = 0; w < widths.size(); ++w) {
        median[w] = MedianSeconds(samples[w]);
        std::printf("  %-18s %9.3f ms\n", NameOf(widths[w]), median[w] * 1e3);
    }
    if (avx2) std::printf("  16 / 32 bytes     %9.2f x   (goal: at most 1.5)\n", median[0] / median[1]);
    std::fflush(stdout);
    return true;
}

}  // namespace

int wmain() {
    const bool avx2 = tavix::ProcessorHasAvx2();
    std::printf(
        "Scan widths: the library's search for \"ExeName\" on the raw bytes of a list in memory (CR LF),\n"
        "16 and 32 bytes at a time, interleaved round by round; medians\n");
    if (avx2)
        std::printf("processor: has AVX2, so both widths are timed (the library takes 32 bytes)\n");
    else
        std::printf("processor: no AVX2, so only the 16-byte scan is timed (the library takes it)\n");
    // Every line starts with "ExeName;App": each is a candidate and none matches.
    const Case every_line{"about 2 MB, every line holds the value", 34000, "App"};
    // Three lines in four hold a "1" in a name or a bound, as a list of real
    // names and bounds would.
    const Case realistic{"about 1.5 MB, a realistic list", 25000, "1"};
    for (const Case &c : {every_line, realistic})
        if (!MeasureCase(c, avx2, 8.0)) return 1;
    return 0;
}
