// The list as the library sees it, for the keeper's commands: each line as the
// library reads it and where it stands in the file's bytes, and for each name
// the line that decides it, the bounds read from that line and the later
// lines it shadows. Built only on the core's reader, grammar and bound
// reading, so that what the commands say is what the library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavixlist {

// One line as the library reads it. Its text is a prefix of the file's bytes
// from `begin`: the text mode drops only the CR of a CR LF, and the text ends
// at the first NUL byte.
struct ListLine {
    size_t number = 0;     // counted from 1; every line feed ends a line
    size_t begin = 0;      // offset of its first byte in the file
    size_t text_size = 0;  // the bytes the library reads, up to a NUL byte
    size_t end = 0;        // behind its line end, or where the library stops reading
    bool has_line_end = false;
    std::string text;
};

// A "MinVersion" or "MaxVersion" of a deciding line: its text, and the number
// the check compares with.
struct ListBound {
    std::string text;
    uint64_t value = 0;
};

// One key/value pair of a line: where its key starts and its value ends,
// counted from the start of the line.
struct PairPlace {
    std::string key;
    size_t key_begin = 0;
    size_t value_begin = 0;
    size_t value_end = 0;
};

struct ListName {
    std::string name;
    size_t line = 0;  // the deciding line's number
    std::optional<ListBound> lowest;
    std::optional<ListBound> highest;
    std::vector<size_t> shadowed;  // later lines with the same "ExeName", in order
};

struct ListModel {
    std::string raw;            // the file's bytes
    std::string contents;       // what the library receives of them in text mode
    size_t contents_end = 0;    // the library stops reading at this offset of `raw`
    std::vector<ListLine> lines;
    std::vector<ListName> names;  // in the order of their deciding lines

    // Null when no line has `name` as its "ExeName".
    const ListName *Find(std::string_view name) const;
    const ListLine &Line(size_t number) const { return lines[number - 1]; }
    // "\r\n" or "\n": the list's own line end, taken from its first line end;
    // CR LF for a list without one.
    std::string_view LineEnd() const;

private:
    friend bool BuildListModel(std::string raw, ListModel &model, std::string &failure);
    std::unordered_map<std::string, size_t> index_;  // name -> its place in `names`
};

// The model of a list whose file holds `raw`. False when the library would not
// read it whole (a line too long for it); then `failure` says why.
bool BuildListModel(std::string raw, ListModel &model, std::string &failure);

// Reads `file`, opened in binary mode, to its end and builds its model. False
// on a read error too.
bool ReadListModel(std::FILE *file, ListModel &model, std::string &failure);

// Reads `file` from where it stands to its end, appending to `bytes`. False on
// a read error, with `failure` saying why.
bool ReadAllBytes(std::FILE *file, std::string &bytes, std::string &failure);

// The pairs of `line`, which the core's grammar takes for an entry, in the
// order of the line; empty for a line that is no entry.
std::vector<PairPlace> PairsOf(std::string_view line);

}  // namespace tavixlist
