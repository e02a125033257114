#include "edits/list_edit.h"

#include <algorithm>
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

// A line of the list as it stands in its bytes, line end included, and the
// 0x1A after it when that ends the list: read again on its own, it reads as
// it does in the list.
std::string LineBytes(const ListModel &list, const ListLine &line, std::string_view text_and_more) {
    std::string bytes(text_and_more);
    if (list.ended_at_mark && line.end == list.contents_end) bytes += list.Raw()[list.contents_end];
    return bytes;
}

}  // namespace

std::array<std::string_view, 3> SetEdit::Pieces(const ListModel &list) const {
    const std::string_view raw = list.Raw();
    return {raw.substr(0, cut_begin), inserted, raw.substr(cut_end)};
}

std::string SetEdit::Bytes(const ListModel &list) const {
    std::string bytes;
    for (const std::string_view piece : Pieces(list)) bytes += piece;
    return bytes;
}

SetEdit SetBounds(const ListModel &list, std::string_view name, const BoundEdit &lowest, const BoundEdit &highest) {
    SetEdit edit;
    const std::string_view raw = list.Raw();
    if (const ListName *listed = list.Find(name)) {
        const ListLine &line = list.Line(listed->line);
        edit.line = line.number;
        edit.before = list.Text(line);
        edit.after = EditedLine(list, line, lowest, highest);
        edit.cut_begin = line.begin;
        edit.cut_end = line.begin + line.text_size;
        edit.inserted = edit.after;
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
    edit.cut_begin = edit.cut_end = at;
    if (!list.lines.empty() && !list.lines.back().has_line_end) {
        // A CR that ends the last line stays part of its text only before a CR LF.
        edit.inserted = at > 0 && raw[at - 1] == '\r' ? std::string_view("\r\n") : list.LineEnd();
    }
    edit.inserted += edit.after;
    edit.inserted += list.LineEnd();
    return edit;
}

ListModel EditedLines(ListModel &list, const SetEdit &edit, std::string_view name, const BoundEdit &lowest,
                      const BoundEdit &highest, const std::vector<size_t> &lines) {
    const std::string_view raw = list.Raw();
    std::vector<size_t> numbers;
    std::string bytes;
    if (edit.appended) {
        // The new line follows the last one, whose line end it may bring:
        // the two are read again together.
        if (!list.lines.empty()) {
            numbers.push_back(list.lines.size());
            bytes = raw.substr(list.lines.back().begin, edit.cut_begin - list.lines.back().begin);
        }
        numbers.push_back(edit.line);
        bytes += edit.inserted;
        if (list.ended_at_mark) bytes += raw[list.contents_end];
    } else {
        for (const size_t number : lines) {
            const ListLine &line = list.Line(number);
            numbers.push_back(number);
            if (number == edit.line) {
                const std::string_view rest = raw.substr(edit.cut_end, line.end - edit.cut_end);
                bytes += LineBytes(list, line, edit.inserted + std::string(rest));
            } else {
                bytes += LineBytes(list, line, raw.substr(line.begin, line.end - line.begin));
            }
        }
    }
    const size_t count = list.lines.size() + (edit.appended ? 1 : 0);
    Expected<ListModel> read = ModelOfLinesAt(std::move(bytes), numbers, count, std::move(list.lines));
    if (!read) throw std::logic_error("the edited lines cannot be read again: " + read.failure().message);
    ListModel &edited = *read;
    if (edit.appended) {
        // The name was listed nowhere before: the new line alone may decide it.
        const ListName *after = edited.Find(name);
        const auto reads = [](const std::optional<ListBound> &is, const BoundEdit &bound) {
            if (bound.kind == BoundEdit::kSet) return is && is->text == PackedHex(bound.value);
            return !is;
        };
        if (after == nullptr || after->line != edit.line || edited.Text(edit.line) != edit.after ||
            !reads(after->lowest(), lowest) || !reads(after->highest(), highest)) {
            throw std::logic_error("the edited list does not read as the bounds asked for");
        }
    }
    return std::move(edited);
}

std::vector<std::string_view> RemoveEdit::Pieces(const ListModel &list) const {
    std::vector<std::string_view> pieces;
    const std::string_view raw = list.Raw();
    size_t kept_from = 0;
    for (const size_t number : lines) {
        const ListLine &line = list.Line(number);
        pieces.push_back(raw.substr(kept_from, line.begin - kept_from));
        kept_from = line.end;
    }
    pieces.push_back(raw.substr(kept_from));
    return pieces;
}

std::string RemoveEdit::Bytes(const ListModel &list) const {
    std::string bytes;
    for (const std::string_view piece : Pieces(list)) bytes += piece;
    return bytes;
}

RemoveEdit RemoveName(const ListModel &list, std::string_view name) {
    RemoveEdit edit;
    const ListName *listed = list.Find(name);
    if (listed == nullptr) return edit;
    edit.lines.push_back(listed->line);
    edit.lines.insert(edit.lines.end(), list.Shadowed(*listed).begin(), list.Shadowed(*listed).end());
    // Each line taken out is a whole line, so that only the lines around it
    // could read otherwise: they are read again as they stand then.
    std::vector<size_t> around;
    for (const size_t number : edit.lines) {
        for (const size_t next : {number - 1, number + 1}) {
            if (next == 0 || next > list.lines.size()) continue;
            if (std::binary_search(edit.lines.begin(), edit.lines.end(), next)) continue;
            if (around.empty() || around.back() < next) around.push_back(next);
        }
    }
    std::string bytes;
    for (const size_t number : around) {
        const ListLine &line = list.Line(number);
        bytes += LineBytes(list, line, list.Raw().substr(line.begin, line.end - line.begin));
    }
    const Expected<ListModel> read = BuildListModel(std::move(bytes));
    bool as_before = read && read->Find(name) == nullptr && read->lines.size() == around.size();
    for (size_t i = 0; as_before && i < around.size(); ++i) {
        as_before = read->Text(i + 1) == list.Text(around[i]);
    }
    if (!as_before) throw std::logic_error("the list without the name's lines does not read as it should");
    return edit;
}

}  // namespace tavixlist
