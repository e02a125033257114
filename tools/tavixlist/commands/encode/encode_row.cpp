// The row of "tavixlist encode": its arguments and its help.
#include "encode_command.h"

namespace tavixlist {
namespace {

constexpr PositionalArgument kPositionals[] = {{"A.B.C.D"}};

}  // namespace

extern const Command kEncodeCommand = {
    .name = "encode",
    .run = RunEncode,
    .summary = "the packed hexadecimal form of a version, as bounds are written",
    .positionals = kPositionals,
    .takes = "one version A.B.C.D",
    .about =
        "Prints the version A.B.C.D (each part 0 to 65535) as the 16 upper-case\n"
        "hexadecimal digits with which the list writes \"MinVersion\" and \"MaxVersion\".\n"
        "Exit status: 0 done, 2 bad arguments.\n",
};

}  // namespace tavixlist
