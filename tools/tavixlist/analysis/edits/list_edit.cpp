#include "edits/list_edit.h"

#include <stdexcept>

#include "list/list_names.h"
#include "versions/version_format.h"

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

std::string EditedLine(const ListModel &list, const ListLine &line, const BoundEdit &lowest, const BoundEdit &highest) {
    const std::string_view text = list.Text(line);
    const std::vector<PairPlace> places = PairsOf(list, line);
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

// The edited list, read again as the library reads it, must give the name the
// bounds asked for in the line the edit names; anything else is a fault of the
// edit, and nothing is written. The edit's bytes are lent to the model that
// reads them again and then given back, so that a large list is not held twice.
void CheckEditedList(const ListModel &list, SetEdit &edit, std::string_view name, const BoundEdit &lowest,
                     const BoundEdit &highest) {
    const ListName *before = list.Find(name);
    Expected<ListModel> read = BuildListModel(std::move(edit.bytes));
    if (!read) throw std::logic_error("the edited list cannot be read whole: " + read.failure().message);
    ListModel &edited = *read;
    const ListName *after = edited.Find(name);
    const auto reads = [](const std::optional<ListBound> &was, const std::optional<ListBound> &is,
                          const BoundEdit &bound) {
        if (bound.kind == BoundEdit::kSet) return is && is->text == PackedHex(bound.value);
        if (bound.kind == BoundEdit::kRemove) return !is;
        return was.has_value() == is.has_value() && (!was || was->text == is->text);
    };
    if (after == nullptr || after->line != edit.line || edited.Text(edit.line) != edit.after ||
        !reads(before ? before->lowest() : std::nullopt, after->lowest(), lowest) ||
        !reads(before ? before->highest() : std::nullopt, after->highest(), highest)) {
        throw std::logic_error("the edited list does not read as the bounds asked for");
    }
    edit.bytes = edited.TakeBytes();
}

}  // namespace

SetEdit SetBounds(const ListModel &list, std::string_view name, const BoundEdit &lowest, const BoundEdit &highest) {
    SetEdit edit;
    const std::string_view raw = list.Raw();
    if (const ListName *listed = list.Find(name)) {
        const ListLine &line = list.Line(listed->line);
        edit.line = line.number;
        edit.before = list.Text(line);
        edit.after = EditedLine(list, line, lowest, highest);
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
    // The new line goes where the library stops reading: the end of the file,
    // or a byte 0x1A, which stays after it.
    const size_t at = list.contents_end;
    edit.bytes.append(raw.substr(0, at));
    if (!list.lines.empty() && !list.lines.back().has_line_end) {
        // A CR that ends the last line stays part of its text only before a CR LF.
        edit.bytes.append(at > 0 && raw[at - 1] == '\r' ? std::string_view("\r\n") : list.LineEnd());
    }
    edit.bytes.append(edit.after);
    edit.bytes.append(list.LineEnd());
    edit.bytes.append(raw.substr(at));
    CheckEditedList(list, edit, name, lowest, highest);
    return edit;
}

RemoveEdit RemoveName(const ListModel &list, std::string_view name) {
    RemoveEdit edit;
    const ListName *listed = list.Find(name);
    if (listed == nullptr) return edit;
    edit.lines.push_back(listed->line);
    edit.lines.insert(edit.lines.end(), list.Shadowed(*listed).begin(), list.Shadowed(*listed).end());
    const std::string_view raw = list.Raw();
    size_t kept_from = 0;
    for (const size_t number : edit.lines) {
        const ListLine &line = list.Line(number);
        edit.bytes.append(raw.substr(kept_from, line.begin - kept_from));
        kept_from = line.end;
    }
    edit.bytes.append(raw.substr(kept_from));
    Expected<ListModel> read = BuildListModel(std::move(edit.bytes));
    if (!read || read->Find(name) != nullptr || read->lines.size() != list.lines.size() - edit.lines.size()) {
        throw std::logic_error("the list without the name's lines does not read as it should");
    }
    edit.bytes = read->TakeBytes();  // lent, as for set
    return edit;
}

}  // namespace tavixlist
