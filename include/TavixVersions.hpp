/*
 * TavixVersions.hpp - C++17 helpers over TavixVersions.h.
 *
 *   tavix::Entry         owns one list entry and releases it through
 *                        BlacklistEntry_Free; reads its values.
 *   tavix::*_fn          one function-pointer type per export, and the export
 *   tavix::export_name   names, for hosts that load the library at run time
 *   tavix::Exports       with LoadLibrary and GetProcAddress.
 *
 * Nothing in this header refers to the import library unless it is used:
 * a host that loads TavixVersions.dll at run time gives Entry the
 * BlacklistEntry_Free it got from GetProcAddress and never calls the
 * one-argument forms below, and links without the import library.
 * The header needs no <windows.h>.
 */
#ifndef TAVIXVERSIONS_HPP
#define TAVIXVERSIONS_HPP

#if !(__cplusplus >= 201703L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201703L))
#error "TavixVersions.hpp needs C++17; C hosts include TavixVersions.h"
#endif

#include "TavixVersions.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tavix {

/* The exports as pointer types, exactly as TavixVersions.h declares them. */
using BlacklistEntryForKeyWithValue_fn = BlacklistEntry *(*)(const char *key, const char *value);
using BlacklistEntry_Free_fn = void (*)(BlacklistEntry *entry);
using BlacklistEntry_ValueForKey_fn = const char *(*)(const BlacklistEntry *entry, const char *key);
using CheckCompatibilityOfApplication_fn = bool (*)(const wchar_t *path, std::uint64_t version);
/* FILE_VERSION_NUMBER is data: GetProcAddress gives the address of the constant. */
using FILE_VERSION_NUMBER_ptr = const std::uint64_t *;

static_assert(std::is_same_v<decltype(&::BlacklistEntryForKeyWithValue), BlacklistEntryForKeyWithValue_fn>);
static_assert(std::is_same_v<decltype(&::BlacklistEntry_Free), BlacklistEntry_Free_fn>);
static_assert(std::is_same_v<decltype(&::BlacklistEntry_ValueForKey), BlacklistEntry_ValueForKey_fn>);
static_assert(std::is_same_v<decltype(&::CheckCompatibilityOfApplication), CheckCompatibilityOfApplication_fn>);
static_assert(std::is_same_v<decltype(&::FILE_VERSION_NUMBER), FILE_VERSION_NUMBER_ptr>);

/* The names under which TavixVersions.dll exports them, for GetProcAddress. */
namespace export_name {
inline constexpr const char BlacklistEntryForKeyWithValue[] = "BlacklistEntryForKeyWithValue";
inline constexpr const char BlacklistEntry_Free[] = "BlacklistEntry_Free";
inline constexpr const char BlacklistEntry_ValueForKey[] = "BlacklistEntry_ValueForKey";
inline constexpr const char CheckCompatibilityOfApplication[] = "CheckCompatibilityOfApplication";
inline constexpr const char FILE_VERSION_NUMBER[] = "FILE_VERSION_NUMBER";
}  // namespace export_name

/*
 * A packed file version: major in bits 63-48, minor 47-32, build 31-16,
 * revision 15-0. The list writes it as 16 hex digits, four per part.
 */
constexpr std::uint64_t pack_version(std::uint16_t major, std::uint16_t minor, std::uint16_t build,
                                     std::uint16_t revision) noexcept {
    return std::uint64_t{major} << 48 | std::uint64_t{minor} << 32 | std::uint64_t{build} << 16 | revision;
}

/*
 * Turns what GetProcAddress gives into the type of an export, e.g.
 * export_cast<tavix::BlacklistEntry_Free_fn>(GetProcAddress(module, name)).
 * Going through void (*)() keeps GCC's -Wcast-function-type quiet.
 */
template <class Export, class Proc>
Export export_cast(Proc proc) noexcept {
    static_assert(std::is_pointer_v<Export> && std::is_pointer_v<Proc>);
    if constexpr (std::is_function_v<std::remove_pointer_t<Export>>) {
        return reinterpret_cast<Export>(reinterpret_cast<void (*)()>(proc));
    } else {
        return reinterpret_cast<Export>(proc);  // a data export
    }
}

/* The five exports of a library that the host loaded itself. */
struct Exports {
    BlacklistEntryForKeyWithValue_fn BlacklistEntryForKeyWithValue = nullptr;
    BlacklistEntry_Free_fn BlacklistEntry_Free = nullptr;
    BlacklistEntry_ValueForKey_fn BlacklistEntry_ValueForKey = nullptr;
    CheckCompatibilityOfApplication_fn CheckCompatibilityOfApplication = nullptr;
    FILE_VERSION_NUMBER_ptr FILE_VERSION_NUMBER = nullptr;

    /* False when the module lacks one of them: it is no TavixVersions.dll. */
    bool complete() const noexcept {
        return BlacklistEntryForKeyWithValue != nullptr && BlacklistEntry_Free != nullptr &&
               BlacklistEntry_ValueForKey != nullptr && CheckCompatibilityOfApplication != nullptr &&
               FILE_VERSION_NUMBER != nullptr;
    }
};

/*
 * Looks the five exports up with proc_address(name), which gives what
 * GetProcAddress gives: [module](const char *name) { return GetProcAddress(module, name); }
 */
template <class ProcAddress>
Exports resolve_exports(ProcAddress &&proc_address) {
    Exports found;
    found.BlacklistEntryForKeyWithValue =
        export_cast<BlacklistEntryForKeyWithValue_fn>(proc_address(export_name::BlacklistEntryForKeyWithValue));
    found.BlacklistEntry_Free = export_cast<BlacklistEntry_Free_fn>(proc_address(export_name::BlacklistEntry_Free));
    found.BlacklistEntry_ValueForKey =
        export_cast<BlacklistEntry_ValueForKey_fn>(proc_address(export_name::BlacklistEntry_ValueForKey));
    found.CheckCompatibilityOfApplication =
        export_cast<CheckCompatibilityOfApplication_fn>(proc_address(export_name::CheckCompatibilityOfApplication));
    found.FILE_VERSION_NUMBER = export_cast<FILE_VERSION_NUMBER_ptr>(proc_address(export_name::FILE_VERSION_NUMBER));
    return found;
}

/*
 * Owns one entry from BlacklistEntryForKeyWithValue and releases it through
 * the library's BlacklistEntry_Free, never through the host's heap.
 * Move-only. The value strings it gives are the entry's own: they stay valid
 * while this handle holds the entry.
 */
class Entry {
public:
    Entry() noexcept = default;

    /* Takes `entry` over; `free` is the library's BlacklistEntry_Free, which
     * must not be null when `entry` is not. */
    Entry(BlacklistEntry *entry, BlacklistEntry_Free_fn free) noexcept : entry_(entry), free_(free) {}

    /* For hosts linked with the import library. */
    explicit Entry(BlacklistEntry *entry) noexcept : Entry(entry, &::BlacklistEntry_Free) {}

    Entry(Entry &&other) noexcept : entry_(std::exchange(other.entry_, nullptr)), free_(other.free_) {}
    Entry &operator=(Entry &&other) noexcept {
        if (this != &other) {
            reset();
            entry_ = std::exchange(other.entry_, nullptr);
            free_ = other.free_;
        }
        return *this;
    }
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;
    ~Entry() { reset(); }

    explicit operator bool() const noexcept { return entry_ != nullptr; }
    const BlacklistEntry *get() const noexcept { return entry_; }

    /* Gives the entry up; the caller then releases it with BlacklistEntry_Free. */
    BlacklistEntry *release() noexcept { return std::exchange(entry_, nullptr); }

    void reset() noexcept {
        if (entry_ != nullptr) free_(std::exchange(entry_, nullptr));
    }

    /*
     * The value of the first pair whose key equals `key` byte for byte
     * (letter case counting), or null; what BlacklistEntry_ValueForKey gives.
     * Read from the entry's public fields, so that it works the same in a host
     * that loaded the library at run time. The key ends at its first NUL, as
     * it does for the C call, which sees only a NUL-terminated string.
     */
    const char *value_ptr(std::string_view key) const noexcept {
        if (entry_ == nullptr) return nullptr;
        key = key.substr(0, key.find('\0'));
        for (std::int32_t i = 0; i < entry_->count; ++i) {
            if (entry_->keys[i] != nullptr && key == entry_->keys[i]) return entry_->values[i];
        }
        return nullptr;
    }

    /* The same value as a view, or no value when the key is absent. */
    std::optional<std::string_view> value(std::string_view key) const noexcept {
        const char *found = value_ptr(key);
        if (found == nullptr) return std::nullopt;
        return std::string_view(found);
    }

private:
    BlacklistEntry *entry_ = nullptr;
    BlacklistEntry_Free_fn free_ = nullptr;
};

/* The first entry in which `key` has exactly `value`; empty when none (or no list). */
inline Entry find_entry(const char *key, const char *value) {
    return Entry(::BlacklistEntryForKeyWithValue(key, value));
}

/* The same through a library that the host loaded itself. */
inline Entry find_entry(const Exports &exports, const char *key, const char *value) {
    return Entry(exports.BlacklistEntryForKeyWithValue(key, value), exports.BlacklistEntry_Free);
}

}  // namespace tavix

#endif /* TAVIXVERSIONS_HPP */
