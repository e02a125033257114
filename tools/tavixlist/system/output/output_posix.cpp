#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "output/output.h"

namespace tavixlist {
namespace {

// The first error of a write to standard output, 0 while there is none.
int g_out_error = 0;

void Write(std::FILE *stream, std::string_view utf8, bool note) {
    const size_t written = std::fwrite(utf8.data(), 1, utf8.size(), stream);
    const bool failed = written < utf8.size() || std::fflush(stream) != 0;
    if (failed && note && g_out_error == 0) g_out_error = errno != 0 ? errno : EIO;
}

}  // namespace

void WriteOut(std::string_view utf8) {
    // A closed pipe is a failed write to report, not a signal that ends the
    // tool in silence.
    std::signal(SIGPIPE, SIG_IGN);
    Write(stdout, utf8, true);
}

void WriteErr(std::string_view utf8) { Write(stderr, utf8, false); }

int FinishOutput(int status) {
    if (std::fflush(stdout) != 0 && g_out_error == 0) g_out_error = errno != 0 ? errno : EIO;
    if (std::ferror(stdout) && g_out_error == 0) g_out_error = EIO;
    if (g_out_error == 0) return status;
    WriteErr(std::string("tavixlist: cannot write standard output: ") + std::strerror(g_out_error) + "\n");
    return 2;
}

}  // namespace tavixlist
