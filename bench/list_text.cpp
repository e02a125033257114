/*
 * Builds the benchmark's list text in memory, its content fixed by the line index so that runs
 * compare, and can write it to disk unchanged.
 */
#include "list_text.h"

#include <cstdio>

std::string ExeNameOfLine(size_t index) {
    char name[32];
    // The modulo keeps the number at six digits, so names stay 13 bytes long; index 1000000
    // repeats App000000.exe.
    std::snprintf(name, sizeof name, "App%06zu.exe", index % 1000000);
    return name;
}

std::string ListText(size_t lines, LineEnd end, size_t unbounded) {
    const char *line_end = end == LineEnd::kCrLf ? "\r\n" : "\n";
    std::string text;
    // 64 exceeds the average line even with CR LF, so long lists fill without reallocating.
    text.reserve(lines * 64);
    for (size_t i = 0; i < lines; ++i) {
        text += "ExeName;";
        text += ExeNameOfLine(i);
        // Lines of 77, 50 and 50 bytes: 59 on average, before the line end.
        if (i != unbounded) {
            switch (i % 3) {
                case 0: text += ";MinVersion;0001000200000000;MaxVersion;00010005FFFFFFFF"; break;
                case 1: text += ";MinVersion;0002000000000000"; break;
                default: text += ";MaxVersion;0003FFFFFFFFFFFF"; break;
            }
        }
        text += line_end;
    }
    return text;
}

bool WriteListFile(const std::wstring &path, const std::string &text) {
    FILE *file = nullptr;
    if (_wfopen_s(&file, path.c_str(), L"wb") != 0 || file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write; its flush can fail
    // too.
    return std::fclose(file) == 0 && written;
}
