#include "list/list_search.h"

#include <cstring>

#include "list/entry.h"

namespace tavix {

ListSearch SearchList(void *source, ReadBlock read, const char *key, const char *value,
                      const SearchOptions &options) {
    ListSearch search;
    const auto failed = [&search](ReadFailure why) {
        search.result = SearchResult::kFailed;
        search.problem = ListProblem::kCannotRead;
        search.read_failure = why;
        return std::move(search);
    };
    ListReader reader(source, read, options.max_line, options.width, options.ends);
    if (!reader.ok()) return failed(ReadFailure::kNoMemory);
    const ByteView wanted_key{key, std::strlen(key)};
    const ByteView wanted_value{value, std::strlen(value)};

    // Only lines that hold the value's bytes are looked at; lines are counted
    // only when their number is asked for.
    size_t number = 0;
    for (;;) {
        ByteView line{};
        size_t passed = 0;
        const LineStatus status = reader.ReadLineHolding(wanted_value, &line, options.count_lines ? &passed : nullptr);
        if (status == LineStatus::kEnd) {
            search.result = SearchResult::kNotFound;
            return search;
        }
        if (status == LineStatus::kFailed) return failed(reader.failure());
        number += passed + 1;
        // Only the line that matches is made into a record.
        if (!LineMatches(line, wanted_key, wanted_value)) continue;
        search.entry.reset(ParseEntry(line.data));
        if (!search.entry) return failed(ReadFailure::kNoMemory);
        search.result = SearchResult::kFound;
        if (options.count_lines) search.line_number = number;
        return search;
    }
}

}  // namespace tavix
