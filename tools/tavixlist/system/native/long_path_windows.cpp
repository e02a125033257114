#include "native/long_path_windows.h"

#include <windows.h>

#include <vector>

namespace tavixlist {

std::wstring LongPath(const std::wstring &path) {
    // Room for a file name that a caller appends to a folder, as the
    // system's own limit for folders leaves it.
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0) return path;
    std::vector<wchar_t> full(path.size() + MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;  // the file function gives the error
        if (length < full.size()) {
            const std::wstring absolute(full.data(), length);
            if (absolute.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + absolute.substr(2);
            return L"\\\\?\\" + absolute;
        }
        full.resize(length);
    }
}

}  // namespace tavixlist
