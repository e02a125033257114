#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "base/owned_descriptor.h"
#include "base/windows/owned_handle.h"
#include "files/file_open.h"
#include "native/utf16_text_windows.h"

namespace tavixlist {
namespace {

// The file opened, or why not; `not_regular` tells a folder or a device.
Expected<tavix::OwnedFile> OpenRegular(const NativePath &path, Writers writers, bool &not_regular) {
    not_regular = false;
    const DWORD sharing =
        FILE_SHARE_READ | FILE_SHARE_DELETE | (writers == Writers::kAllowed ? FILE_SHARE_WRITE : DWORD{0});
    // Backup semantics open a folder too, so that it is told apart; a device
    // is told by its file type before anything is read from it.
    tavix::OwnedHandle handle(
        CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return Failure{SystemErrorText(GetLastError())};
    BY_HANDLE_FILE_INFORMATION information{};
    const bool disk = GetFileType(handle.get()) == FILE_TYPE_DISK;
    const bool folder = disk && GetFileInformationByHandle(handle.get(), &information) &&
                        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!disk || folder) {
        not_regular = true;
        return Failure{std::string("not a regular file (") + (folder ? "a folder" : "a device") + ")"};
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) return Failure{std::strerror(errno)};
    static_cast<void>(handle.release());  // the descriptor closes it now
    tavix::OwnedDescriptor descriptor(fd);
    tavix::OwnedFile file(_fdopen(fd, "rb"));
    if (!file) return Failure{std::strerror(errno)};
    static_cast<void>(descriptor.release());  // and the stream the descriptor
    return file;
}

}  // namespace

Expected<tavix::OwnedFile> OpenForReading(const NativePath &path) {
    std::FILE *file = nullptr;
    const errno_t failure = _wfopen_s(&file, path.c_str(), L"rb");
    tavix::OwnedFile owned(file);
    if (failure != 0 || !owned) return Failure{std::strerror(failure != 0 ? failure : errno)};
    return owned;
}

Expected<tavix::OwnedFile> OpenRegularFileForReading(const NativePath &path, Writers writers) {
    bool not_regular = false;
    return OpenRegular(path, writers, not_regular);
}

Expected<void> RefuseUnlessRegular(const NativePath &path) {
    bool not_regular = false;
    Expected<tavix::OwnedFile> opened = OpenRegular(path, Writers::kAllowed, not_regular);  // closed again at once
    if (not_regular) return std::move(opened).failure();
    return {};
}

}  // namespace tavixlist
