// Keys that are meant to be one of the list's own keys ("ExeName",
// "MinVersion", "MaxVersion") but are not spelt exactly so: the library
// ignores them, and with them the name or the bound they carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavixlist {

struct KeyMisspelling {
    std::string_view meant;  // the key it is close to
    std::string how;         // "letter case counts", "white space around it", "misspelt", ...
};

// The list key that `key` is close to when it is not exactly that key: the
// same but for letter case, white space, underscores or a byte-order mark
// before it, a small slip of typing (a letter too many, too few, wrong or
// swapped), or a shortened or spelt-out form ("MinVer", "MaximumVersion").
// Nothing for one of the keys itself and for keys close to none of them.
std::optional<KeyMisspelling> MisspeltKey(std::string_view key);

}  // namespace tavixlist
