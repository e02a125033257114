#include "native/argument.h"

#include "native/utf16_text_windows.h"

namespace tavixlist {

std::string PathText(const std::wstring &path) { return Utf8FromUtf16(path); }

}  // namespace tavixlist
