// tavixlist remove LIST NAME
#include "cli/commands.h"
#include "keeper/list_edit.h"
#include "keeper/list_input.h"
#include "keeper/list_write.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {

int RunRemove(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("remove", arguments, {}, &status);
    if (!parsed) return status;
    if (parsed->positional.size() > 2) return OneTooMany("remove", "a LIST and a NAME", parsed->positional[2]);

    if (parsed->positional.size() != 2) return UsageError("remove", "give a LIST and a NAME");
    const Argument &file = parsed->positional[0];
    const std::string &name = parsed->positional[1].text;
    ListModel list;
    if (!LoadList("remove", file, list, &status)) return status;
    const RemoveEdit edit = RemoveName(list, name);
    if (edit.lines.empty()) {
        WriteOut(Quoted(name) + ": not listed in " + file.text + "; nothing changed\n");
        return kExitNo;
    }
    if (!WriteList("remove", file, edit.bytes)) return kExitTrouble;
    std::string text;
    for (const size_t number : edit.lines) {
        text += "removed line " + std::to_string(number) + ": " + Quoted(list.Text(number)) + "\n";
    }
    WriteOut(text);
    return kExitYes;
}

}  // namespace tavixlist
