// Reading a file named on the command line: a list into its model, or a file
// of other text whole. Every command loads its lists here, so that a list is
// refused alike everywhere: "cannot open FILE: why", "cannot read FILE: why",
// and a list of kListSizeLimit bytes or more by its size alone.
#pragma once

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

// The model of a list whose bytes were read already (the live list that
// install replaced), refused as LoadList refuses a list it read: a failure,
// without the file's name, for 2 GiB or more or a line too long.
Expected<ListModel> ListModelOfBytes(std::string bytes);

// LoadList's refusal of a list by its size alone, before any copy of it is
// made: "refused the list SHOWN: why" for 2 GiB or more. A file that cannot
// be opened or sized passes, for the reading after this one to tell.
Expected<void> RefuseTooLargeList(const NativePath &path, const std::string &shown);

// Whether `file` names nothing yet: no file, no folder, no link.
bool NamesNothing(const Argument &file);

// The bytes of the regular file `file`.
Expected<std::string> LoadBytes(const Argument &file);

}  // namespace tavixlist
