// A hash table of 32-bit ids whose keys live elsewhere (names in a list's
// bytes): 4 bytes a slot, at most half of them used, so that an index of a
// list's names costs a few bytes a name rather than a node with a copy of
// the key. The caller gives each key's hash and tells whether an id holds a
// key; the hashes are not kept, but computed anew when the table grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tavixlist {

class IdTable {
public:
    // The id held under `hash` that `same` accepts, if any.
    template <typename Same>
    std::optional<uint32_t> Find(uint32_t hash, const Same &same) const {
        if (slots_.empty()) return std::nullopt;
        for (size_t at = hash & Mask();; at = (at + 1) & Mask()) {
            const uint32_t id = slots_[at];
            if (id == kFree) return std::nullopt;
            if (same(id)) return id;
        }
    }

    // The id held under `hash` that `same` accepts; when there is none, `id`
    // is added and nothing is given. `hash_of` gives the hash of an id held,
    // for when the table grows. Throws std::bad_alloc when memory runs out.
    template <typename Same, typename HashOf>
    std::optional<uint32_t> FindOrAdd(uint32_t hash, uint32_t id, const Same &same, const HashOf &hash_of) {
        if (std::optional<uint32_t> found = Find(hash, same)) return found;
        if (2 * (count_ + 1) > slots_.size()) {
            std::vector<uint32_t> old(slots_.empty() ? 16 : 2 * slots_.size(), kFree);
            old.swap(slots_);
            for (const uint32_t held : old) {
                if (held != kFree) Place(hash_of(held), held);
            }
        }
        Place(hash, id);
        ++count_;
        return std::nullopt;
    }

private:
    static constexpr uint32_t kFree = UINT32_MAX;

    size_t Mask() const { return slots_.size() - 1; }

    void Place(uint32_t hash, uint32_t id) {
        size_t at = hash & Mask();
        while (slots_[at] != kFree) at = (at + 1) & Mask();
        slots_[at] = id;
    }

    std::vector<uint32_t> slots_;  // a power of two of them
    size_t count_ = 0;
};

// FNV-1a of `bytes`, each byte first given to `fold`.
template <typename Fold>
uint32_t HashBytes(std::string_view bytes, const Fold &fold) {
    uint32_t hash = 2166136261u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(fold(c))) * 16777619u;
    return hash;
}

inline uint32_t HashBytes(std::string_view bytes) {
    return HashBytes(bytes, [](char c) { return c; });
}

}  // namespace tavixlist
