// A table of cases that share one copy of the library, loaded from a
// temporary folder for the whole suite.
#pragma once

#include <gtest/gtest.h>

#include "library_copy.h"
#include "runtime_hooks.h"

namespace tavix::test {

// A suite that needs more in the folder hides SetUpTestSuite and
// TearDownTestSuite with its own, which call these first and last.
template <typename Case>
class SharedLibrarySuite : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { shared_ = new LibraryInTempFolder(); }
    static void TearDownTestSuite() {
        FailAllocation(-1);
        delete shared_;
        shared_ = nullptr;
    }
    static const LibraryCopy &library() { return shared_->library; }
    static const TempFolder &folder() { return shared_->folder; }

private:
    static inline LibraryInTempFolder *shared_ = nullptr;
};

}  // namespace tavix::test
