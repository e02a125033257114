// The tests' view of a refusal: the message of a failed result, so that an
// assertion on the result itself can say why it failed.
#pragma once

#include <string>

#include "failure/expected.h"

namespace tavixlist::test {

// The failure's message; empty for a result that holds its value.
template <typename T>
std::string WhyRefused(const Expected<T> &result) {
    return result ? std::string() : result.failure().message;
}

}  // namespace tavixlist::test
