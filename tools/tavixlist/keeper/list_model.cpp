/*
 * Builds the model in one pass that keeps two views of the list in step: the contents that come
 * out of the text mode, which the core's reader splits into lines, and the raw bytes, in which
 * `position` finds where each of those lines stands. Each line is checked against the raw bytes,
 * then parsed, and the first line with a name decides it. The edits cut the raw bytes at these
 * offsets, so a build fails as soon as the two views disagree.
 */
#include "keeper/list_model.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "base/owned.h"
#include "check/version_text.h"
#include "keeper/memory_list.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "list/list_reader.h"
#include "list/text_mode.h"

namespace tavixlist {
namespace {

// The bytes the library receives of `raw`, through the core's text mode.
std::string ContentsOf(std::string_view raw, bool &stopped_at_end_mark) {
    MemoryList memory{raw};
    tavix::TextModeSource source(&memory, MemoryList::Read);
    std::string contents;
    char block[64 * 1024];
    bool failed = false;
    while (const size_t n = tavix::TextModeSource::Read(&source, block, sizeof block, &failed)) {
        contents.append(block, n);
    }
    stopped_at_end_mark = source.ended_at_mark();
    return contents;
}

// A missing key gives no bound, which leaves that side open; a key whose text reads as 0 is still
// a bound.
std::optional<ListBound> BoundOf(const BlacklistEntry *entry, const char *key) {
    const char *text = tavix::FindValue(entry, key);
    if (text == nullptr) return std::nullopt;
    return ListBound{text, tavix::ParseVersionText(text)};
}

}  // namespace

bool ReadAllBytes(std::FILE *file, std::string &bytes, std::string &failure) {
    char block[64 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        bytes.append(block, n);
        // A short read means the end or an error, which ferror tells apart below. A file of
        // exactly 64 KiB takes a second read that returns 0.
        if (n < sizeof block) break;
    }
    if (std::ferror(file)) {
        failure = std::strerror(errno);
        return false;
    }
    return true;
}

const ListName *ListModel::Find(std::string_view name) const {
    const auto found = index_.find(std::string(name));
    // The index holds places, not pointers, because `names` moves its elements as it grows. The
    // pointer returned lasts only until the model is rebuilt, moved into or destroyed.
    return found == index_.end() ? nullptr : &names[found->second];
}

std::string_view ListModel::LineEnd() const {
    for (const ListLine &line : lines) {
        if (!line.has_line_end) continue;
        // The length test keeps the look back inside this line: for a lone line feed at offset 0,
        // `end - 2` would wrap around.
        const bool after_cr = line.end - line.begin >= 2 && raw[line.end - 2] == '\r';
        return after_cr ? "\r\n" : "\n";
    }
    return "\r\n";
}

bool ReadListModel(std::FILE *file, ListModel &model, std::string &failure) {
    std::string raw;
    if (!ReadAllBytes(file, raw, failure)) return false;
    return BuildListModel(std::move(raw), model, failure);
}

bool BuildListModel(std::string raw, ListModel &model, std::string &failure) {
    model = ListModel{};
    // The bytes move in before anything can fail, so a caller that lent them can take them back
    // from `raw` even after a false result.
    model.raw = std::move(raw);
    bool stopped = false;
    model.contents = ContentsOf(model.raw, stopped);
    // The text mode stops at the first 0x1A; before it, it drops only the CR
    // of each CR LF, so the library's lines start where the file's do.
    const size_t end_mark = model.raw.find('\x1A');
    model.contents_end = end_mark == std::string::npos ? model.raw.size() : end_mark;
    if (stopped != (end_mark != std::string::npos)) {
        failure = "the text mode and the file's bytes disagree about a byte 0x1A";
        return false;
    }

    MemoryList memory{model.contents};
    tavix::ListReader reader(&memory, MemoryList::Read);
    if (!reader.ok()) throw std::bad_alloc();
    size_t position = 0;
    for (size_t number = 1;; ++number) {
        tavix::ByteView text{};
        const tavix::LineStatus status = reader.ReadLine(&text);
        if (status == tavix::LineStatus::kEnd) break;
        if (status == tavix::LineStatus::kFailed) {
            // Running out of memory says nothing about the list, so it is thrown and not given as
            // a failure of the list.
            if (reader.failure() == tavix::ReadFailure::kNoMemory) throw std::bad_alloc();
            failure = "line " + std::to_string(number) + " is too long for the library, which then reads no list";
            return false;
        }
        ListLine line;
        line.number = number;
        line.begin = position;
        const size_t feed = model.raw.find('\n', position);
        // A line feed behind the 0x1A does not count, nor does npos, which is larger than any
        // offset. For the bytes a, 0x1A, LF, `contents_end` is 1 and the feed is at 2, so the line
        // ends at 1 without a line end.
        line.has_line_end = feed < model.contents_end;
        line.end = line.has_line_end ? feed + 1 : model.contents_end;
        line.text.assign(text.data, text.size);
        line.text_size = text.size;
        // SetBounds replaces exactly `text_size` bytes from `begin`, so they must be the text
        // itself. For "a;b" and CR LF, `text_size` is 3 and `end` is 5, and the CR LF survives an
        // edit.
        if (line.begin + line.text_size > line.end || model.raw.compare(line.begin, text.size, line.text) != 0) {
            failure = "line " + std::to_string(number) + " reads otherwise than the file's bytes stand";
            return false;
        }
        position = line.end;

        const tavix::OwnedEntry entry(tavix::ParseEntry(line.text.c_str()));
        const char *name = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
        if (name != nullptr) {
            const auto [place, fresh] = model.index_.try_emplace(name, model.names.size());
            if (fresh) {
                model.names.push_back({name, number, BoundOf(entry.get(), tavix::kMinVersionKey),
                                       BoundOf(entry.get(), tavix::kMaxVersionKey), {}});
            } else {
                model.names[place->second].shadowed.push_back(number);
            }
        }
        model.lines.push_back(std::move(line));
    }
    if (position != model.contents_end) {
        failure = "the library's lines end before the file's do";
        return false;
    }
    return true;
}

std::vector<PairPlace> PairsOf(std::string_view line) {
    std::vector<PairPlace> pairs;
    const std::string text(line);
    const tavix::OwnedEntry entry(tavix::ParseEntry(text.c_str()));
    if (!entry) return pairs;
    // The fields stand one after the other, each behind one separator.
    size_t at = 0;
    // In "ExeName;a.exe;MinVersion;1" the first key begins at 0 and its value spans 8 to 13; the
    // next key begins at 14 and its value at 25. EditedLine joins the pairs again to check these
    // places.
    for (int i = 0; i < entry->count; ++i) {
        PairPlace pair;
        pair.key = entry->keys[i];
        pair.key_begin = at;
        pair.value_begin = at + pair.key.size() + 1;
        pair.value_end = pair.value_begin + std::strlen(entry->values[i]);
        at = pair.value_end + 1;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

}  // namespace tavixlist
