// tavixlist remove LIST NAME
#include "cli/commands.h"
#include "keeper/edit_lint.h"
#include "keeper/list_edit.h"
#include "keeper/list_input.h"
#include "keeper/list_write.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {

// Takes LIST through load, reading check, edit in memory and write, and stops at the first step
// that fails. RemoveName only yields new bytes and the numbers of the lines it dropped; the file
// changes in WriteList alone, so each return before that call leaves LIST as it was.
int RunRemove(const ParsedArguments &arguments) {
    int status = kExitTrouble;

    const Argument &file = arguments.positional[0];
    const std::string &name = arguments.positional[1].text;
    ListModel list;
    if (!LoadList("remove", file, list, &status)) return status;
    if (const std::string differences = ReadingDifferences(LintModel(list)); !differences.empty()) {
        return Trouble("remove", "refused " + file.text + ", which the library reads otherwise than its lines "
                                 "stand: " + differences + "; the list is as it was: mend it first");
    }
    const RemoveEdit edit = RemoveName(list, name);
    if (edit.lines.empty()) {
        WriteOut(QuotedExcerpt(name) + ": not listed in " + file.text + "; nothing changed\n");
        return kExitNo;
    }
    if (!WriteList("remove", file, edit.bytes)) return kExitTrouble;
    NoteChangeMade();  // as set does: a failed report then gives kExitChangedIncompletely
    std::string text;
    // The numbers refer to the model as loaded, which still holds the removed lines, so the report
    // gives their places in the old file.
    for (const size_t number : edit.lines) {
        text += "removed line " + std::to_string(number) + ": " + QuotedExcerpt(list.Text(number)) + "\n";
    }
    WriteOut(text);
    return kExitYes;
}

}  // namespace tavixlist
