#include <cerrno>
#include <cstring>

#include "platform/file_open.h"

namespace tavixlist {

std::FILE *OpenForReading(const NativePath &path, std::string &error) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

}  // namespace tavixlist
