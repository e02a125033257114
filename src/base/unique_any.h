// One owner for every kind of handle that is released by a call: a file
// handle, a find handle, a module, a descriptor, a C runtime stream. Each kind
// is one line of traits and one alias, so that a function may return early
// anywhere and what it opened is released all the same. It never throws and
// needs no exceptions: the library is built without them.
#pragma once

#include <utility>

namespace tavix {

// Traits of a kind of handle: `Type`, the value that holds none (`Invalid()`),
// whether a value holds one (`IsValid`), and how it is released (`Close`).
template <typename Handle, Handle (*InvalidValue)(), void (*CloseValue)(Handle)>
struct HandleTraits {
    using Type = Handle;
    static Handle Invalid() noexcept { return InvalidValue(); }
    static bool IsValid(Handle handle) noexcept { return handle != InvalidValue(); }
    static void Close(Handle handle) noexcept { CloseValue(handle); }
};

// Owns one handle of the kind `Traits` describes and releases it once, when
// it is reset, replaced or goes out of scope.
template <typename Traits>
class UniqueAny {
public:
    using Type = typename Traits::Type;

    UniqueAny() noexcept = default;
    explicit UniqueAny(Type handle) noexcept : handle_(handle) {}
    UniqueAny(UniqueAny &&other) noexcept : handle_(other.release()) {}
    UniqueAny &operator=(UniqueAny &&other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueAny(const UniqueAny &) = delete;
    UniqueAny &operator=(const UniqueAny &) = delete;
    ~UniqueAny() { reset(); }

    Type get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return Traits::IsValid(handle_); }

    // Releases the handle held, if any, and holds `handle` instead.
    void reset(Type handle = Traits::Invalid()) noexcept {
        const Type old = std::exchange(handle_, handle);
        if (Traits::IsValid(old)) Traits::Close(old);
    }
    // Gives the handle up to the caller, who then releases it.
    [[nodiscard]] Type release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

private:
    Type handle_ = Traits::Invalid();
};

}  // namespace tavix
