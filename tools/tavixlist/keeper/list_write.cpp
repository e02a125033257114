/*
 * Hands the edited bytes to ReplaceFileAtomically and reports every outcome but kReplaced as
 * trouble; the exit status is left to the caller, which gets only the bool.
 */
#include "keeper/list_write.h"

#include "cli/commands.h"
#include "platform/file_replace.h"

namespace tavixlist {

bool WriteList(std::string_view command, const Argument &file, std::string_view bytes) {
    std::string error;
    const ReplaceOutcome outcome = ReplaceFileAtomically(file.native, bytes, ReplaceOptions{}, error);
    if (outcome == ReplaceOutcome::kReplaced) return true;
    Trouble(command, "cannot write " + file.text + ", which is as it was: " + error);
    return false;
}

}  // namespace tavixlist
