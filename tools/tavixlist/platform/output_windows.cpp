#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/output.h"
#include "platform/wide_text.h"

namespace tavixlist {
namespace {

// A console takes UTF-16 through WriteConsoleW, whatever its code page; a
// file or a pipe takes the UTF-8 bytes.
void Write(DWORD which, std::FILE *stream, std::string_view utf8) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        const std::wstring wide = WideFromUtf8(utf8);
        size_t done = 0;
        while (done < wide.size()) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 16 * 1024));
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + done, chunk, &written, nullptr) || written == 0) break;
            done += written;
        }
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

}  // namespace

void WriteOut(std::string_view utf8) { Write(STD_OUTPUT_HANDLE, stdout, utf8); }
void WriteErr(std::string_view utf8) { Write(STD_ERROR_HANDLE, stderr, utf8); }

}  // namespace tavixlist
