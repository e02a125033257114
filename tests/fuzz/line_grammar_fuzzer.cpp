// The grammar of one line and the lookup, against themselves and against the
// match that builds no record.
//
// Input: the line, a line feed, a key, a line feed, a value; each part ends at
// its first NUL byte, as a line from the list does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "list/entry.h"
#include "base/owned.h"
#include "fuzz_check.h"
#include "list/line_match.h"
#include "split_fields.h"

namespace {

std::string_view TakePart(std::string_view &rest) {
    const size_t end = rest.find('\n');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return part.substr(0, part.find('\0'));
}

// What the list search asks: does the line's entry give exactly `value` for `key`?
bool ParsedMatches(const BlacklistEntry *entry, const std::string &key, const std::string &value) {
    const char *found = tavix::FindValue(entry, key.c_str());
    return found != nullptr && std::strcmp(found, value.c_str()) == 0;
}

void CheckMatch(const std::string &line, const BlacklistEntry *entry, const std::string &key,
                const std::string &value) {
    const bool matches = tavix::LineMatches({line.data(), line.size()}, {key.data(), key.size()},
                                            {value.data(), value.size()});
    FUZZ_CHECK(matches == ParsedMatches(entry, key, value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    const std::string line(TakePart(rest));
    const std::string key(TakePart(rest));
    const std::string value(TakePart(rest));

    const std::vector<std::string> fields = tavix::test::SplitFields(line);

    const tavix::OwnedEntry owned(tavix::ParseEntry(line.c_str()));
    BlacklistEntry *const entry = owned.get();
    if (fields.size() % 2 != 0) {
        FUZZ_CHECK(entry == nullptr);
    } else {
        FUZZ_CHECK(entry != nullptr);
        FUZZ_CHECK(entry->count >= 1 && static_cast<size_t>(entry->count) * 2 == fields.size());
        FUZZ_CHECK(entry->keys != nullptr && entry->values != nullptr);
        // The pairs joined again with the separator give the line back.
        std::string joined;
        for (int32_t i = 0; i < entry->count; ++i) {
            FUZZ_CHECK(entry->keys[i] != nullptr && entry->values[i] != nullptr);
            if (i > 0) joined += ';';
            joined += entry->keys[i];
            joined += ';';
            joined += entry->values[i];
        }
        FUZZ_CHECK(joined == line);
    }

    CheckMatch(line, entry, key, value);
    // The line's own neighbouring fields, which match far more often than
    // texts the fuzzer makes up; the first ones and the last ones of a long line.
    constexpr size_t kEdge = 32;
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (i == kEdge && fields.size() > 2 * kEdge) i = fields.size() - kEdge;
        CheckMatch(line, entry, fields[i], fields[i + 1]);
        CheckMatch(line, entry, fields[i], value);
    }

    if (entry != nullptr) {
        tavix::ClearEntry(entry);
        FUZZ_CHECK(entry->count == 0 && entry->keys == nullptr && entry->values == nullptr);
        FUZZ_CHECK(tavix::FindValue(entry, key.c_str()) == nullptr);
    }
    return 0;
}
