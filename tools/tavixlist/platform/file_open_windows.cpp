#include <cerrno>
#include <cstring>

#include "platform/file_open.h"

namespace tavixlist {

std::FILE *OpenForReading(const NativePath &path, std::string &error) {
    std::FILE *file = nullptr;
    const errno_t failure = _wfopen_s(&file, path.c_str(), L"rb");
    if (failure != 0 || file == nullptr) {
        error = std::strerror(failure != 0 ? failure : errno);
        return nullptr;
    }
    return file;
}

}  // namespace tavixlist
