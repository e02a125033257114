// Where the time of a search goes: the parts of a lookup that matches nothing,
// each timed on its own against the same list, beside the floor of list_bench
// (open "rt", fread in 64 KiB blocks, close). The search's own code is the
// core linked in here, so that its work on bytes already in memory can be told
// apart from the reading of the file.
#include <emmintrin.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/owned.h"
#include "base/windows/owned_handle.h"
#include "bench_folder.h"
#include "list/byte_scan.h"
#include "list/line_match.h"
#include "list/list_search.h"
#include "list/wide_scan.h"
#include "list_text.h"
#include "memory_source.h"
#include "timing.h"

namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr const char *kMissingName = "NotListed.exe";

// Keeps a result alive so that no loop below is optimised away.
volatile size_t g_sink;

// The list opened as the search opens it, "rt"; null when it cannot be opened.
tavix::OwnedFile OpenText(const std::wstring &list) {
    FILE *file = nullptr;
    if (_wfopen_s(&file, list.c_str(), L"rt") != 0) return tavix::OwnedFile();
    return tavix::OwnedFile(file);
}

size_t ReadWhole(const std::wstring &list, std::string *bytes) {
    const tavix::OwnedFile file = OpenText(list);
    if (!file) return 0;
    static char block[kBlock];
    size_t total = 0;
    for (size_t got; (got = std::fread(block, 1, kBlock, file.get())) != 0;) {
        total += got;
        if (bytes != nullptr) bytes->append(block, got);
    }
    return total;
}

// The reads exactly as the search's reader asks for them: a buffer of 64 KiB
// from the heap, one byte kept free, the unfinished last line moved to the
// front before the next read; no line is looked at.
size_t ReadLikeTheReader(const std::wstring &list) {
    const tavix::OwnedFile file = OpenText(list);
    if (!file) return 0;
    const tavix::OwnedBlock<char> owned(static_cast<char *>(std::malloc(kBlock)));
    char *const buffer = owned.get();
    size_t total = 0, fill = 0;
    if (buffer != nullptr) {
        for (;;) {
            const size_t got = std::fread(buffer + fill, 1, kBlock - 1 - fill, file.get());
            if (got == 0) break;
            total += got;
            fill += got;
            size_t tail = fill;
            while (tail > 0 && buffer[tail - 1] != '\n') --tail;
            std::memmove(buffer, buffer + tail, fill - tail);
            fill -= tail;
        }
    }
    return total;
}

size_t ReadByFgetc(const std::wstring &list) {
    const tavix::OwnedFile file = OpenText(list);
    if (!file) return 0;
    size_t total = 0;
    while (std::fgetc(file.get()) != EOF) ++total;
    return total;
}

// The whole search, reader and grammar, on the bytes as text mode delivers
// them, with memcpy in place of fread.
size_t SearchInMemory(const std::string &bytes) {
    tavix::test::MemorySource source{bytes};
    const tavix::ListSearch search =
        tavix::SearchList(&source, tavix::test::MemorySource::Read, "ExeName", kMissingName);
    return search.result == tavix::SearchResult::kNotFound && !search.entry ? source.offset : 0;
}

// The library's own reading: CreateFileW, ReadFile in 64 KiB blocks into one
// buffer, CloseHandle (floor C of list_bench); no byte is looked at.
size_t ReadRaw(const std::wstring &list) {
    const tavix::OwnedHandle file(CreateFileW(list.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return 0;
    static char block[kBlock];
    size_t total = 0;
    for (DWORD got = 0; ReadFile(file.get(), block, kBlock, &got, nullptr) && got != 0;) total += got;
    return total;
}

// The whole search as the library makes it, the text mode's rules applied by
// the reader on the raw bytes included, with memcpy in place of ReadFile.
size_t SearchRawInMemory(const std::string &raw) {
    tavix::test::MemorySource source{raw};
    tavix::SearchOptions options;
    options.width = tavix::ProcessorHasAvx2() ? tavix::ScanWidth::k32Bytes : tavix::ScanWidth::k16Bytes;
    options.ends = tavix::LineEnds::kTextMode;
    const tavix::ListSearch search =
        tavix::SearchList(&source, tavix::test::MemorySource::Read, "ExeName", kMissingName, options);
    return search.result == tavix::SearchResult::kNotFound && !search.entry ? source.offset : 0;
}

// Line ends found with the C runtime's memchr, one line at a time.
size_t LinesByMemchr(const std::string &bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    size_t lines = 0;
    while (p < end) {
        const void *found = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (found == nullptr) break;
        p = static_cast<const char *>(found) + 1;
        ++lines;
    }
    return lines;
}

// Line ends found as the reader finds them: a line feed or a NUL byte, eight
// bytes at a time.
size_t LinesByWordScan(const std::string &bytes) {
    const char *p = bytes.data();
    size_t left = bytes.size();
    size_t lines = 0;
    while (left > 0) {
        const size_t at = tavix::FindEither(p, left, '\n', '\0');
        if (at == left) break;
        p += at + 1;
        left -= at + 1;
        ++lines;
    }
    return lines;
}

// Line ends found sixteen bytes at a time with SSE2, which every x86-64
// processor has: what a faster scan of the same bytes would cost.
size_t LinesBySse2(const std::string &bytes) {
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    size_t lines = 0;
    while (p < end) {
        const char *q = p;
        for (; q + 16 <= end; q += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, feed), _mm_cmpeq_epi8(chunk, nul)));
            if (mask != 0) {
                q += __builtin_ctz(static_cast<unsigned>(mask));
                break;
            }
        }
        if (q + 16 > end)
            while (q < end && *q != '\n' && *q != '\0') ++q;
        if (q >= end) break;
        p = q + 1;
        ++lines;
    }
    return lines;
}

// The two calls of the runtime's memcmp that the grammar makes on each line
// of this list when nothing matches: the key "ExeName" (equal) and the name
// (as long as the one searched for, differing at its first byte).
size_t MemcmpOfSplitLines(const std::vector<tavix::ByteView> &lines) {
    // Sizes the compiler cannot see, so that each call stays a call, as in the grammar.
    static const char *volatile key = "ExeName";
    static const char *volatile value = kMissingName;
    static volatile size_t key_size = 7;
    static volatile size_t value_size = 13;
    size_t equal = 0;
    for (const tavix::ByteView &line : lines) {
        equal += std::memcmp(line.data, key, key_size) == 0 ? 1 : 0;
        equal += std::memcmp(line.data + 8, value, value_size) == 0 ? 1 : 0;
    }
    return equal;
}

// Only the grammar's decision, on lines already split.
size_t MatchSplitLines(const std::vector<tavix::ByteView> &lines) {
    const tavix::ByteView key{"ExeName", 7};
    const tavix::ByteView value{kMissingName, std::strlen(kMissingName)};
    size_t matched = 0;
    for (const tavix::ByteView &line : lines) matched += tavix::LineMatches(line, key, value) ? 1 : 0;
    return matched + lines.size();
}

struct Part {
    const char *name;
    std::function<size_t()> run;
    bool slow;  // timed in fewer rounds
    std::vector<int64_t> ticks;
};

int64_t TimeOnce(Part &part) {
    const int64_t start = Ticks();
    g_sink = part.run();
    return Ticks() - start;
}

bool MeasureParts(const BenchFolder &folder, size_t lines, LineEnd end) {
    const std::string text = ListText(lines, end);
    if (!WriteListFile(folder.list(), text)) {
        std::fprintf(stderr, "list_parts: cannot write the list\n");
        return false;
    }
    std::string bytes;
    ReadWhole(folder.list(), &bytes);
    std::vector<tavix::ByteView> split;
    for (size_t from = 0; from < bytes.size();) {
        const size_t to = bytes.find('\n', from);
        if (to == std::string::npos) break;
        split.push_back({bytes.data() + from, to - from});
        from = to + 1;
    }

    std::vector<Part> parts = {
        {"floor: open rt, fread 64 KiB blocks, close", [&] { return ReadWhole(folder.list(), nullptr); }, false, {}},
        {"the reader's reads only (file, no lines)", [&] { return ReadLikeTheReader(folder.list()); }, false, {}},
        {"raw reads: CreateFileW, ReadFile (file)", [&] { return ReadRaw(folder.list()); }, false, {}},
        {"library's search on raw bytes (no file)", [&] { return SearchRawInMemory(text); }, false, {}},
        {"fgetc to the end (file)", [&] { return ReadByFgetc(folder.list()); }, true, {}},
        {"whole search on memory (no file)", [&] { return SearchInMemory(bytes); }, false, {}},
        {"line ends by msvcrt memchr (memory)", [&] { return LinesByMemchr(bytes); }, false, {}},
        {"line ends by the reader's word scan (memory)", [&] { return LinesByWordScan(bytes); }, false, {}},
        {"line ends by an SSE2 scan (memory)", [&] { return LinesBySse2(bytes); }, false, {}},
        {"grammar's decision on split lines (memory)", [&] { return MatchSplitLines(split); }, false, {}},
        {"  of it: its 2 msvcrt memcmp calls a line", [&] { return MemcmpOfSplitLines(split); }, false, {}},
    };
    if (SearchInMemory(bytes) != bytes.size() || SearchRawInMemory(text) != text.size() ||
        ReadRaw(folder.list()) != text.size() || LinesByWordScan(bytes) != lines ||
        LinesBySse2(bytes) != lines || MemcmpOfSplitLines(split) != lines ||
        ReadLikeTheReader(folder.list()) != bytes.size()) {
        std::fprintf(stderr, "list_parts: a part did not see the whole list\n");
        return false;
    }
    // Warm the file cache, then rounds of every part in turn.
    for (Part &part : parts) TimeOnce(part);
    int64_t round = 0;
    for (Part &part : parts)
        if (!part.slow) round += TimeOnce(part);
    const double budget = 1.5 * TickRate();
    const size_t rounds = (static_cast<size_t>(budget / static_cast<double>(round > 0 ? round : 1)) | 1) + 20;
    for (size_t i = 0; i < rounds; ++i)
        for (Part &part : parts)
            if (!part.slow || i < 11) part.ticks.push_back(TimeOnce(part));

    std::printf("\n%zu lines, %s ends, %zu bytes in the file, %zu as text mode reads them, %zu rounds\n", lines,
                end == LineEnd::kCrLf ? "CR LF" : "LF", text.size(), bytes.size(), rounds);
    double floor = 0.0;
    for (Part &part : parts) {
        const double median = MedianSeconds(part.ticks);
        if (floor == 0.0) floor = median;
        std::printf("  %-46s %9.3f ms  %6.2f x floor  %6.1f ns/line\n", part.name, median * 1e3, median / floor,
                    median * 1e9 / static_cast<double>(lines));
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

int wmain() {
    const BenchFolder folder{std::wstring()};
    if (!folder.ready()) return 1;
    std::printf("Parts of a lookup that matches nothing (medians; ns/line = median / lines)\n");
    int status = 0;
    for (size_t lines : {size_t{10000}, size_t{100000}})
        for (LineEnd end : {LineEnd::kCrLf, LineEnd::kLf})
            if (status == 0 && !MeasureParts(folder, lines, end)) status = 1;
    return status;
}
