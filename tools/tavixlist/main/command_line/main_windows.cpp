// The tool on Windows: the arguments in UTF-16 as the system gives them, so
// that any path works, and in UTF-8 for everything the tool reads or prints.
#include <vector>

#include "command_line/tool.h"
#include "native/utf16_text_windows.h"

int wmain(int argc, wchar_t **argv) {
    std::vector<tavixlist::Argument> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back({tavixlist::Utf8FromUtf16(argv[i]), argv[i]});
    return tavixlist::RunTool(arguments);
}
