// Lists of realistic lines for the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class LineEnd { kCrLf, kLf };

// The name of the executable on line `index` (from 0): App000123.exe.
std::string ExeNameOfLine(size_t index);

// `lines` lines of about 60 bytes: every third line gives both bounds, the
// others one of them, as a real list does; the line of index `unbounded`, if
// there is one, gives its name alone. Every line has its line end.
std::string ListText(size_t lines, LineEnd end, size_t unbounded = SIZE_MAX);

// Writes `text` byte for byte (binary mode). False on any failure.
bool WriteListFile(const std::wstring &path, const std::string &text);
