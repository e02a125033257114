#include "json/json_writer.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <iterator>
#include <limits>

#include "text/plain_run.h"
#include "text/utf8_scan.h"

namespace tavixlist {
namespace {

// Room is made this much at a time at least: enough for many pieces, little
// enough that making it, which fills it, costs little beside them.
constexpr size_t kRoomStep = 16 * 1024;

// A comma, a line end and an indent, for a value at a depth of up to 16.
constexpr std::string_view kBreak = ",\n                                ";

// What closing a scope writes: a line end, the indent of the depth it
// returns to, and the bracket.
constexpr size_t ClosingBytes(int depth) { return 2 + static_cast<size_t>(depth) * 2; }

}  // namespace

void JsonWriter::MakeRoom(size_t size) { out_.resize(used_ + std::max(size + closing_, kRoomStep)); }

void JsonWriter::PutUnit(unsigned unit) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', kDigits[unit >> 12 & 0xF], kDigits[unit >> 8 & 0xF], kDigits[unit >> 4 & 0xF],
                           kDigits[unit & 0xF]};
    Put(escape, sizeof escape);
}

void JsonWriter::PutCharacter(char32_t code) {
    switch (code) {
        case '"': Put("\\\"", 2); return;
        case '\\': Put("\\\\", 2); return;
        case '\b': Put("\\b", 2); return;
        case '\f': Put("\\f", 2); return;
        case '\n': Put("\\n", 2); return;
        case '\r': Put("\\r", 2); return;
        case '\t': Put("\\t", 2); return;
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        Put(static_cast<char>(code));
    } else if (code < 0x10000) {
        PutUnit(static_cast<unsigned>(code));
    } else {
        const char32_t above = code - 0x10000;  // a surrogate pair
        PutUnit(static_cast<unsigned>(0xD800 + (above >> 10)));
        PutUnit(static_cast<unsigned>(0xDC00 + (above & 0x3FF)));
    }
}

// `bytes` as a JSON string.
void JsonWriter::PutString(std::string_view bytes) {
    // Most strings are plain through: in one piece with their quotes.
    if (PlainAsciiRun(bytes) == bytes.size()) {
        const size_t size = bytes.size() + 2;
        if (!HasRoom(size)) MakeRoom(size);
        char *at = out_.data() + used_;
        *at = '"';
        CopyShort(at + 1, bytes.data(), bytes.size())[0] = '"';
        used_ += size;
        return;
    }
    Put('"');
    while (!bytes.empty()) {
        // A run of bytes that stay as they are goes in whole.
        const size_t plain = PlainAsciiRun(bytes);
        if (plain > 0) {
            Put(bytes.data(), plain);
            bytes.remove_prefix(plain);
            continue;
        }
        const Utf8Char c = NextUtf8Char(bytes);
        PutCharacter(c.valid ? c.code : U'\uFFFD');
        bytes.remove_prefix(c.length);
    }
    Put('"');
}

std::string JsonString(std::string_view bytes) {
    JsonWriter json;
    json.String(bytes);
    return json.TakeWritten();
}

void JsonWriter::BeforeValue() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (depth_ > 0) {
        // The comma, the line end and the indent in one piece.
        const size_t indent = static_cast<size_t>(depth_) * 2;
        const size_t skip = first_in_container_ ? 1 : 0;
        if (indent + 2 <= kBreak.size()) {
            Put(kBreak.data() + skip, indent + 2 - skip);
        } else {
            Put(kBreak.data() + skip, 2 - skip);
            for (size_t i = 0; i < indent; ++i) Put(' ');
        }
    }
    first_in_container_ = false;
}

JsonWriter JsonWriter::Branch(bool after_others, std::string text) const {
    assert(!after_key_ && depth_ > 0 && "a branch writes values of a container");
    JsonWriter branch;
    branch.out_ = std::move(text);
    branch.used_ = branch.out_.size();
    branch.depth_ = depth_;
    branch.first_in_container_ = first_in_container_ && !after_others;
    return branch;
}

void JsonWriter::AfterBranches(size_t values) {
    if (values > 0) first_in_container_ = false;
}

void JsonWriter::Close(char bracket) {
    --depth_;
    closing_ -= ClosingBytes(depth_);
    // Into the room kept for it, without a check that could allocate.
    char *at = out_.data() + used_;
    if (!first_in_container_) {
        *at++ = '\n';
        at = std::fill_n(at, static_cast<size_t>(depth_) * 2, ' ');
    }
    *at++ = bracket;
    used_ = static_cast<size_t>(at - out_.data());
    first_in_container_ = false;
}

JsonWriter::Scope::Scope(JsonWriter &writer, char open, char close) : writer_(writer), bracket_(close) {
    writer_.Open(open);
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    // The room to close it is made before it opens.
    const size_t closing = ClosingBytes(depth_);
    if (!HasRoom(1 + closing)) MakeRoom(1 + closing);
    out_[used_++] = bracket;
    ++depth_;
    closing_ += closing;
    first_in_container_ = true;
}

void JsonWriter::Key(std::string_view name) {
    // A name as a command writes it, plain and short, goes in one piece
    // with its line break and indent: a large document has millions.
    static constexpr size_t kShortName = 32;
    const size_t indent = static_cast<size_t>(depth_) * 2;
    if (!after_key_ && depth_ > 0 && indent + 2 <= kBreak.size() && name.size() <= kShortName &&
        PlainAsciiRun(name) == name.size()) {
        const size_t skip = first_in_container_ ? 1 : 0;
        const size_t size = indent + 2 - skip + name.size() + 4;
        if (!HasRoom(size)) MakeRoom(size);
        char *at = CopyShort(out_.data() + used_, kBreak.data() + skip, indent + 2 - skip);
        *at++ = '"';
        at = CopyShort(at, name.data(), name.size());
        at = CopyShort(at, "\": ", 3);
        used_ = static_cast<size_t>(at - out_.data());
        first_in_container_ = false;
        after_key_ = true;
        return;
    }
    BeforeValue();
    PutString(name);
    Put(": ", 2);
    after_key_ = true;
}

void JsonWriter::String(std::string_view bytes) {
    BeforeValue();
    PutString(bytes);
}

void JsonWriter::Number(uint64_t value) {
    BeforeValue();
    char digits[std::numeric_limits<uint64_t>::digits10 + 1];
    Put(digits, static_cast<size_t>(std::to_chars(digits, std::end(digits), value).ptr - digits));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    if (value) {
        Put("true", 4);
    } else {
        Put("false", 5);
    }
}

std::string JsonWriter::TakeWritten() {
    // The room to close the open scopes stays behind, made first: a failure
    // to make it leaves the writer as it was.
    std::string room(closing_, '\0');
    out_.resize(used_);
    used_ = 0;
    return std::exchange(out_, std::move(room));
}

std::string JsonWriter::Finish() {
    assert(depth_ == 0 && "a scope of the document is still open");
    Put('\n');
    std::string done = TakeWritten();
    depth_ = 0;
    first_in_container_ = true;
    return done;
}

}  // namespace tavixlist
