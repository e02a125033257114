#include "files/list_write.h"

#include "files/file_replace.h"

namespace tavixlist {

Expected<void> WriteList(const Argument &file, std::string_view bytes) {
    std::string error;
    const ReplaceOutcome outcome = ReplaceFileAtomically(file.native, bytes, ReplaceOptions{}, error);
    if (outcome == ReplaceOutcome::kReplaced) return {};
    return Failure{"cannot write " + file.text + ", which is as it was: " + error};
}

}  // namespace tavixlist
