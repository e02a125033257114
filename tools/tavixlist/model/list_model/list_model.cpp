#include "list_model/list_model.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "list/entry.h"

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

}  // namespace

const ListName *ListModel::Find(std::string_view name) const {
    if (index_.empty()) return nullptr;
    const uint32_t hash = HashBytes(name);
    const std::optional<uint32_t> found =
        index_[hash & shard_mask_].Find(hash, [&](uint32_t place) { return names[place].name() == name; });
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
