// The fields of a line split at every ";": the plain reading that the tests
// of the core compare the library's grammar with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavix::test {

inline std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields{""};
    for (char c : text) {
        if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

}  // namespace tavix::test
