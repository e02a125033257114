// The count of files looked at, on standard error while a scan runs, once it
// takes more than a moment: a person waiting sees that it moves, and a quick
// scan prints nothing.
#pragma once

#include <cstddef>

namespace tavixlist {

class ScanProgress {
public:
    ScanProgress();
    // Called for each file looked at.
    void File(size_t programs);
    // The last count, when any was shown.
    void Finish(size_t programs);

private:
    void Show(size_t programs, bool last);

    unsigned long long start_;
    unsigned long long next_;
    size_t files_ = 0;
    bool shown_ = false;
    bool console_;
};

}  // namespace tavixlist
