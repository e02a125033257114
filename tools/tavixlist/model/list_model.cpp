#include "model/list_model.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "check/version_text.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "list/list_reader.h"
#include "model/memory_list.h"

namespace tavixlist {
namespace {

std::optional<ListBound> BoundOf(const BlacklistEntry *entry, const char *key) {
    const char *text = tavix::FindValue(entry, key);
    if (text == nullptr) return std::nullopt;
    return ListBound{text, tavix::ParseVersionText(text)};
}

// The entry of a line's text; null for a line that is no entry. The grammar
// gives null for a failed allocation too, told apart here by the count of
// fields: an even count is an entry.
tavix::OwnedEntry EntryOf(const char *text, std::string_view view) {
    tavix::OwnedEntry entry(tavix::ParseEntry(text));
    if (!entry && !view.empty() && std::count(view.begin(), view.end(), tavix::kSeparator) % 2 == 1) {
        throw std::bad_alloc();
    }
    return entry;
}

// Each line of `raw` as the library's reader gives it in the library's text
// mode, handed to `each` with its facts and its NUL-terminated text, in the
// manner of a parser's handler. False when the reader fails (a line too long
// for the library); then `failure` says why.
template <typename Handler>
bool ReadEachLine(std::string_view raw, bool &ended_at_mark, std::string &failure, Handler &&each) {
    MemoryList memory{raw};
    tavix::ListReader reader(&memory, MemoryList::Read, tavix::kMaxLineLength, tavix::ScanWidth::k16Bytes,
                             tavix::LineEnds::kTextMode);
    if (!reader.ok()) throw std::bad_alloc();
    for (;;) {
        tavix::ByteView text{};
        tavix::LineFacts facts;
        const tavix::LineStatus status = reader.ReadLine(&text, &facts);
        if (status == tavix::LineStatus::kEnd) break;
        if (status == tavix::LineStatus::kFailed) {
            if (reader.failure() == tavix::ReadFailure::kNoMemory) throw std::bad_alloc();
            failure = "line " + std::to_string(facts.number + 1) +
                      " is too long for the library, which then reads no list";
            return false;
        }
        each(facts, text);
    }
    ended_at_mark = reader.ended_at_mark();
    return true;
}

// The raw lines behind the 0x1A at `mark`: the library never reads them.
std::vector<UnreadLine> UnreadLinesBehind(std::string_view raw, size_t mark, size_t mark_line) {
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

bool ReadAllBytes(std::FILE *file, std::string &bytes, std::string &failure) {
    char block[64 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        bytes.append(block, n);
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
    return found == index_.end() ? nullptr : &names[found->second];
}

std::string_view ListModel::RawText(const ListLine &line) const {
    size_t end = line.end;
    if (line.has_line_end) {
        --end;
        // The CR of a CR LF belongs to the line end, as the text mode reads it.
        if (end > line.begin && raw[end - 1] == '\r') --end;
    }
    return std::string_view(raw).substr(line.begin, end - line.begin);
}

std::string_view ListModel::RawText(const UnreadLine &line) const {
    std::string_view text = std::string_view(raw).substr(line.begin, line.end - line.begin);
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

std::string_view ListModel::LineEnd() const {
    for (const ListLine &line : lines) {
        if (!line.has_line_end) continue;
        const bool after_cr = line.end - line.begin >= 2 && raw[line.end - 2] == '\r';
        return after_cr ? "\r\n" : "\n";
    }
    return "\r\n";
}

std::string ListTooLargeWords(uint64_t size) {
    return "the list holds " + std::to_string(size) +
           " bytes, 2 GiB or more: larger than a list may be, as its positions and line lengths are "
           "signed 32-bit numbers, and every lookup would read all of it";
}

bool ListFileSize(std::FILE *file, uint64_t &size, std::string &failure) {
#ifdef _WIN32
    const bool at_end = _fseeki64(file, 0, SEEK_END) == 0;
    const int64_t end = at_end ? _ftelli64(file) : -1;
#else
    const bool at_end = fseeko(file, 0, SEEK_END) == 0;
    const int64_t end = at_end ? static_cast<int64_t>(ftello(file)) : -1;
#endif
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    size = static_cast<uint64_t>(end);
    return true;
}

bool ReadListModel(std::FILE *file, ListModel &model, std::string &failure) {
    uint64_t size = 0;
    if (!ListFileSize(file, size, failure)) return false;
    if (size >= kListSizeLimit) {
        failure = ListTooLargeWords(size) + "; it is not read";
        return false;
    }
    // Room for the whole file at once, so that its bytes are never copied
    // into a buffer grown on the way.
    std::string raw;
    raw.reserve(static_cast<size_t>(size));
    if (!ReadAllBytes(file, raw, failure)) return false;
    if (raw.size() >= kListSizeLimit) {  // grown while it was read
        failure = ListTooLargeWords(raw.size()) + "; it is not read";
        return false;
    }
    return BuildListModel(std::move(raw), model, failure);
}

bool BuildListModel(std::string raw, ListModel &model, std::string &failure) {
    model = ListModel{};
    model.raw = std::move(raw);
    size_t position = 0;
    bool ended_at_mark = false;
    const bool whole = ReadEachLine(model.raw, ended_at_mark, failure, [&](const tavix::LineFacts &facts,
                                                                            tavix::ByteView text) {
        ListLine line;
        line.number = facts.number;
        line.begin = position;
        line.text_size = text.size;
        line.end = position + facts.raw_length;
        line.has_line_end = facts.has_line_end;
        line.cut_by_nul = facts.cut_by_nul;
        line.entry = EntryOf(text.data, std::string_view(text.data, text.size));
        position = line.end;

        const char *name = line.entry ? tavix::FindValue(line.entry.get(), tavix::kExeNameKey) : nullptr;
        if (name != nullptr) {
            const auto [place, fresh] = model.index_.try_emplace(name, model.names.size());
            if (fresh) {
                model.names.push_back({name, line.number, BoundOf(line.entry.get(), tavix::kMinVersionKey),
                                       BoundOf(line.entry.get(), tavix::kMaxVersionKey),
                                       tavix::CompatibleRangeOf(line.entry.get()), {}});
            } else {
                model.names[place->second].shadowed.push_back(line.number);
            }
        }
        model.lines.push_back(std::move(line));
    });
    if (!whole) return false;
    // The lines given end where the library stops reading: at the 0x1A, if
    // one ended the list, which stands on the last line when that has no
    // line end, else on a line of its own.
    model.contents_end = position;
    model.ended_at_mark = ended_at_mark;
    if (ended_at_mark) {
        const bool own_line = model.lines.empty() || model.lines.back().has_line_end;
        model.mark_line = own_line ? model.lines.size() + 1 : model.lines.size();
        model.unread = UnreadLinesBehind(model.raw, position, model.mark_line);
    }
    return true;
}

std::vector<PairPlace> PairsOf(const ListLine &line) {
    std::vector<PairPlace> pairs;
    const BlacklistEntry *entry = line.entry.get();
    if (entry == nullptr) return pairs;
    // The fields stand one after the other, each behind one separator.
    size_t at = 0;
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
