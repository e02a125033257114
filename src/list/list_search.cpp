#include "list/list_search.h"

#include <cstring>

#include "list/entry.h"

namespace tavix {

SearchResult SearchList(void *source, ReadBlock read, const char *key, const char *value, BlacklistEntry **out,
                        size_t max_line, size_t *line_number, ReadFailure *failure, bool wide, LineEnds ends) {
    const auto failed = [failure](ReadFailure why) {
        if (failure != nullptr) *failure = why;
        return SearchResult::kFailed;
    };
    ListReader reader(source, read, max_line, wide, ends);
    if (!reader.ok()) return failed(ReadFailure::kNoMemory);
    const ByteView wanted_key{key, std::strlen(key)};
    const ByteView wanted_value{value, std::strlen(value)};

    // Only lines that hold the value's bytes are looked at; lines are counted
    // only when their number is asked for.
    size_t number = 0;
    for (;;) {
        ByteView line{};
        size_t passed = 0;
        const LineStatus status = reader.ReadLineHolding(wanted_value, &line, line_number != nullptr ? &passed : nullptr);
        if (status == LineStatus::kEnd) return SearchResult::kNotFound;
        if (status == LineStatus::kFailed) return failed(reader.failure());
        number += passed + 1;
        // Only the line that matches is made into a record.
        if (!LineMatches(line, wanted_key, wanted_value)) continue;
        BlacklistEntry *entry = ParseEntry(line.data);
        if (entry == nullptr) return failed(ReadFailure::kNoMemory);
        *out = entry;
        if (line_number != nullptr) *line_number = number;
        return SearchResult::kFound;
    }
}

}  // namespace tavix
