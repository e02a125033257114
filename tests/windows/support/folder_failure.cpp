// In the tests, a temporary folder or file that cannot be made fails the
// current test.
#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tavix::test {

void ReportFolderFailure(const char *what, unsigned long error) {
    ADD_FAILURE() << what << " failed, error " << error;
}

}  // namespace tavix::test
