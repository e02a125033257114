// The model of a few known lines of a list, each at its own number.
#include <stdexcept>

#include "list_model/list_model.h"

namespace tavixlist {

Expected<ListModel> ModelOfLinesAt(std::string bytes, std::span<const size_t> numbers, size_t count,
                                   std::vector<ListLine> room) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == 0 || numbers[i] > count || (i > 0 && numbers[i] <= numbers[i - 1])) {
            throw std::logic_error("the numbers of known lines are not in order within the list");
        }
    }
    // Lines inside a list are read after a line end, so that their first
    // bytes are not taken for the list's own start (a byte-order mark, UTF-16).
    const size_t skipped = !numbers.empty() && numbers.front() == 1 ? 0 : 1;
    if (skipped != 0) bytes.insert(bytes.begin(), '\n');
    Expected<ListModel> read = BuildListModel(std::move(bytes));
    if (!read) return std::move(read).failure();
    ListModel &part = *read;
    if (part.lines.size() != numbers.size() + skipped) {
        return Failure{"the lines read " + std::to_string(part.lines.size() - skipped) + " lines, not " +
                       std::to_string(numbers.size())};
    }
    const auto number_of = [&](size_t part_number) {
        return static_cast<uint32_t>(numbers[part_number - 1 - skipped]);
    };

    ListModel spread;
    spread.lines = std::move(room);
    spread.lines.clear();
    spread.lines.resize(count);
    for (size_t i = 0; i < count; ++i) spread.lines[i].number = static_cast<uint32_t>(i + 1);
    for (size_t i = 0; i < numbers.size(); ++i) {
        ListLine line = part.lines[i + skipped];
        line.number = static_cast<uint32_t>(numbers[i]);
        spread.lines[numbers[i] - 1] = line;
    }
    spread.names = std::move(part.names);
    for (ListName &name : spread.names) {
        name = ListName(name.name(), name.lowest_text(), name.highest_text(), number_of(name.line));
    }
    spread.shadowed_names_ = std::move(part.shadowed_names_);
    spread.shadowed_ = std::move(part.shadowed_);
    for (uint32_t &number : spread.shadowed_) number = number_of(number);
    spread.index_ = std::move(part.index_);
    spread.shard_mask_ = part.shard_mask_;
    spread.raw_ = std::move(part.raw_);
    spread.contents_end = part.contents_end;
    return spread;
}

}  // namespace tavixlist
