#include "json/json_writer.h"

#include <cassert>

#include "text/utf8_scan.h"

namespace tavixlist {
namespace {

void AppendUnit(std::string &out, unsigned unit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', kDigits[unit >> 12 & 0xF], kDigits[unit >> 8 & 0xF], kDigits[unit >> 4 & 0xF],
                           kDigits[unit & 0xF]};
    out.append(escape, sizeof escape);
}

void AppendCharacter(std::string &out, char32_t code) {
    switch (code) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        out += static_cast<char>(code);
    } else if (code < 0x10000) {
        AppendUnit(out, static_cast<unsigned>(code));
    } else {
        const char32_t above = code - 0x10000;  // a surrogate pair
        AppendUnit(out, static_cast<unsigned>(0xD800 + (above >> 10)));
        AppendUnit(out, static_cast<unsigned>(0xDC00 + (above & 0x3FF)));
    }
}

// A byte that a JSON string holds as itself: printable ASCII but the two escaped.
bool StaysAsItIs(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

// `bytes` as a JSON string, appended to `out`.
void AppendJsonString(std::string &out, std::string_view bytes) {
    out += '"';
    while (!bytes.empty()) {
        // A run of bytes that stay as they are goes in whole.
        size_t plain = 0;
        while (plain < bytes.size() && StaysAsItIs(bytes[plain])) ++plain;
        if (plain > 0) {
            out.append(bytes.data(), plain);
            bytes.remove_prefix(plain);
            continue;
        }
        const Utf8Char c = NextUtf8Char(bytes);
        AppendCharacter(out, c.valid ? c.code : U'\uFFFD');
        bytes.remove_prefix(c.length);
    }
    out += '"';
}

}  // namespace

std::string JsonString(std::string_view bytes) {
    std::string out;
    AppendJsonString(out, bytes);
    return out;
}

void JsonWriter::BeforeValue() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ > 0) {
        if (!first_in_container_) out_ += ',';
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
    }
    first_in_container_ = false;
}

void JsonWriter::Close(char bracket) {
    --depth_;
    if (!first_in_container_) {
        out_ += '\n';
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
    }
    out_ += bracket;
    first_in_container_ = false;
}

JsonWriter::Scope::Scope(JsonWriter &writer, char open, char close) : writer_(writer), bracket_(close) {
    writer_.Open(open);
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ += bracket;
    ++depth_;
    first_in_container_ = true;
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendJsonString(out_, name);
    out_ += ": ";
    after_key_ = true;
}

void JsonWriter::String(std::string_view bytes) {
    BeforeValue();
    AppendJsonString(out_, bytes);
}

void JsonWriter::Number(uint64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

std::string JsonWriter::Finish() {
    assert(depth_ == 0 && "a scope of the document is still open");
    std::string done = std::move(out_);
    done += '\n';
    out_.clear();
    depth_ = 0;
    first_in_container_ = true;
    return done;
}

}  // namespace tavixlist
