// tavixlist set LIST NAME [--min V | --no-min] [--max V | --no-max] [--force] [--create]
#include "cli/commands.h"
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
        return UsageError("set", "refused NAME " + Quoted(name) + ": " + refusal.why +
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
    const SetEdit edit = SetBounds(list, name, lowest, highest);
    const std::string line = "line " + std::to_string(edit.line);
    if (!edit.appended && edit.after == edit.before) {
        WriteOut(line + " unchanged: " + Quoted(edit.after) + "\n");
        return kExitYes;
    }
    if (!WriteList("set", file, edit.bytes)) return kExitTrouble;
    if (edit.appended) {
        WriteOut(line + " added: " + Quoted(edit.after) + "\n");
    } else {
        WriteOut(line + " before: " + Quoted(edit.before) + "\n" + line + " after:  " + Quoted(edit.after) + "\n");
    }
    return kExitYes;
}

}  // namespace tavixlist
