// The decision's steps as the library takes them on Windows: the version and
// name from the application's file, the list from beside a module (the
// library's own, or a copy that the tool loaded).
#pragma once

#include <windows.h>

#include "check/decision.h"
#include "list/windows/list_file.h"

namespace tavix {

class ApplicationSteps final : public CheckSteps {
public:
    // `path`: the executable, or null for the calling process's; read only
    // during the decision. `numbers`: whether the search counts lines for the
    // number of the deciding one, which only an explanation shows.
    ApplicationSteps(const wchar_t *path, HMODULE library, LineNumbers numbers = LineNumbers::kCounted) noexcept
        : path_(path), library_(library), numbers_(numbers) {}

    OwnedString FormName() override;
    ListSearch SearchByName(const char *name) override;
    uint64_t ReadVersion() override;

private:
    const wchar_t *path_;
    HMODULE library_;
    LineNumbers numbers_;
};

}  // namespace tavix
