// The decision's steps as the library takes them on Windows: the version and
// name from the application's file, the list from beside a module (the
// library's own, or a copy that the tool loaded).
#pragma once

#include <windows.h>

#include "check/decision.h"
#include "list/list_file.h"

namespace tavix {

class ApplicationSteps final : public CheckSteps {
public:
    // `path`: the executable, or null for the calling process's; read only
    // during the decision. `numbers`: whether the search counts lines for the
    // number of the deciding one, which only an explanation shows.
    ApplicationSteps(const wchar_t *path, HMODULE library, LineNumbers numbers = LineNumbers::kCounted) noexcept
        : path_(path), library_(library), numbers_(numbers) {}

    uint64_t ReadVersion() override;
    OwnedString FormName() override;
    NameSearch SearchByName(const char *name) override;

    // Why the search gave no answer from the list, once it ran.
    ListProblem problem() const noexcept { return problem_; }
    int open_error() const noexcept { return open_error_; }
    ReadFailure read_failure() const noexcept { return read_failure_; }

private:
    const wchar_t *path_;
    HMODULE library_;
    LineNumbers numbers_;
    ListProblem problem_ = ListProblem::kNone;
    int open_error_ = 0;
    ReadFailure read_failure_ = ReadFailure::kNone;
};

}  // namespace tavix
