// tavixlist remove LIST NAME
#include "cli/commands.h"
#include "keeper/list_edit.h"
#include "keeper/list_input.h"
#include "keeper/list_write.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {

int RunRemove(const ParsedArguments &arguments) {
    int status = kExitTrouble;

    const Argument &file = arguments.positional[0];
    const std::string &name = arguments.positional[1].text;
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
