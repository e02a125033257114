#include "text/utf8_scan.h"

namespace tavixlist {

Utf8Char NextUtf8Char(std::string_view bytes) {
    const Utf8Char invalid{0, 1, false};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {lead, 1, true};

    size_t length = 0;
    char32_t code = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, lowest = 0x10000;
    } else {
        return invalid;
    }
    if (bytes.size() < length) return invalid;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0u) != 0x80u) return invalid;
        code = code << 6 | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return invalid;
    return {code, length, true};
}

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const Utf8Char c = NextUtf8Char(bytes);
        if (!c.valid) return false;
        bytes.remove_prefix(c.length);
    }
    return true;
}

}  // namespace tavixlist
