#include "native/utf16_text_windows.h"

#include <climits>
#include <new>

#include "base/windows/owned_handle.h"

namespace tavixlist {

std::string Utf8FromUtf16(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    if (utf16.size() > INT_MAX / 4) throw std::bad_alloc();
    const int length = static_cast<int>(utf16.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string utf8(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring Utf16FromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (utf8.size() > INT_MAX) throw std::bad_alloc();
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring utf16(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, utf16.data(), needed);
    return utf16;
}

std::string SystemErrorText(DWORD code) {
    wchar_t *message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
    const tavix::OwnedLocalMemory buffer(message);
    std::wstring text = length > 0 && message != nullptr ? std::wstring(message, length) : std::wstring();
    // One line without the closing full stop, so that it fits in a sentence.
    while (!text.empty() && std::wstring_view(L"\r\n .").find(text.back()) != std::wstring_view::npos) text.pop_back();
    std::string result = text.empty() ? std::string("system error") : Utf8FromUtf16(text);
    return result + " (error " + std::to_string(code) + ")";
}

}  // namespace tavixlist
