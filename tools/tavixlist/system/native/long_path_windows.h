// Paths of any length for the Windows file functions, which stop at MAX_PATH
// characters unless a path is given in its extended form.
#pragma once

#include <string>

namespace tavixlist {

// `path` as the file functions take it whatever its length: as it stands when
// it is short, else made absolute and given the \\?\ (or \\?\UNC\) prefix.
std::wstring LongPath(const std::wstring &path);

}  // namespace tavixlist
