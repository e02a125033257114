#include "linting/key_spelling.h"

#include <algorithm>
#include <array>

#include "list/list_names.h"
#include "text/ascii_text.h"

namespace tavixlist {
namespace {

constexpr std::string_view kKnownKeys[] = {tavix::kExeNameKey, tavix::kMinVersionKey, tavix::kMaxVersionKey};
constexpr std::string_view kFoldedKeys[] = {"exename", "minversion", "maxversion"};
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Longer keys are no slip of typing of the list's keys, and are not looked at.
constexpr size_t kLongestLookedAt = 32;
constexpr size_t kShortestLookedAt = 4;  // "MinV"

// Edits that turn `a` into `b`: a letter inserted, removed or replaced, or
// two neighbours swapped, each one edit.
size_t EditDistance(std::string_view a, std::string_view b) {
    const size_t columns = b.size() + 1;
    std::array<size_t, 3 * (kLongestLookedAt + 1)> rows{};
    if (columns > kLongestLookedAt + 1) return columns;
    size_t *before = rows.data(), *previous = before + columns, *current = previous + columns;
    for (size_t j = 0; j < columns; ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j < columns; ++j) {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// "minver", "maxv", "minimumversion": a bound's key shortened or spelt out.
bool IsBoundKeyForm(std::string_view folded, std::string_view side) {
    for (const std::string_view prefix : {side, side == "min" ? std::string_view("minimum") : "maximum"}) {
        if (!folded.starts_with(prefix)) continue;
        const std::string_view rest = folded.substr(prefix.size());
        if (!rest.empty() && std::string_view("version").starts_with(rest)) return true;
        if (rest.size() > 3 && EditDistance(rest, "version") <= 1) return true;
    }
    return false;
}

void Join(std::string &how, const char *part) {
    if (how.find(part) != std::string::npos) return;
    if (!how.empty()) how += ", ";
    how += part;
}

}  // namespace

std::optional<KeyMisspelling> MisspeltKey(std::string_view key) {
    for (const std::string_view known : kKnownKeys) {
        if (key == known) return std::nullopt;
    }
    // Too short or too long to be a slip of typing of any of them.
    if (key.size() > kLongestLookedAt || key.size() < kShortestLookedAt) return std::nullopt;

    std::string how;
    std::string_view rest = key;
    if (rest.starts_with(kUtf8Mark)) {
        rest.remove_prefix(kUtf8Mark.size());
        how = "a byte-order mark before it";
    }
    // The key folded: no white space or underscores, in lower case.
    std::string folded;
    bool blank_inside = false, blank_around = false, underscore = false;
    // A key, read from one line, holds no line feed: its white space is the
    // white space that Trimmed takes off.
    const std::string_view inner = Trimmed(rest);
    const size_t inner_begin = static_cast<size_t>(inner.data() - rest.data());
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (tavix::IsSpace(c)) {
            const bool edge = i < inner_begin || i >= inner_begin + inner.size();
            (edge ? blank_around : blank_inside) = true;
            continue;
        }
        if (c == '_') {
            underscore = true;
            continue;
        }
        folded += LowerAscii(c);
    }
    // The same key but for letter case, white space and underscores comes
    // before any slip of typing: "maxversion" is "MaxVersion", although it is
    // also two letters from "MinVersion".
    for (size_t k = 0; k < std::size(kKnownKeys); ++k) {
        const std::string_view known = kKnownKeys[k];
        if (folded != kFoldedKeys[k]) continue;
        // Letter case counts only when the letters themselves agree.
        std::string cased;
        for (const char c : rest) {
            if (!tavix::IsSpace(c) && c != '_') cased += c;
        }
        if (cased != known) Join(how, "letter case counts");
        if (blank_around) Join(how, "white space around it");
        if (blank_inside) Join(how, "white space in it");
        if (underscore) Join(how, "an underscore in it");
        return KeyMisspelling{known, how};
    }
    // Then the closest key within two edits, then a shortened or spelt-out
    // bound key.
    size_t closest = std::size(kKnownKeys);
    size_t closest_distance = 3;
    for (size_t k = 0; k < std::size(kKnownKeys); ++k) {
        const size_t distance = EditDistance(folded, kFoldedKeys[k]);
        if (distance < closest_distance) {
            closest = k;
            closest_distance = distance;
        }
    }
    if (closest < std::size(kKnownKeys)) {
        Join(how, "misspelt");
        return KeyMisspelling{kKnownKeys[closest], how};
    }
    for (size_t k = 0; k < std::size(kKnownKeys); ++k) {
        if (kKnownKeys[k] == tavix::kExeNameKey || !IsBoundKeyForm(folded, kFoldedKeys[k].substr(0, 3))) continue;
        Join(how, "shortened or spelt out");
        return KeyMisspelling{kKnownKeys[k], how};
    }
    return std::nullopt;
}

}  // namespace tavixlist
