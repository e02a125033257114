// tavixlist set LIST NAME [--min V | --no-min] [--max V | --no-max] [--force] [--create] [--timeout SECONDS]
#include "set_command.h"

#include <algorithm>
#include <vector>

#include "durations/timeout_text.h"
#include "edits/edit_lint.h"
#include "edits/list_edit.h"
#include "files/list_loading.h"
#include "files/list_lock.h"
#include "files/list_write.h"
#include "names/name_refusal.h"
#include "output/change_note.h"
#include "output/output.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// The edit of one bound from "--min V" or "--no-min", or the usage error.
Expected<BoundEdit> BoundFrom(const ParsedArguments &parsed, std::string_view set, std::string_view remove) {
    const Argument *value = parsed.Find(set);
    if (value != nullptr && parsed.Has(remove)) {
        return UsageFailure(std::string(set) + " and " + std::string(remove) + " contradict each other");
    }
    BoundEdit edit;
    if (parsed.Has(remove)) edit.kind = BoundEdit::kRemove;
    if (value == nullptr) return edit;
    const Expected<uint64_t> version = ParseVersionArgument(value->text);
    if (!version) {
        return UsageFailure("bad version " + QuotedArgument(value->text) + " for " + std::string(set) + ": " +
                            version.failure().message);
    }
    return BoundEdit{BoundEdit::kSet, *version};
}

}  // namespace

Expected<int> RunSet(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];
    const std::string &name = arguments.positional[1].text;
    const NameRefusal refusal = RefusalOf(name);
    if (!refusal.why.empty() && !(refusal.forcible && arguments.Has("--force"))) {
        return UsageFailure("refused NAME " + QuotedExcerpt(name) + ": " + refusal.why +
                                     (refusal.forcible ? "; --force writes it all the same" : ""));
    }
    const Expected<BoundEdit> lowest = BoundFrom(arguments, "--min", "--no-min");
    if (!lowest) return lowest.failure();
    const Expected<BoundEdit> highest = BoundFrom(arguments, "--max", "--no-max");
    if (!highest) return highest.failure();
    const Argument *given_timeout = arguments.Find("--timeout");
    const Expected<unsigned> timeout = given_timeout ? ParseTimeout(given_timeout->text) : kDefaultTimeoutMs;
    if (!timeout) return UsageFailure(timeout.failure().message);

    // The keepers' lock of the list, around its reading, the edit and the rename.
    const Expected<ListLock> lock = ListLock::Take(file.native, *timeout);
    if (!lock) return Failure{lock.failure().message + "; the list is as it was"};

    // A list that does not exist yet is an empty one with --create; without
    // it, it is refused, since a misspelt name would become a new list.
    const bool created = NamesNothing(file);
    if (created && !arguments.Has("--create"))
        return Failure{"the list " + file.text + " does not exist; --create makes it"};
    FileIdentity read;  // none, for a list that does not exist yet
    Expected<ListModel> loaded = created ? Expected<ListModel>(ListModel{}) : LoadList(file, {.identity = &read});
    if (!loaded) return std::move(loaded).failure();
    ListModel &list = *loaded;
    // Lint's rules judge the lines of NAME, the only ones that set changes or
    // shadows, and the lines whose CR-only ends would make an edit by lines
    // unsafe; no other line is judged, so that set lints no large list whole.
    std::vector<size_t> judged;
    if (const ListName *listed = list.Find(name)) {
        judged.push_back(listed->line);
        judged.insert(judged.end(), list.Shadowed(*listed).begin(), list.Shadowed(*listed).end());
    }
    const LintResult lint = LintModel(list, {.lines = &judged});
    if (const std::string differences = ReadingDifferences(lint); !differences.empty()) {
        return Failure{"refused " + file.text + ", which the library reads otherwise than its lines stand: " +
                                  differences + "; the list is as it was: mend it first"};
    }
    const SetEdit edit = SetBounds(list, name, *lowest, *highest);
    const std::string line = "line " + std::to_string(edit.line);
    if (!edit.appended && edit.after == edit.before) {
        WriteOut(line + " unchanged: " + QuotedExcerpt(edit.after) + "\n");
        return kExitDone;
    }
    // The line written, and the later lines of its name, which it now
    // shadows with its new bounds: what lint's rules judge of the new list.
    std::vector<size_t> lines{edit.line};
    if (const ListName *listed = list.Find(name)) {
        lines.insert(lines.end(), list.Shadowed(*listed).begin(), list.Shadowed(*listed).end());
    }
    std::sort(lines.begin(), lines.end());
    const bool linted = !arguments.Has("--force");
    if (linted || edit.appended) {
        // Those lines of the new list alone are read again, in the room of
        // the list's lines, so that a large list is neither copied nor
        // modelled twice; a line appended is held to the bounds asked for.
        const ListModel edited = EditedLines(list, edit, name, *lowest, *highest, lines);
        const std::string added = linted ? ErrorsAdded(lint, LintModel(edited, {.lines = &lines}), lines) : "";
        if (!added.empty()) {
            return Failure{"refused: lint would find errors in what set writes, so install would refuse the "
                                  "list: " + added + "; the list is as it was; --force writes it all the same"};
        }
    }
    // A list just below the limit may pass it by the line set adds or
    // lengthens: then no command, and no lookup of the library, would read it.
    uint64_t written_size = 0;
    for (const std::string_view piece : edit.Pieces(list)) written_size += piece.size();
    if (written_size >= kListSizeLimit) {
        return Failure{"refused: set would write a list of " + std::to_string(written_size) +
                       " bytes, 2 GiB or more, which no command and no lookup of the library reads; the list is as "
                       "it was"};
    }
    if (const Expected<void> written = WriteList(file, edit.Pieces(list), read); !written) return written.failure();
    // The list is changed: a report that cannot be written now gives
    // kExitChangedIncompletely, not the status of a list left as it was.
    NoteChangeMade();
    if (edit.appended) {
        WriteOut(line + " added: " + QuotedExcerpt(edit.after) + "\n");
    } else {
        WriteOut(line + " before: " + QuotedExcerpt(edit.before) + "\n" + line + " after:  " + QuotedExcerpt(edit.after) + "\n");
    }
    return kExitDone;
}

}  // namespace tavixlist
