// The list as the library reads it, read once for every command of the tool:
// each line as the library's reader gives it from the raw bytes in the
// library's own text mode (LineEnds::kTextMode), where it stands in those
// bytes, its entry by the core's grammar, and for each name the line that
// decides it, the bounds read from that line and the later lines it shadows.
// After a 0x1A that ends the list, the raw lines the library never reads.
// Every command that reads a list judges this one reading, so that what it
// says is what the library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/owned.h"
#include "check/compatible_range.h"
#include "check/version_text.h"
#include "failure/expected.h"
#include "list_model/id_table.h"
#include "list_model/list_bytes.h"

namespace tavixlist {

// One line as the library reads it. Its text is a prefix of the file's bytes
// from `begin`: the text mode drops only the CR of a CR LF, and the text ends
// at the first NUL byte. Offsets and counts fit 32 bits, as no list read
// reaches kListSizeLimit; a line holds no entry of its own (EntryOf parses it
// when it is needed), so that a list of many short lines stays small.
struct ListLine {
    uint32_t number = 0;  // counted from 1; every line feed ends a line
    uint32_t begin = 0;   // offset of its first byte in the file
    uint32_t end = 0;     // just after its line end, or where the library stops reading
    // The bytes the library reads, up to a NUL byte: under 2^31, as a line
    // of the library is.
    uint32_t text_size : 31 = 0;
    uint32_t has_line_end : 1 = 0;
    // The place in ListModel::names of its "ExeName", so that no rule looks
    // the name up again; kNoName for a line without one. Fewer than 2^30
    // names fit in a list: each named line holds "ExeName;" and a line end.
    uint32_t name : 30 = kNoName;
    uint32_t cut_by_nul : 1 = 0;  // a NUL byte ended its text before its line end
    uint32_t is_entry : 1 = 0;    // the core's grammar takes its text for an entry
    static constexpr uint32_t kNoName = (uint32_t{1} << 30) - 1;
};
// 20 bytes, for each of millions of lines.
static_assert(sizeof(ListLine) == 20);

// A line of the raw bytes after the 0x1A that ends the list, which the
// library never reads: the first is the rest of the mark's own line.
struct UnreadLine {
    size_t number = 0;  // counted on from the lines before, the mark's line first
    size_t begin = 0;   // offset in the file
    size_t end = 0;     // just after its line feed, or the end of the file
};

// A "MinVersion" or "MaxVersion" of a deciding line: its text, in the
// model's bytes, and the number the check compares with.
struct ListBound {
    std::string_view text;
    uint64_t value() const { return value_; }

    explicit ListBound(std::string_view bound) : text(bound), value_(tavix::ScanVersionText(bound).value) {}

private:
    uint64_t value_;  // read once: a report asks for it several times
};

// One key/value pair of a line: where its key starts and its value ends,
// counted from the start of the line.
struct PairPlace {
    std::string key;
    size_t key_begin = 0;
    size_t value_begin = 0;
    size_t value_end = 0;
};

// A name and its deciding line. Its name and bounds lie in the bytes of the
// model that made it, and live as long as that model holds them; the later
// lines it shadows are the model's to give (ListModel::Shadowed). 32 bytes,
// for each of millions of names.
class ListName {
    // First, so that the line's number fills the name's pointer's 8 bytes.
    const char *name_;
    uint32_t name_size_;

public:
    uint32_t line = 0;  // the deciding line's number

    // `lowest` and `highest`: the texts of its "MinVersion" and "MaxVersion"
    // in the same line, each a view without data for a bound the line does
    // not have (a value in the bytes always has data).
    ListName(std::string_view name_text, std::string_view lowest, std::string_view highest, uint32_t line_number)
        : name_(name_text.data()),
          name_size_(static_cast<uint32_t>(name_text.size())),
          line(line_number),
          lowest_(PlaceOf(lowest)),
          highest_(PlaceOf(highest)) {}

    std::string_view name() const { return std::string_view(name_, name_size_); }
    std::string_view lowest_text() const { return TextOf(lowest_); }
    std::string_view highest_text() const { return TextOf(highest_); }
    std::optional<ListBound> lowest() const { return BoundOf(lowest_text()); }
    std::optional<ListBound> highest() const { return BoundOf(highest_text()); }
    // The versions the check answers compatible for.
    tavix::CompatibleRange range() const { return RangeOf(lowest(), highest()); }
    // The same, of the bounds lowest() and highest() gave.
    static tavix::CompatibleRange RangeOf(const std::optional<ListBound> &min, const std::optional<ListBound> &max) {
        return tavix::CompatibleRangeOf(min ? std::optional(min->value()) : std::nullopt,
                                        max ? std::optional(max->value()) : std::nullopt);
    }

private:
    // A bound's text, kept as where it stands from the name in their line.
    struct Place {
        int32_t from_name = 0;
        uint32_t size = kNone;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    Place PlaceOf(std::string_view text) const {
        if (text.data() == nullptr) return Place{};
        return Place{static_cast<int32_t>(text.data() - name_), static_cast<uint32_t>(text.size())};
    }
    std::string_view TextOf(Place place) const {
        if (place.size == kNone) return std::string_view();
        return std::string_view(name_ + place.from_name, place.size);
    }
    static std::optional<ListBound> BoundOf(std::string_view text) {
        if (text.data() == nullptr) return std::nullopt;
        return ListBound(text);
    }

    Place lowest_;
    Place highest_;
};
static_assert(sizeof(ListName) == 32);

// How BuildListModel shares out its work. The defaults serve every command;
// tests force the threads and the stretches, to hold the model built on
// several threads to the model built on one, and a shorter line limit.
struct ListBuildOptions {
    size_t threads = 0;        // 0: by the list's size (ThreadsFor)
    size_t stretch_bytes = 0;  // the bytes each stretch of lines holds at least; 0: by the size and the threads
    size_t max_line = 0;       // the longest line read; 0: the library's own limit
};

// The model owns the file's bytes in a block of their own, which stays where
// it is when the model is moved, so that the views of its names stay valid;
// it is never copied.
class ListModel {
public:
    std::vector<ListLine> lines;
    std::vector<ListName> names;  // in the order of their deciding lines
    // Where the library stops reading: the offset of the 0x1A that ends the
    // list, or the file's size.
    size_t contents_end = 0;
    bool ended_at_mark = false;
    size_t mark_line = 0;              // with ended_at_mark: the line the 0x1A stands on
    std::vector<UnreadLine> unread;    // with ended_at_mark: the lines after it
    // A file of kListSizeLimit bytes or more is not read: its size, and no lines.
    uint64_t too_large_size = 0;

    // The file's bytes.
    std::string_view Raw() const { return raw_.view(); }

    // Null when no line has `name` as its "ExeName".
    const ListName *Find(std::string_view name) const;
    // A hint, some look-ups ahead, that Find(name) is coming: the index of
    // a large list is far larger than the caches. It changes nothing.
    void Prefetch(std::string_view name) const {
        const uint32_t hash = HashBytes(name);
        if (!index_.empty()) index_[hash & shard_mask_].Prefetch(hash);
    }
    // The later lines with the same "ExeName" as `name`, one of this model's
    // names, which it shadows, in order.
    std::span<const uint32_t> Shadowed(const ListName &name) const;
    // The name of the line's "ExeName"; null for a line without one.
    const ListName *NameOf(const ListLine &line) const {
        return line.name == ListLine::kNoName ? nullptr : &names[line.name];
    }
    const ListLine &Line(size_t number) const { return lines[number - 1]; }
    // The line's text as the library reads it.
    std::string_view Text(const ListLine &line) const { return Raw().substr(line.begin, line.text_size); }
    std::string_view Text(size_t number) const { return Text(Line(number)); }
    // The line's bytes without its line end, a NUL byte and what follows it included.
    std::string_view RawText(const ListLine &line) const;
    // An unread line's bytes without its line feed and a CR before it.
    std::string_view RawText(const UnreadLine &line) const;
    // "\r\n" or "\n": the list's own line end, taken from its first line end;
    // CR LF for a list without one.
    std::string_view LineEnd() const;

private:
    friend Expected<ListModel> BuildListModel(ListBytes raw, const ListBuildOptions &how);
    friend Expected<ListModel> ModelOfLinesAt(std::string bytes, std::span<const size_t> numbers, size_t count,
                                              std::vector<ListLine> room);
    ListBytes raw_;
    // The names' shadowed lines, name by name, each beside the place of its
    // name in `names`: few names shadow a line, so that a name keeps none.
    std::vector<uint32_t> shadowed_names_;
    std::vector<uint32_t> shadowed_;
    // Each name's place in `names`, by the hash of the name, in shards by
    // its low bits (shard_mask_), each filled by a thread of its own.
    std::vector<IdTable> index_;
    uint32_t shard_mask_ = 0;
};

// The model of a list whose file holds `raw`, read in one pass; a failure
// when the library would not read it whole (a line too long for it). Throws
// std::bad_alloc when memory runs out. A large list is read on several
// threads, stretch by stretch of its lines, into the very model one thread
// would build.
Expected<ListModel> BuildListModel(ListBytes raw, const ListBuildOptions &how = {});
inline Expected<ListModel> BuildListModel(std::string raw, const ListBuildOptions &how = {}) {
    return BuildListModel(ListBytes(std::move(raw)), how);
}

// The model of a list of `count` lines of which only a few are known: at
// `numbers` (in order, counted from 1), the lines of `bytes` read as a list
// of their own, one line for each number; every other line empty. Their
// names, deciding lines and shadowed lines are theirs alone, at their
// numbers. The bytes are read as the list's start only when the first
// number is 1, and may end in the 0x1A that ends the list, which is read as
// its end and kept as no mark. So a few lines of a large list are read again
// after an edit without a second model of the whole; `room` (the lines of
// the list as it was) is filled again instead of a second block. A failure
// when `bytes` do not read as one line for each number, or not whole.
Expected<ListModel> ModelOfLinesAt(std::string bytes, std::span<const size_t> numbers, size_t count,
                                   std::vector<ListLine> room = {});

// No command reads a list of this many bytes or more: the list's format keeps
// its positions and line lengths in signed 32-bit numbers, and every lookup of
// the library would read all of it.
constexpr uint64_t kListSizeLimit = uint64_t{1} << 31;

// What is said of a list of `size` bytes, kListSizeLimit or more.
std::string ListTooLargeWords(uint64_t size);

// The entry of one of the model's lines by the core's grammar, parsed anew;
// null for a line that is no entry. Throws std::bad_alloc when memory runs out.
tavix::OwnedEntry EntryOf(const ListModel &list, const ListLine &line);

// The entry of one line at a time, its keys and values in a buffer of its
// own that the next line reuses: what lint reads line after line without an
// allocation for each.
class LineEntry {
public:
    // The entry of `line` by the core's grammar, valid until the next call;
    // null for a line that is no entry. Throws std::bad_alloc when memory runs out.
    const BlacklistEntry *Of(const ListModel &list, const ListLine &line);

private:
    std::string text_;  // the line's text, a NUL after each key and value
    std::vector<char *> keys_;
    std::vector<char *> values_;
    BlacklistEntry entry_{};
};

// The pairs of a line's entry, in the order of the line, with where each
// stands in its text; empty for a line that is no entry.
std::vector<PairPlace> PairsOf(const ListModel &list, const ListLine &line);

}  // namespace tavixlist
