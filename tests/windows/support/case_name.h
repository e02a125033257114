// The name generator of a table of cases: each case's own `name` member
// becomes the last part of its test's name, e.g.
// INSTANTIATE_TEST_SUITE_P(Range, Bounds, ::testing::Values(...), CaseName()).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tavix::test {

struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &param) const {
        return param.param.name;
    }
};

}  // namespace tavix::test
