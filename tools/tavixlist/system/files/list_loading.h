// Reading a file named on the command line: a list into its model, or a file
// of other text whole. Every command loads its lists here, so that a list is
// refused alike everywhere: "cannot open FILE: why", "cannot read FILE: why".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "files/file_open.h"
#include "list_model/list_model.h"
#include "native/argument.h"

namespace tavixlist {

struct ListLoading {
    // Writers::kDenied: no one may write the file while it is read (on Windows).
    Writers writers = Writers::kAllowed;
    // A file of kListSizeLimit bytes or more is not read, and gives the model
    // of an empty list with its size in `too_large_size`; otherwise it is
    // refused.
    bool sized_when_too_large = false;
    // When given, the identity of the file read, for the check before an
    // edit of it is renamed over it.
    FileIdentity *identity = nullptr;
};

// The model of the list at `path`, a regular file read whole, named `shown`
// in the messages. A list of 2 GiB or more is refused before it is read.
Expected<ListModel> LoadList(const NativePath &path, const std::string &shown, const ListLoading &how = {});
inline Expected<ListModel> LoadList(const Argument &file, const ListLoading &how = {}) {
    return LoadList(file.native, file.text, how);
}

// The size of `file`, opened in binary mode, which is left at its start.
Expected<uint64_t> ListFileSize(std::FILE *file);

// Reads `file`, opened in binary mode, from its start to its end and builds
// its model. A failure on a read error too, and for a file of kListSizeLimit
// bytes or more, which is not read at all.
Expected<ListModel> ReadListModel(std::FILE *file);

// Reads `file` from where it stands to its end, appending to `bytes`.
Expected<void> ReadAllBytes(std::FILE *file, std::string &bytes);

// Whether `file` names nothing yet: no file, no folder, no link.
bool NamesNothing(const Argument &file);

// The bytes of the regular file `file`.
Expected<std::string> LoadBytes(const Argument &file);

}  // namespace tavixlist
