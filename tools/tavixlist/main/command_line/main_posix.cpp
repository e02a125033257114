// The tool on systems other than Windows: the arguments as they are.
#include <vector>

#include "command_line/tool.h"

int main(int argc, char **argv) {
    std::vector<tavixlist::Argument> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back({argv[i], argv[i]});
    return tavixlist::RunTool(arguments);
}
