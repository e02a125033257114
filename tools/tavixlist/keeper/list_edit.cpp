#include "keeper/list_edit.h"

#include <stdexcept>

#include "base/owned.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

struct Pair {
    std::string_view key;
    std::string value;
};

// The text of a line is its fields joined by separators and nothing else, so
// joining the pairs again gives every pair that was left alone byte for byte.
std::string JoinPairs(const std::vector<Pair> &pairs) {
    std::string text;
    for (const Pair &pair : pairs) {
        if (!text.empty()) text += tavix::kSeparator;
        text += pair.key;
        text += tavix::kSeparator;
        text += pair.value;
    }
    return text;
}

void ApplyBound(std::vector<Pair> &pairs, std::string_view key, const BoundEdit &edit) {
    if (edit.kind == BoundEdit::kKeep) return;
    if (edit.kind == BoundEdit::kRemove) {
        std::erase_if(pairs, [key](const Pair &pair) { return pair.key == key; });
        return;
    }
    for (Pair &pair : pairs) {
        if (pair.key == key) {
            pair.value = PackedHex(edit.value);  // the first one is the one the check reads
            return;
        }
    }
    pairs.push_back({key, PackedHex(edit.value)});
}

std::string EditedLine(std::string_view text, const BoundEdit &lowest, const BoundEdit &highest) {
    const std::vector<PairPlace> places = PairsOf(text);
    std::vector<Pair> pairs;
    for (const PairPlace &place : places) {
        pairs.push_back({text.substr(place.key_begin, place.key.size()),
                         std::string(text.substr(place.value_begin, place.value_end - place.value_begin))});
    }
    if (JoinPairs(pairs) != text) throw std::logic_error("a deciding line does not join again from its pairs");
    ApplyBound(pairs, tavix::kMinVersionKey, lowest);
    ApplyBound(pairs, tavix::kMaxVersionKey, highest);
    return JoinPairs(pairs);
}

// The edited line must read, through the core's grammar, as the name with the
// bounds asked for; anything else is a fault of the edit, and nothing is written.
void CheckEditedLine(const std::string &text, std::string_view name, const BoundEdit &lowest,
                     const BoundEdit &highest) {
    const tavix::OwnedEntry entry(tavix::ParseEntry(text.c_str()));
    const auto reads = [&entry](const char *key, const BoundEdit &edit) {
        const char *value = tavix::FindValue(entry.get(), key);
        if (edit.kind == BoundEdit::kSet) return value != nullptr && value == PackedHex(edit.value);
        return edit.kind == BoundEdit::kKeep || value == nullptr;
    };
    const char *listed = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
    if (listed == nullptr || listed != name || !reads(tavix::kMinVersionKey, lowest) ||
        !reads(tavix::kMaxVersionKey, highest)) {
        throw std::logic_error("the edited line does not read as the bounds asked for");
    }
}

}  // namespace

SetEdit SetBounds(const ListModel &list, std::string_view name, const BoundEdit &lowest, const BoundEdit &highest) {
    SetEdit edit;
    const std::string_view raw = list.raw;
    if (const ListName *listed = list.Find(name)) {
        const ListLine &line = list.Line(listed->line);
        edit.line = line.number;
        edit.before = line.text;
        edit.after = EditedLine(line.text, lowest, highest);
        CheckEditedLine(edit.after, name, lowest, highest);
        edit.bytes.append(raw.substr(0, line.begin));
        edit.bytes.append(edit.after);
        edit.bytes.append(raw.substr(line.begin + line.text_size));
        return edit;
    }

    edit.appended = true;
    edit.line = list.lines.size() + 1;
    std::vector<Pair> pairs{{tavix::kExeNameKey, std::string(name)}};
    ApplyBound(pairs, tavix::kMinVersionKey, lowest);
    ApplyBound(pairs, tavix::kMaxVersionKey, highest);
    edit.after = JoinPairs(pairs);
    CheckEditedLine(edit.after, name, lowest, highest);
    // The new line goes where the library stops reading: the end of the file,
    // or a byte 0x1A, which stays behind it.
    const size_t at = list.contents_end;
    edit.bytes.append(raw.substr(0, at));
    if (!list.lines.empty() && !list.lines.back().has_line_end) {
        // A CR that ends the last line stays part of its text only before a CR LF.
        edit.bytes.append(at > 0 && raw[at - 1] == '\r' ? std::string_view("\r\n") : list.LineEnd());
    }
    edit.bytes.append(edit.after);
    edit.bytes.append(list.LineEnd());
    edit.bytes.append(raw.substr(at));
    return edit;
}

RemoveEdit RemoveName(const ListModel &list, std::string_view name) {
    RemoveEdit edit;
    const ListName *listed = list.Find(name);
    if (listed == nullptr) return edit;
    edit.lines.push_back(listed->line);
    edit.lines.insert(edit.lines.end(), listed->shadowed.begin(), listed->shadowed.end());
    const std::string_view raw = list.raw;
    size_t kept_from = 0;
    for (const size_t number : edit.lines) {
        const ListLine &line = list.Line(number);
        edit.bytes.append(raw.substr(kept_from, line.begin - kept_from));
        kept_from = line.end;
    }
    edit.bytes.append(raw.substr(kept_from));
    return edit;
}

std::string NameProblem(std::string_view name) {
    if (name.empty()) return "an empty name";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/') return "a name with a folder separator, which no file name holds";
        if (c == tavix::kSeparator) return "a name with the list's separator ;";
        if (byte < 0x20 || byte == 0x7F) return "a name with a control byte";
    }
    return {};
}

}  // namespace tavixlist
