// tavixlist set LIST NAME [--min V | --no-min] [--max V | --no-max] [--force] [--create]
#include "cli/commands.h"
#include "keeper/edit_lint.h"
#include "keeper/list_edit.h"
#include "keeper/list_input.h"
#include "keeper/list_write.h"
#include "keeper/name_refusal.h"
#include "platform/output.h"
#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

// The edit of one bound from "--min V" or "--no-min"; false after a usage error.
bool BoundFrom(const ParsedArguments &parsed, std::string_view set, std::string_view remove, BoundEdit &edit,
               int *status) {
    const Argument *value = parsed.Find(set);
    if (value != nullptr && parsed.Has(remove)) {
        *status = UsageError("set", std::string(set) + " and " + std::string(remove) + " contradict each other");
        return false;
    }
    if (parsed.Has(remove)) edit.kind = BoundEdit::kRemove;
    if (value == nullptr) return true;
    std::string error;
    const std::optional<uint64_t> version = ParseVersionArgument(value->text, error);
    if (!version) {
        *status =
            UsageError("set", "bad version " + QuotedArgument(value->text) + " for " + std::string(set) + ": " + error);
        return false;
    }
    edit = {BoundEdit::kSet, *version};
    return true;
}

}  // namespace

int RunSet(const ParsedArguments &arguments) {
    int status = kExitTrouble;

    const Argument &file = arguments.positional[0];
    const std::string &name = arguments.positional[1].text;
    const NameRefusal refusal = RefusalOf(name);
    if (!refusal.why.empty() && !(refusal.forcible && arguments.Has("--force"))) {
        return UsageError("set", "refused NAME " + QuotedExcerpt(name) + ": " + refusal.why +
                                     (refusal.forcible ? "; --force writes it all the same" : ""));
    }
    BoundEdit lowest;
    BoundEdit highest;
    if (!BoundFrom(arguments, "--min", "--no-min", lowest, &status) ||
        !BoundFrom(arguments, "--max", "--no-max", highest, &status)) {
        return status;
    }

    ListModel list;
    if (!LoadListOrNew("set", file, arguments.Has("--create"), list, &status)) return status;
    const LintResult lint = LintModel(list);
    if (const std::string differences = ReadingDifferences(lint); !differences.empty()) {
        return Trouble("set", "refused " + file.text + ", which the library reads otherwise than its lines stand: " +
                                  differences + "; the list is as it was: mend it first");
    }
    SetEdit edit = SetBounds(list, name, lowest, highest);
    const std::string line = "line " + std::to_string(edit.line);
    if (!edit.appended && edit.after == edit.before) {
        WriteOut(line + " unchanged: " + QuotedExcerpt(edit.after) + "\n");
        return kExitYes;
    }
    if (!arguments.Has("--force")) {
        // The line written, and the later lines of its name, which it now
        // shadows with its new bounds, held to lint's rules.
        std::vector<size_t> lines{edit.line};
        if (const ListName *listed = list.Find(name)) {
            lines.insert(lines.end(), listed->shadowed.begin(), listed->shadowed.end());
        }
        const std::string added = ErrorsAdded(lint, LintOfBytes(edit.bytes), lines);
        if (!added.empty()) {
            return Trouble("set", "refused: lint would find errors in what set writes, so install would refuse the "
                                  "list: " + added + "; the list is as it was; --force writes it all the same");
        }
    }
    if (!WriteList("set", file, edit.bytes)) return kExitTrouble;
    // The list is changed: a report that cannot be written now gives
    // kExitChangedIncompletely, not the status of a list left as it was.
    NoteChangeMade();
    if (edit.appended) {
        WriteOut(line + " added: " + QuotedExcerpt(edit.after) + "\n");
    } else {
        WriteOut(line + " before: " + QuotedExcerpt(edit.before) + "\n" + line + " after:  " + QuotedExcerpt(edit.after) + "\n");
    }
    return kExitYes;
}

}  // namespace tavixlist
