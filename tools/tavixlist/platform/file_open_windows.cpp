/*
 * Opens files for binary reading through the C runtime or, where the kind of file matters, through
 * a Win32 handle. That handle is wrapped in a descriptor and then in a stream, each taking
 * ownership of the one before, so a failure closes just the outermost layer reached. The caller
 * closes the stream, or gets null with the reason in `error`.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "platform/wide_text.h"

#include "platform/file_open.h"

namespace tavixlist {

std::FILE *OpenForReading(const NativePath &path, std::string &error) {
    std::FILE *file = nullptr;
    const errno_t failure = _wfopen_s(&file, path.c_str(), L"rb");
    if (failure != 0 || file == nullptr) {
        // _wfopen_s returns its error code, which is preferred to errno.
        error = std::strerror(failure != 0 ? failure : errno);
        return nullptr;
    }
    return file;
}

std::FILE *OpenRegularFileForReading(const NativePath &path, std::string &error, bool *not_regular, Writers writers) {
    if (not_regular != nullptr) *not_regular = false;
    // Without FILE_SHARE_WRITE the open fails while someone else has the file open for writing,
    // and new writers are refused until it is closed.
    const DWORD sharing =
        FILE_SHARE_READ | FILE_SHARE_DELETE | (writers == Writers::kAllowed ? FILE_SHARE_WRITE : DWORD{0});
    // Backup semantics open a folder too, so that it is told apart; a device
    // is told by its file type before anything is read from it.
    HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = SystemErrorText(GetLastError());
        return nullptr;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    const bool folder = disk && GetFileInformationByHandle(handle, &information) &&
                        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!disk || folder) {
        error = std::string("not a regular file (") + (folder ? "a folder" : "a device") + ")";
        if (not_regular != nullptr) *not_regular = true;
        CloseHandle(handle);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        // No descriptor took the handle over, so it is still closed directly.
        error = std::strerror(errno);
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE *file = _fdopen(fd, "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        _close(fd);  // closes the handle too
    }
    return file;
}

}  // namespace tavixlist
