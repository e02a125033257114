// The model of a list read in one pass, on several threads for a large
// list: the lines by stretches, each read by a reader of its own, then the
// names decided by shards of the index, each shard in line order so that
// the first line of a name still decides it.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

#include "list/entry.h"
#include "list/list_names.h"
#include "list/list_reader.h"
#include "list_model/large_block.h"
#include "list_model/list_model.h"
#include "list_model/memory_list.h"
#include "list_model/parallel_work.h"

namespace tavixlist {
namespace {
// The values of an entry's first "ExeName", "MinVersion" and "MaxVersion",
// as views of its line; a view without data for a key it does not have.
struct KeptValues {
    std::string_view name;
    std::string_view lowest;
    std::string_view highest;
};

KeptValues KeptValuesOf(std::string_view entry) {
    KeptValues values;
    tavix::ForEachEntryPair(entry, [&](std::string_view key, std::string_view value) {
        // A value in the bytes always has data, an empty one too.
        std::string_view *slot = key == tavix::kExeNameKey      ? &values.name
                                 : key == tavix::kMinVersionKey ? &values.lowest
                                 : key == tavix::kMaxVersionKey ? &values.highest
                                                                : nullptr;
        if (slot != nullptr && slot->data() == nullptr) *slot = value;
        return true;
    });
    return values;
}

// Whether the entry `entry` has an "ExeName": the pairs are read only up to it.
bool HasNameKey(std::string_view entry) {
    return !tavix::ForEachEntryPair(entry, [](std::string_view key, std::string_view) {
        return key != tavix::kExeNameKey;
    });
}

// A stretch of a list's lines, read by a reader of its own: it begins at a
// line's start (the list's, or just after a line feed) and ends just after a
// line feed, or at the list's end. A reader started at a line's start gives
// the lines a reader from the list's start gives there: text mode reads no
// byte differently by what came before its line (a CR LF never stands across
// a line feed), a line's length is its own, and a 0x1A ends its stretch as
// it ends the list.
struct Stretch {
    size_t begin = 0;
    size_t end = 0;
    size_t first_line = 0;  // the lines before it: the line feeds before `begin`
    size_t given = 0;       // the lines its reader gave
    size_t first_name = 0;  // the named lines before it
    size_t named = 0;       // its lines with an "ExeName": candidates for the names
    size_t deciding = 0;    // those of them whose line decides its name
    size_t first_place = 0; // the deciding lines before it
    bool ended_at_mark = false;
    bool failed = false;  // a line too long: nothing after it is read
};

// `bytes` cut into stretches of at least `least` bytes each, the last to the
// end; one stretch, maybe empty, at least.
std::vector<Stretch> StretchesOf(std::string_view bytes, size_t least) {
    std::vector<Stretch> stretches;
    size_t begin = 0;
    do {
        size_t end = bytes.size();
        if (bytes.size() - begin > least) {
            const size_t feed = bytes.find('\n', begin + least - 1);
            if (feed != std::string_view::npos) end = feed + 1;
        }
        stretches.push_back({.begin = begin, .end = end});
        begin = end;
    } while (begin < bytes.size());
    return stretches;
}

// A line kept named for the second pass, which reads its values again: its
// place among the names is not known yet.
constexpr uint32_t kNamedLine = 0;

// Reads the lines of `stretch` into `lines` from its first line on, as the
// library's reader gives them in the library's text mode: where each stands,
// its facts, whether the grammar takes it for an entry, and whether it
// holds an "ExeName" (kNamedLine).
void ReadStretch(std::string_view bytes, Stretch &stretch, std::vector<ListLine> &lines, size_t max_line) {
    MemoryList memory{bytes.substr(stretch.begin, stretch.end - stretch.begin)};
    tavix::ListReader reader(&memory, MemoryList::Read, max_line, tavix::ScanWidth::k16Bytes,
                             tavix::LineEnds::kTextMode);
    if (!reader.ok()) throw std::bad_alloc();
    size_t position = stretch.begin;
    for (;;) {
        tavix::ByteView text{};
        tavix::LineFacts facts;
        const tavix::LineStatus status = reader.ReadLine(&text, &facts);
        if (status == tavix::LineStatus::kEnd) break;
        if (status == tavix::LineStatus::kFailed) {
            if (reader.failure() == tavix::ReadFailure::kNoMemory) throw std::bad_alloc();
            stretch.failed = true;
            stretch.given += 1;  // the line that failed, for the number it is told by
            return;
        }
        ListLine &line = lines[stretch.first_line + stretch.given++];
        line.number = static_cast<uint32_t>(stretch.first_line + facts.number);
        line.begin = static_cast<uint32_t>(position);
        line.text_size = static_cast<uint32_t>(text.size);
        line.end = static_cast<uint32_t>(position + facts.raw_length);
        line.has_line_end = facts.has_line_end;
        line.cut_by_nul = facts.cut_by_nul;
        // The text as it stands in the model's bytes, for views that outlive the reader's buffer.
        const std::string_view kept = bytes.substr(position, text.size);
        position = line.end;
        // The grammar's verdict; the values the check reads are read in the
        // second pass, as views of the line: no entry is made for it.
        line.is_entry = tavix::EntryPairCount(kept) != 0;
        const bool named = line.is_entry && HasNameKey(kept);
        line.name = named ? kNamedLine : ListLine::kNoName;
        stretch.named += named ? 1 : 0;
    }
    stretch.ended_at_mark = reader.ended_at_mark();
}

// What is said of a list with a line too long, the line `number`: the
// library then reads none of it.
Failure LineTooLong(size_t number) {
    return Failure{"line " + std::to_string(number) + " is too long for the library, which then reads no list"};
}

// A hint that `data` is read soon. It changes nothing.
void Prefetch(const void *data) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(data);
#else
    (void)data;
#endif
}

// A vector of `count` copies of `fill`, its fresh pages touched on up to
// `threads` threads first, and given to the system's large pages where
// they are offered.
template <typename T>
void FillLarge(std::vector<T> &items, size_t count, const T &fill, size_t threads) {
    items.reserve(count);
    AdviseLargeBlock(items.data(), count * sizeof(T));
    TouchPages(items.data(), count * sizeof(T), threads);
    items.assign(count, fill);
}

// The raw lines after the 0x1A at `mark`: the library never reads them.
std::vector<UnreadLine> UnreadLinesAfter(std::string_view raw, size_t mark, size_t mark_line) {
    std::vector<UnreadLine> unread;
    size_t number = mark_line;
    for (size_t begin = mark + 1; begin < raw.size(); ++number) {
        const size_t feed = raw.find('\n', begin);
        const size_t end = feed == std::string_view::npos ? raw.size() : feed + 1;
        unread.push_back({number, begin, end});
        begin = end;
    }
    return unread;
}

}  // namespace

Expected<ListModel> BuildListModel(ListBytes raw, const ListBuildOptions &how) {
    ListModel model;
    model.raw_ = std::move(raw);
    const std::string_view bytes = model.Raw();
    const size_t threads = how.threads != 0 ? how.threads : ThreadsFor(bytes.size());
    const size_t max_line = how.max_line != 0 ? how.max_line : tavix::kMaxLineLength;
    // A few stretches a thread, so that a thread that finishes early takes
    // another: one for a list read on one thread.
    const size_t least = how.stretch_bytes != 0 ? how.stretch_bytes
                         : threads <= 1         ? std::max<size_t>(bytes.size(), 1)
                                                : std::max<size_t>(bytes.size() / (4 * threads), 1);
    std::vector<Stretch> stretches = StretchesOf(bytes, least);

    // Every line but the last ends in a line feed: the line feeds before a
    // stretch count the lines before it, and room for them all at once
    // lets each stretch fill its own.
    RunTasks(threads, stretches.size(), [&](size_t k) {
        const Stretch &stretch = stretches[k];
        stretches[k].given = static_cast<size_t>(
            std::count(bytes.begin() + stretch.begin, bytes.begin() + stretch.end, '\n'));
    });
    size_t most_lines = 1;
    for (Stretch &stretch : stretches) {
        stretch.first_line = most_lines - 1;
        most_lines += std::exchange(stretch.given, 0);
    }
    FillLarge(model.lines, most_lines, ListLine{}, threads);
    // A stretch after the first that ends the list is never read.
    std::atomic<size_t> last{stretches.size() - 1};
    RunTasks(threads, stretches.size(), [&](size_t k) {
        if (k > last.load(std::memory_order_relaxed)) return;
        ReadStretch(bytes, stretches[k], model.lines, max_line);
        if (stretches[k].ended_at_mark || stretches[k].failed) {
            size_t seen = last.load(std::memory_order_relaxed);
            while (k < seen && !last.compare_exchange_weak(seen, k, std::memory_order_relaxed)) {
            }
        }
    });
    // The stretches the library reads: up to the first that ends the list.
    size_t read = 0, named = 0;
    for (Stretch &stretch : stretches) {
        if (stretch.failed) return LineTooLong(stretch.first_line + stretch.given);
        stretch.first_name = named;
        named += stretch.named;
        ++read;
        if (stretch.ended_at_mark) break;
    }
    stretches.resize(read);
    model.lines.resize(stretches.back().first_line + stretches.back().given);

    // Each named line's name and bounds, as views of the line, in the order
    // of the lines: the candidates for the names, counted by stretch and by
    // shard of the index (the low bits of the hash of the name). The hash
    // is kept in the candidate's line's number until the names are decided.
    const size_t shards = threads <= 1 ? 1 : std::bit_ceil(2 * threads);
    const auto shard_mask = static_cast<uint32_t>(shards - 1);
    const auto line_of = [&](size_t candidate) -> ListLine & { return model.lines[model.names[candidate].line - 1]; };
    std::vector<size_t> by_shard(stretches.size() * shards);  // counts, then where each stretch's go
    FillLarge(model.names, named, ListName({}, {}, {}, 0), threads);
    RunTasks(threads, stretches.size(), [&](size_t k) {
        const Stretch &stretch = stretches[k];
        size_t candidate = stretch.first_name;
        for (size_t at = stretch.first_line; at < stretch.first_line + stretch.given; ++at) {
            ListLine &line = model.lines[at];
            if (line.name != kNamedLine) continue;
            const KeptValues values = KeptValuesOf(bytes.substr(line.begin, line.text_size));
            model.names[candidate++] = ListName(values.name, values.lowest, values.highest, line.number);
            line.number = HashBytes(values.name);
            ++by_shard[k * shards + (line.number & shard_mask)];
        }
    });
    // The candidates by shard, each shard's in the order of their lines:
    // the list of them is kept in the names of the candidates' lines, the
    // j-th in the line of candidate j, so that no memory is taken for it.
    std::vector<size_t> shard_begin(shards + 1);
    for (size_t shard = 0, first = 0; shard < shards; ++shard) {
        shard_begin[shard] = first;
        for (size_t k = 0; k < stretches.size(); ++k) {
            first += std::exchange(by_shard[k * shards + shard], first);
        }
        shard_begin[shard + 1] = first;
    }
    RunTasks(threads, stretches.size(), [&](size_t k) {
        const Stretch &stretch = stretches[k];
        size_t *const next = &by_shard[k * shards];
        for (size_t candidate = stretch.first_name; candidate < stretch.first_name + stretch.named; ++candidate) {
            line_of(next[line_of(candidate).number & shard_mask]++).name = static_cast<uint32_t>(candidate);
        }
    });

    // A name is decided by its first line: each shard looks up its
    // candidates in the order of their lines, each some candidates after its
    // slot was asked for (IdTable::Prefetch). A candidate's line is left
    // with its deciding candidate in its number, its own when it decides.
    model.index_.resize(shards);
    model.shard_mask_ = shard_mask;
    for (size_t shard = 0; shard < shards; ++shard) {
        model.index_[shard].Allocate(shard_begin[shard + 1] - shard_begin[shard]);
    }
    RunTasks(threads, shards, [&](size_t shard) {
        IdTable &index = model.index_[shard];
        const size_t begin = shard_begin[shard], end = shard_begin[shard + 1];
        index.Reserve(end - begin);
        // Each look-up waits on a candidate, its line and its slot, far
        // apart in memory: each asked for a stage ahead of the one after it.
        constexpr size_t kStage = 8;
        for (size_t j = begin; j < end; ++j) {
            if (j + 3 * kStage < end) Prefetch(&model.names[line_of(j + 3 * kStage).name]);
            if (j + 2 * kStage < end) Prefetch(&line_of(line_of(j + 2 * kStage).name));
            if (j + kStage < end) index.Prefetch(line_of(line_of(j + kStage).name).number);
            const uint32_t candidate = line_of(j).name;
            ListLine &line = line_of(candidate);
            const std::string_view name = model.names[candidate].name();
            const std::optional<uint32_t> deciding = index.FindOrAdd(
                line.number, candidate, [&](uint32_t other) { return model.names[other].name() == name; });
            line.number = deciding.value_or(candidate);
        }
    });
    // The deciding candidates' places among the names, stretch by stretch;
    // then each other candidate's line takes its deciding one's place, and
    // every line its own number again.
    RunTasks(threads, stretches.size(), [&](size_t k) {
        Stretch &stretch = stretches[k];
        for (size_t candidate = stretch.first_name; candidate < stretch.first_name + stretch.named; ++candidate) {
            stretch.deciding += line_of(candidate).number == candidate ? 1 : 0;
        }
    });
    size_t decided = 0;
    for (Stretch &stretch : stretches) {
        stretch.first_place = decided;
        decided += stretch.deciding;
    }
    RunTasks(threads, stretches.size(), [&](size_t k) {
        const Stretch &stretch = stretches[k];
        auto place = static_cast<uint32_t>(stretch.first_place);
        for (size_t candidate = stretch.first_name; candidate < stretch.first_name + stretch.named; ++candidate) {
            ListLine &line = line_of(candidate);
            if (line.number == candidate) line.name = place++;
        }
    });
    // The shadowed lines, with the place of the name they belong to, by stretch.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> shadowed_in(stretches.size());
    RunTasks(threads, stretches.size(), [&](size_t k) {
        const Stretch &stretch = stretches[k];
        for (size_t candidate = stretch.first_name; candidate < stretch.first_name + stretch.named; ++candidate) {
            ListLine &line = line_of(candidate);
            const uint32_t deciding = line.number;
            line.number = model.names[candidate].line;
            if (deciding == candidate) continue;
            line.name = line_of(deciding).name;
            shadowed_in[k].emplace_back(static_cast<uint32_t>(line.name), line.number);
        }
    });
    // The deciding names move down over the others, in place, from the
    // first stretch with a shadowed line on (before it each candidate's
    // place is its own): a deciding candidate's line has the next place,
    // another's the place of a name before it.
    const auto first_shadowing = std::find_if(stretches.begin(), stretches.end(),
                                              [](const Stretch &stretch) { return stretch.deciding < stretch.named; });
    if (first_shadowing != stretches.end()) {
        const size_t moved = first_shadowing->first_name;
        RunTasks(threads, shards, [&](size_t shard) {
            model.index_[shard].Renumber(
                [&](uint32_t candidate) { return candidate < moved ? candidate : line_of(candidate).name; });
        });
        size_t place = first_shadowing->first_place;
        for (size_t candidate = moved; candidate < named; ++candidate) {
            if (line_of(candidate).name == place) model.names[place++] = model.names[candidate];
        }
    }
    model.names.erase(model.names.begin() + static_cast<ptrdiff_t>(decided), model.names.end());
    std::vector<std::pair<uint32_t, uint32_t>> shadowed;
    for (const auto &part : shadowed_in) shadowed.insert(shadowed.end(), part.begin(), part.end());
    // Each name's shadowed lines, in order, in one block.
    std::stable_sort(shadowed.begin(), shadowed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    model.shadowed_names_.reserve(shadowed.size());
    model.shadowed_.reserve(shadowed.size());
    for (const auto &[place, number] : shadowed) {
        model.shadowed_names_.push_back(place);
        model.shadowed_.push_back(number);
    }
    // The lines given end where the library stops reading: at the 0x1A, if
    // one ended the list, which stands on the last line when that has no
    // line end, else on a line of its own.
    model.contents_end = model.lines.empty() ? 0 : model.lines.back().end;
    model.ended_at_mark = stretches.back().ended_at_mark;
    if (model.ended_at_mark) {
        const bool own_line = model.lines.empty() || model.lines.back().has_line_end;
        model.mark_line = own_line ? model.lines.size() + 1 : model.lines.size();
        model.unread = UnreadLinesAfter(bytes, model.contents_end, model.mark_line);
    }
    return model;
}

}  // namespace tavixlist
