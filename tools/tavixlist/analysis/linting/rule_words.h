// Small pieces of lint's messages that several families of rules share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "versions/version_format.h"

namespace tavixlist {

// A key of the list as the messages name it: "MinVersion", in quotes.
inline std::string KeyNamed(std::string_view key) {
    std::string name(1, '"');
    name.append(key);
    name += '"';
    return name;
}

// "0001000200030004 (1.2.3.4)"
inline std::string Described(uint64_t version) { return PackedHex(version) + " (" + DottedVersion(version) + ")"; }

}  // namespace tavixlist
