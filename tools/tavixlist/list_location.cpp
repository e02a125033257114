/*
 * Turns the result of ListPathBeside into an optional string, nothing when it reports failure.
 */
#include "list_location.h"

#include "list_file.h"

namespace tavixlist {

std::optional<std::wstring> ListPathOfLibrary(HMODULE library) {
    wchar_t path[tavix::kPathRoom] = {};
    if (!tavix::ListPathBeside(library, path)) return std::nullopt;
    return std::wstring(path);
}

}  // namespace tavixlist
