#include "list_model/list_model.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

#include "check/version_text.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "list/list_reader.h"
#include "list_model/large_block.h"
#include "list_model/memory_list.h"

namespace tavixlist {
namespace {

// The entry of a line's NUL-terminated text; null for a line that is no
// entry. The grammar gives null for a failed allocation too, told apart here
// by the count of fields: an even count is an entry.
tavix::OwnedEntry EntryOfText(const char *text, std::string_view view) {
    tavix::OwnedEntry entry(tavix::ParseEntry(text));
    if (!entry && !view.empty() && std::count(view.begin(), view.end(), tavix::kSeparator) % 2 == 1) {
        throw std::bad_alloc();
    }
    return entry;
}

// Each pair of an entry with where it stands in its line's text: the fields
// stand one after the other, each after one separator.
template <typename Each>
void ForEachPair(const BlacklistEntry &entry, Each &&each) {
    size_t at = 0;
    for (int i = 0; i < entry.count; ++i) {
        const size_t key_size = std::strlen(entry.keys[i]);
        const size_t value_begin = at + key_size + 1;
        const size_t value_end = value_begin + std::strlen(entry.values[i]);
        each(i, at, value_begin, value_end);
        at = value_end + 1;
    }
}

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

// Each line of `raw` as the library's reader gives it in the library's text
// mode, handed to `each` with its facts and its NUL-terminated text, in the
// manner of a parser's handler. A failure when the reader fails (a line too
// long for the library).
template <typename Handler>
Expected<void> ReadEachLine(std::string_view raw, bool &ended_at_mark, Handler &&each) {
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
            return Failure{"line " + std::to_string(facts.number + 1) +
                           " is too long for the library, which then reads no list"};
        }
        each(facts, text);
    }
    ended_at_mark = reader.ended_at_mark();
    return {};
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

const ListName *ListModel::Find(std::string_view name) const {
    const std::optional<uint32_t> found =
        index_.Find(HashBytes(name), [&](uint32_t place) { return names[place].name() == name; });
    return found ? &names[*found] : nullptr;
}

std::span<const uint32_t> ListModel::Shadowed(const ListName &name) const {
    // `name` is one of this model's names, as Find and NameOf give them.
    if (names.empty() || &name < names.data() || &name >= names.data() + names.size()) return {};
    const auto place = static_cast<uint32_t>(&name - names.data());
    const auto [first, last] = std::equal_range(shadowed_names_.begin(), shadowed_names_.end(), place);
    return std::span<const uint32_t>(shadowed_).subspan(static_cast<size_t>(first - shadowed_names_.begin()),
                                                        static_cast<size_t>(last - first));
}

std::string ListModel::TakeBytes() {
    std::string bytes = raw_ ? std::move(*raw_) : std::string();
    *this = ListModel{};
    return bytes;
}

std::string_view ListModel::RawText(const ListLine &line) const {
    size_t end = line.end;
    if (line.has_line_end) {
        --end;
        // The CR of a CR LF belongs to the line end, as the text mode reads it.
        if (end > line.begin && Raw()[end - 1] == '\r') --end;
    }
    return Raw().substr(line.begin, end - line.begin);
}

std::string_view ListModel::RawText(const UnreadLine &line) const {
    std::string_view text = Raw().substr(line.begin, line.end - line.begin);
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    return text;
}

std::string_view ListModel::LineEnd() const {
    for (const ListLine &line : lines) {
        if (!line.has_line_end) continue;
        const bool after_cr = line.end - line.begin >= 2 && Raw()[line.end - 2] == '\r';
        return after_cr ? "\r\n" : "\n";
    }
    return "\r\n";
}

std::string ListTooLargeWords(uint64_t size) {
    return "the list holds " + std::to_string(size) +
           " bytes, 2 GiB or more: larger than a list may be, as its positions and line lengths are "
           "signed 32-bit numbers, and every lookup would read all of it";
}

Expected<ListModel> BuildListModel(std::string raw) {
    ListModel model;
    model.raw_ = std::make_unique<std::string>(std::move(raw));
    const std::string_view bytes = model.Raw();
    // Every line but the last ends in a line feed: room for them all at
    // once, so that the lines are never copied into a vector grown on the way.
    const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    model.lines.reserve(lines);
    AdviseLargeBlock(model.lines.data(), lines * sizeof(ListLine));
    // At most a name a line, and a line with a name holds "ExeName;" and a
    // line feed but the last: room for as many, which costs no memory until
    // it is filled, and spares copies of the names as they grow.
    const size_t shortest_named = std::string_view(tavix::kExeNameKey).size() + 2;
    const size_t most_names = std::min(lines, bytes.size() / shortest_named + 1);
    model.names.reserve(most_names);
    AdviseLargeBlock(model.names.data(), most_names * sizeof(ListName));
    model.index_.Reserve(most_names);
    // The shadowed lines, with the place of the name they belong to, until
    // every line is read.
    std::vector<std::pair<uint32_t, uint32_t>> shadowed;
    // A line's name is looked up in the index a few named lines after its
    // slot was asked for (IdTable::Prefetch), in the order of the lines, so
    // that the first line of a name still decides it.
    struct Pending {
        size_t line = 0;  // its place in model.lines
        KeptValues values;
        uint32_t hash = 0;
    };
    constexpr size_t kAhead = 16;
    std::array<Pending, kAhead> pending;
    size_t pending_first = 0, pending_count = 0;
    const auto look_up = [&](const Pending &named) {
        ListLine &line = model.lines[named.line];
        const std::string_view name = named.values.name;
        const auto place = static_cast<uint32_t>(model.names.size());
        const std::optional<uint32_t> deciding = model.index_.FindOrAdd(
            named.hash, place, [&](uint32_t other) { return model.names[other].name() == name; });
        line.name = deciding.value_or(place);
        if (deciding) {
            shadowed.emplace_back(*deciding, line.number);
            return;
        }
        model.names.emplace_back(name, named.values.lowest, named.values.highest, line.number);
    };
    size_t position = 0;
    bool ended_at_mark = false;
    Expected<void> whole = ReadEachLine(bytes, ended_at_mark, [&](const tavix::LineFacts &facts,
                                                                  tavix::ByteView text) {
        ListLine line;
        line.number = static_cast<uint32_t>(facts.number);
        line.begin = static_cast<uint32_t>(position);
        line.text_size = static_cast<uint32_t>(text.size);
        line.end = static_cast<uint32_t>(position + facts.raw_length);
        line.has_line_end = facts.has_line_end;
        line.cut_by_nul = facts.cut_by_nul;
        // The text as it stands in the model's bytes, for views that outlive the reader's buffer.
        const std::string_view kept = bytes.substr(position, text.size);
        position = line.end;
        // The grammar's verdict and the three values the check reads, as
        // views of the line: no entry is made for it.
        line.is_entry = tavix::EntryPairCount(kept) != 0;
        KeptValues values;
        if (line.is_entry) values = KeptValuesOf(kept);
        model.lines.push_back(line);
        if (values.name.data() == nullptr) return;
        if (pending_count == kAhead) {
            look_up(pending[pending_first]);
            pending_first = (pending_first + 1) % kAhead;
            --pending_count;
        }
        Pending &named = pending[(pending_first + pending_count) % kAhead];
        named = {model.lines.size() - 1, values, HashBytes(values.name)};
        model.index_.Prefetch(named.hash);
        ++pending_count;
    });
    for (; pending_count > 0; --pending_count, pending_first = (pending_first + 1) % kAhead) {
        look_up(pending[pending_first]);
    }
    if (!whole) return std::move(whole).failure();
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
    model.contents_end = position;
    model.ended_at_mark = ended_at_mark;
    if (ended_at_mark) {
        const bool own_line = model.lines.empty() || model.lines.back().has_line_end;
        model.mark_line = own_line ? model.lines.size() + 1 : model.lines.size();
        model.unread = UnreadLinesAfter(bytes, position, model.mark_line);
    }
    return model;
}

tavix::OwnedEntry EntryOf(const ListModel &list, const ListLine &line) {
    if (!line.is_entry) return nullptr;
    // The grammar reads a NUL-terminated text; the text ends before any NUL.
    const std::string text(list.Text(line));
    return EntryOfText(text.c_str(), text);
}

const BlacklistEntry *LineEntry::Of(const ListModel &list, const ListLine &line) {
    if (!line.is_entry) return nullptr;
    const std::string_view text = list.Text(line);
    text_.assign(text);
    keys_.clear();
    values_.clear();
    tavix::ForEachEntryPair(text, [&](std::string_view key, std::string_view value) {
        const size_t key_begin = static_cast<size_t>(key.data() - text.data());
        const size_t value_begin = static_cast<size_t>(value.data() - text.data());
        // Each ends at a separator, the last at the text's own NUL.
        text_[key_begin + key.size()] = '\0';
        if (value_begin + value.size() < text_.size()) text_[value_begin + value.size()] = '\0';
        keys_.push_back(text_.data() + key_begin);
        values_.push_back(text_.data() + value_begin);
        return true;
    });
    entry_.count = static_cast<int32_t>(keys_.size());
    entry_.keys = keys_.data();
    entry_.values = values_.data();
    return &entry_;
}

std::vector<PairPlace> PairsOf(const ListModel &list, const ListLine &line) {
    std::vector<PairPlace> pairs;
    const tavix::OwnedEntry entry = EntryOf(list, line);
    if (entry == nullptr) return pairs;
    ForEachPair(*entry, [&](int i, size_t key_begin, size_t value_begin, size_t value_end) {
        pairs.push_back({entry->keys[i], key_begin, value_begin, value_end});
    });
    return pairs;
}

}  // namespace tavixlist
