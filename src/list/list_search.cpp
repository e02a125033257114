#include "list/list_search.h"

#include <cstring>

#include "list/entry.h"

namespace tavix {

SearchResult SearchList(void *source, ReadBlock read, const char *key, const char *value, BlacklistEntry **out,
                        size_t max_line, size_t *line_number, ReadFailure *failure) {
    const auto failed = [failure](ReadFailure why) {
        if (failure != nullptr) *failure = why;
        return SearchResult::kFailed;
    };
    ListReader reader(source, read, max_line);
    if (!reader.ok()) return failed(ReadFailure::kNoMemory);
    const ByteView wanted_key{key, std::strlen(key)};
    const ByteView wanted_value{value, std::strlen(value)};

    for (size_t number = 1;; ++number) {
        ByteView line{};
        const LineStatus status = reader.ReadLine(&line);
        if (status == LineStatus::kEnd) return SearchResult::kNotFound;
        if (status == LineStatus::kFailed) return failed(reader.failure());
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
