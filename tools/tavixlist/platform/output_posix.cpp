/*
 * Passes the bytes on unchanged and flushes after each call, so output is not held back in stdio's
 * buffer.
 */
#include <cstdio>

#include "platform/output.h"

namespace tavixlist {

void WriteOut(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void WriteErr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tavixlist
