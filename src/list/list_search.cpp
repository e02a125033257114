#include "list_search.h"

#include <cstring>

#include "entry.h"

namespace tavix {

SearchResult SearchList(void *source, ReadBlock read, const char *key, const char *value, BlacklistEntry **out,
                        size_t max_line, size_t *line_number) {
    ListReader reader;
    if (!ListReader_Open(reader, source, read, max_line)) return SearchResult::kFailed;
    const ByteView wanted_key{key, std::strlen(key)};
    const ByteView wanted_value{value, std::strlen(value)};

    SearchResult result = SearchResult::kNotFound;
    for (size_t number = 1;; ++number) {
        ByteView line{};
        const LineStatus status = ReadListLine(reader, &line);
        if (status == LineStatus::kEnd) break;
        if (status == LineStatus::kFailed) {
            result = SearchResult::kFailed;
            break;
        }
        // Only the line that matches is made into a record.
        if (!LineMatches(line, wanted_key, wanted_value)) continue;
        BlacklistEntry *entry = BlacklistEntry_FromLine(line.data);
        if (entry == nullptr) {
            result = SearchResult::kFailed;
        } else {
            *out = entry;
            if (line_number != nullptr) *line_number = number;
            result = SearchResult::kFound;
        }
        break;
    }
    ListReader_Close(reader);
    return result;
}

}  // namespace tavix
