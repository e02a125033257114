#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "native/utf16_text_windows.h"
#include "output/output.h"

namespace tavixlist {
namespace {

// What went wrong with the first failed write to standard output: a C
// runtime error number for a file or a pipe, a system error for a console.
bool g_out_failed = false;
int g_out_errno = 0;
DWORD g_out_system_error = 0;

void NoteFailure(bool note, int error_number, DWORD system_error) {
    if (!note || g_out_failed) return;
    g_out_failed = true;
    g_out_errno = error_number;
    g_out_system_error = system_error;
}

// A console takes UTF-16 through WriteConsoleW, whatever its code page; a
// file or a pipe takes the UTF-8 bytes.
void Write(DWORD which, std::FILE *stream, std::string_view utf8, bool note) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring utf16 = Utf16FromUtf8(utf8);
        size_t done = 0;
        while (done < utf16.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(utf16.size() - done, 16 * 1024));
            DWORD written = 0;
            if (!WriteConsoleW(handle, utf16.data() + done, chunk, &written, nullptr) || written == 0) {
                NoteFailure(note, 0, GetLastError());
                break;
            }
            done += written;
        }
        return;
    }
    const size_t written = std::fwrite(utf8.data(), 1, utf8.size(), stream);
    if (written < utf8.size() || std::fflush(stream) != 0) {
        NoteFailure(note, errno != 0 ? errno : EIO, 0);
    }
}

}  // namespace

void WriteOut(std::string_view utf8) { Write(STD_OUTPUT_HANDLE, stdout, utf8, true); }
void WriteErr(std::string_view utf8) { Write(STD_ERROR_HANDLE, stderr, utf8, false); }

int FinishOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteFailure(true, errno != 0 ? errno : EIO, 0);
    if (!g_out_failed) return status;
    const std::string why =
        g_out_errno != 0 ? std::string(std::strerror(g_out_errno)) : SystemErrorText(g_out_system_error);
    WriteErr("tavixlist: cannot write standard output: " + why + "\n");
    return 2;
}

}  // namespace tavixlist
