// Writes tavixlist(1) to the file given, as the build asks: the page is made
// from the tool's own tables, never written by hand.
#include <cstdio>
#include <string>

#include "command_line/man_page.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: tavixlist_man FILE\n", stderr);
        return 2;
    }
    const std::string page = tavixlist::ManPage();
    std::FILE *file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    const bool written = std::fwrite(page.data(), 1, page.size(), file) == page.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 2;
    }
    return 0;
}
