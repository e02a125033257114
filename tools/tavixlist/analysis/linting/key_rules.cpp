#include "linting/key_rules.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/version_text.h"
#include "linting/key_spelling.h"
#include "linting/rule_words.h"
#include "list/list_names.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr std::string_view kKnownKeys[] = {tavix::kExeNameKey, tavix::kMinVersionKey, tavix::kMaxVersionKey};

// A key that is meant to be one of the list's own keys but is not spelt
// exactly so: the library ignores it, and the name or bound with it.
void CheckKeySpelling(std::string_view key, LineReport &report) {
    const std::optional<KeyMisspelling> misspelt = MisspeltKey(key);
    if (!misspelt) return;
    report.Add(Severity::kError, Rule::kKeySpelling,
               "key " + QuotedExcerpt(key) + " is not " + KeyNamed(misspelt->meant) + " (" + misspelt->how +
                   "): the library ignores it");
}

// Whether two values of one key say different things to the check.
bool ValuesDiffer(std::string_view key, std::string_view first, std::string_view again) {
    if (key == tavix::kMinVersionKey || key == tavix::kMaxVersionKey) {
        return tavix::ScanVersionText(first).value != tavix::ScanVersionText(again).value;
    }
    return first != again;
}

// Lines of more pairs than this look their keys up in a table; fewer
// compare each key with those before it, which costs no allocation.
constexpr size_t kPairsScanned = 16;

void CheckRepeatedKeys(const LinePairs &entry, LineReport &report) {
    const std::vector<LinePair> &pairs = entry.pairs();
    std::unordered_map<std::string_view, size_t> first_pair;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string_view key = pairs[i].key;
        size_t first_place = i;
        if (pairs.size() <= kPairsScanned) {
            for (size_t j = 0; j < i; ++j) {
                if (key == pairs[j].key) {
                    first_place = j;
                    break;
                }
            }
        } else {
            first_place = first_pair.emplace(key, i).first->second;
        }
        if (first_place == i) continue;
        const std::string_view first = pairs[first_place].value;
        const bool known = std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) != std::end(kKnownKeys);
        const bool matters = known && ValuesDiffer(key, first, pairs[i].value);
        report.AddMade(matters ? Severity::kError : Severity::kWarning, Rule::kRepeatedKey, [&] {
            return "key " + QuotedExcerpt(key) + " stands again: only its first value " + QuotedExcerpt(first) +
                   " counts, " + QuotedExcerpt(pairs[i].value) + " is ignored";
        });
    }
}

}  // namespace

void CheckKeys(const LinePairs &entry, LineReport &report) {
    for (const LinePair &pair : entry.pairs()) CheckKeySpelling(pair.key, report);
    CheckRepeatedKeys(entry, report);
}

}  // namespace tavixlist
