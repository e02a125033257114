// A JSON document written as a string, two spaces per level. Every string is
// escaped so that the document is plain ASCII and valid JSON whatever bytes
// it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace tavixlist {

class JsonWriter {
public:
    // An object or an array, open from its making until the end of its scope,
    // where it closes itself: a document is never left with a bracket open.
    class [[nodiscard]] Scope {
    public:
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ~Scope() { writer_.Close(bracket_); }

    private:
        friend class JsonWriter;
        Scope(JsonWriter &writer, char open, char close);

        JsonWriter &writer_;
        char bracket_;
    };

    // As a value: of an array, or the document itself.
    Scope Object() { return Scope(*this, '{', '}'); }
    Scope Array() { return Scope(*this, '[', ']'); }
    // As the member `name` of the object around it.
    Scope Object(std::string_view name) {
        Key(name);
        return Object();
    }
    Scope Array(std::string_view name) {
        Key(name);
        return Array();
    }

    // A member's name; the value follows with one of the calls below.
    void Key(std::string_view name);
    // Well-formed UTF-8 passes as \u escapes of its characters; a byte that is
    // not part of well-formed UTF-8 becomes U+FFFD.
    void String(std::string_view bytes);
    void Number(uint64_t value);
    void Bool(bool value);
    // A member with its value, in one call: Key(name), then the value.
    void StringMember(std::string_view name, std::string_view bytes) {
        Key(name);
        String(bytes);
    }
    void NumberMember(std::string_view name, uint64_t value) {
        Key(name);
        Number(value);
    }
    void BoolMember(std::string_view name, bool value) {
        Key(name);
        Bool(value);
    }

    // The document, ending in a line feed; every scope of it has ended.
    std::string Finish();

    // How much of the document is written and not yet taken.
    size_t written() const noexcept { return used_; }
    // What is written of the document so far, which no later call changes,
    // taken out of the writer: a large document goes out a block at a time
    // and is never held whole. Finish gives what follows.
    std::string TakeWritten();

    // A writer of values of the container open here, in a text of its own
    // that goes after what this writer has written, or with `after_others`
    // after the texts of other branches that wrote values: a large document
    // made in pieces on several threads, put together in order by whoever
    // writes it out. It writes at the end of `text`, which may hold what
    // came before it, and keeps its room.
    JsonWriter Branch(bool after_others, std::string text = {}) const;
    // Back from branches that wrote `values` values into the container open
    // here, whose texts follow what this writer had written before them:
    // what comes next follows theirs.
    void AfterBranches(size_t values);

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    // The document's bytes go in pieces of a few bytes each, millions of
    // them for a large list: each is copied into room made ahead.
    void Put(const char *bytes, size_t size) {
        if (!HasRoom(size)) MakeRoom(size);
        CopyShort(out_.data() + used_, bytes, size);
        used_ += size;
    }
    void Put(char c) {
        if (!HasRoom(1)) MakeRoom(1);
        out_[used_++] = c;
    }
    void Put(std::string_view bytes) { Put(bytes.data(), bytes.size()); }
    // `size` bytes at `to`, without a call for a short piece; gives the end.
    static char *CopyShort(char *to, const char *from, size_t size) {
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size >= 16) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
        return to + size;
    }
    // Room for `size` bytes beyond what closing every open scope takes,
    // which is always kept: a scope closes in its destructor, also on the
    // way out of a failure, and so must never need memory.
    bool HasRoom(size_t size) const { return out_.size() - used_ >= size + closing_; }
    void MakeRoom(size_t size);
    void PutString(std::string_view bytes);
    void PutCharacter(char32_t code);
    void PutUnit(unsigned unit);

    // The document, in its first used_ bytes; the rest is room made ahead.
    std::string out_;
    size_t used_ = 0;
    size_t closing_ = 0;  // the bytes that closing every open scope takes at most
    int depth_ = 0;
    bool first_in_container_ = true;
    bool after_key_ = false;
};

// A string as a JSON string literal, quotes included.
std::string JsonString(std::string_view bytes);

}  // namespace tavixlist
