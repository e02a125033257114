// tavixlist remove LIST NAME [--timeout SECONDS]
#include "remove_command.h"

#include <vector>

#include "durations/timeout_text.h"
#include "edits/edit_lint.h"
#include "edits/list_edit.h"
#include "files/list_loading.h"
#include "files/list_lock.h"
#include "files/list_write.h"
#include "output/change_note.h"
#include "output/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitNotListed = 1;

}  // namespace

Expected<int> RunRemove(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];
    const std::string &name = arguments.positional[1].text;
    const Argument *given_timeout = arguments.Find("--timeout");
    const Expected<unsigned> timeout = given_timeout ? ParseTimeout(given_timeout->text) : kDefaultTimeoutMs;
    if (!timeout) return UsageFailure(timeout.failure().message);

    // The keepers' lock of the list, around its reading, the edit and the rename.
    const Expected<ListLock> lock = ListLock::Take(file.native, *timeout);
    if (!lock) return Failure{lock.failure().message + "; the list is as it was"};
    FileIdentity read;
    const Expected<ListModel> loaded = LoadList(file, {.identity = &read});
    if (!loaded) return loaded.failure();
    const ListModel &list = *loaded;
    // Only the lines whose CR-only ends would make an edit by lines unsafe
    // are judged: remove writes no line of its own.
    const std::vector<size_t> none;
    if (const std::string differences = ReadingDifferences(LintModel(list, {.lines = &none})); !differences.empty()) {
        return Failure{"refused " + file.text + ", which the library reads otherwise than its lines "
                                 "stand: " + differences + "; the list is as it was: mend it first"};
    }
    const RemoveEdit edit = RemoveName(list, name);
    if (edit.lines.empty()) {
        WriteOut(QuotedExcerpt(name) + ": not listed in " + file.text + "; nothing changed\n");
        return kExitNotListed;
    }
    if (const Expected<void> written = WriteList(file, edit.Pieces(list), read); !written) return written.failure();
    NoteChangeMade();  // as set does: a failed report then gives kExitChangedIncompletely
    std::string text;
    for (const size_t number : edit.lines) {
        text += "removed line " + std::to_string(number) + ": " + QuotedExcerpt(list.Text(number)) + "\n";
    }
    WriteOut(text);
    return kExitDone;
}

}  // namespace tavixlist
