#include "text/help_entry.h"

namespace tavixlist {
namespace {

constexpr size_t kWidth = 80;

}  // namespace

void AppendHelpEntry(std::string &out, std::string_view label, std::string_view help, size_t column) {
    std::string line = "  " + std::string(label);
    line.append(column - line.size(), ' ');
    bool first_word = true;
    while (!help.empty()) {
        const size_t end = help.find(' ');
        const std::string_view word = help.substr(0, end);
        help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
        if (word.empty()) continue;
        if (!first_word && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(column, ' ');
            first_word = true;
        }
        if (!first_word) line += ' ';
        line += word;
        first_word = false;
    }
    out += line + "\n";
}

}  // namespace tavixlist
