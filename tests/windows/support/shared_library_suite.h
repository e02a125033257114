// A table of cases that share one copy of the library, loaded from a
// temporary folder for the whole suite.
#pragma once

#include <gtest/gtest.h>

#include "library_copy.h"
#include "runtime_hooks.h"
#include "temp_folder.h"

namespace tavix::test {

template <typename Case>
class SharedLibrarySuite : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { shared_ = new Shared(); }
    static void TearDownTestSuite() {
        FailAllocation(-1);
        delete shared_;
        shared_ = nullptr;
    }
    static const LibraryCopy &library() { return shared_->library; }
    static const TempFolder &folder() { return shared_->folder; }

private:
    struct Shared {
        TempFolder folder;
        LibraryCopy library{folder.path()};
    };
    static inline Shared *shared_ = nullptr;
};

}  // namespace tavix::test
