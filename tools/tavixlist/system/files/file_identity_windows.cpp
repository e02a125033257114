/*
 * Builds a FileIdentity from an open handle, through which Windows tells the volume serial number
 * and file index. A stream is traced back to its handle and a path is opened for the moment, and
 * both then go through IdentityOfHandle.
 */
#include <io.h>
#include <windows.h>

#include "base/windows/owned_handle.h"
#include "files/file_identity.h"
#include "native/long_path_windows.h"
#include "native/utf16_text_windows.h"

namespace tavixlist {

bool IdentityOfHandle(void *handle, FileIdentity &identity) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(handle, &information)) return false;
    // Widened before the shift, since a 32-bit DWORD cannot be shifted by 32: high 1 and low 2
    // give 4294967298.
    const auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
    identity = FileIdentity{
        .exists = true,
        .volume = information.dwVolumeSerialNumber,
        .file = join(information.nFileIndexHigh, information.nFileIndexLow),
        .size = join(information.nFileSizeHigh, information.nFileSizeLow),
        .written = join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime)};
    // The change time is not among the handle's file information; a file
    // system that does not keep it leaves it 0 in both identities compared.
    FILE_BASIC_INFO basic = {};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        identity.changed = static_cast<uint64_t>(basic.ChangeTime.QuadPart);
    }
    return true;
}

bool IdentityOfOpenFile(std::FILE *file, FileIdentity &identity) {
    // The handle is only borrowed: the stream still owns it, so it must not be closed here.
    const intptr_t handle = _get_osfhandle(_fileno(file));
    return handle != -1 && IdentityOfHandle(reinterpret_cast<HANDLE>(handle), identity);
}

Expected<FileIdentity> IdentityOfPath(const NativePath &path) {
    // Access 0 asks for no reading or writing, and all sharing is granted, so that this brief look
    // conflicts as little as possible with others who hold the file open.
    const tavix::OwnedHandle file(CreateFileW(LongPath(path).c_str(), 0,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    FileIdentity identity;
    if (!file) {
        // Taken before anything else runs, as a later system call may overwrite it.
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return identity;
        return Failure{"cannot look at " + Utf8FromUtf16(path) + ": " + SystemErrorText(code)};
    }
    if (IdentityOfHandle(file.get(), identity)) return identity;
    return Failure{"cannot look at " + Utf8FromUtf16(path) + ": " + SystemErrorText(GetLastError())};
}

}  // namespace tavixlist
