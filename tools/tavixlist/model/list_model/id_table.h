// A hash table of 32-bit ids whose keys live elsewhere (names in a list's
// bytes): 8 bytes a slot, the id and its key's hash, at most five in eight of
// them used, so that an index of a list's names costs about 13 bytes a name
// rather than a node with a copy of the key. The caller gives each key's hash
// and tells whether an id holds a key. The slots are as many as the ids
// need, not a power of two: a hash maps onto them by multiplication, so
// that a list just past a power of two does not pay for twice its names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "list_model/large_block.h"
#include "list_model/parallel_work.h"

namespace tavixlist {

class IdTable {
public:
    // Room for `count` ids at once, so that the table never grows (and never
    // holds its old slots and its new ones together) while they are added;
    // its fresh pages touched on up to `threads` threads (TouchPages).
    void Reserve(size_t count, size_t threads = 1) {
        if (count_ != 0) return;
        const size_t slots = SlotsFor(count);
        if (slots > slots_.size()) {
            if (slots > slots_.capacity()) {
                std::vector<Slot>().swap(slots_);
                slots_.reserve(slots);
            }
            AdviseLargeBlock(slots_.data(), slots * sizeof(Slot));
            TouchPages(slots_.data(), slots * sizeof(Slot), threads);
            slots_.assign(slots, Slot{});
        }
    }

    // The room Reserve(count) fills, taken from memory on this thread: a
    // table filled by another thread is then no part of that thread's own
    // heap, which keeps what is freed in it after the thread has ended.
    void Allocate(size_t count) {
        if (count_ == 0 && slots_.empty()) slots_.reserve(SlotsFor(count));
    }

    // The id held under `hash` that `same` accepts, if any.
    template <typename Same>
    std::optional<uint32_t> Find(uint32_t hash, const Same &same) const {
        if (slots_.empty()) return std::nullopt;
        for (size_t at = Home(hash);; at = Next(at)) {
            const Slot slot = slots_[at];
            if (slot.id == kFree) return std::nullopt;
            // The hash kept beside the id spares a look at the key, which
            // lies elsewhere, for every other key in the run.
            if (slot.hash == hash && same(slot.id)) return slot.id;
        }
    }

    // Asks the processor for the slot where a look-up of `hash` starts: a
    // table of a large list's names is far larger than its caches, and a
    // look-up that waits for memory costs more than all the rest of a line.
    // A hint only; it changes nothing.
    void Prefetch(uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(hash)]);
#else
        (void)hash;
#endif
    }

    // The id held under `hash` that `same` accepts; when there is none, `id`
    // is added and nothing is given. Throws std::bad_alloc when memory runs out.
    template <typename Same>
    std::optional<uint32_t> FindOrAdd(uint32_t hash, uint32_t id, const Same &same) {
        if (std::optional<uint32_t> found = Find(hash, same)) return found;
        if (8 * (count_ + 1) > 5 * slots_.size()) {
            std::vector<Slot> old(SlotsFor(2 * (count_ + 1)), Slot{});
            old.swap(slots_);
            for (const Slot held : old) {
                if (held.id != kFree) Place(held);
            }
        }
        Place(Slot{id, hash});
        ++count_;
        return std::nullopt;
    }

    // Gives each id held the id `renumbered(id)`: ids that stood for
    // something while the keys were added and stand for their final places
    // once those are known.
    template <typename Renumbered>
    void Renumber(const Renumbered &renumbered) {
        for (Slot &slot : slots_) {
            if (slot.id != kFree) slot.id = renumbered(slot.id);
        }
    }

private:
    static constexpr uint32_t kFree = UINT32_MAX;
    struct Slot {
        uint32_t id = kFree;
        uint32_t hash = 0;
    };

    // Slots for `count` ids: eight for each five, and a few more, so that
    // a run of used slots stays short and a free slot always ends it.
    static size_t SlotsFor(size_t count) { return count + (count * 3 + 4) / 5 + 16; }

    // The slot where a look-up of `hash` starts: the hash scaled onto the
    // slots, so that its high bits choose, which the final mix of HashBytes
    // spreads as well as its low ones.
    size_t Home(uint32_t hash) const {
        return static_cast<size_t>((static_cast<uint64_t>(hash) * slots_.size()) >> 32);
    }
    size_t Next(size_t at) const { return at + 1 == slots_.size() ? 0 : at + 1; }

    void Place(Slot slot) {
        size_t at = Home(slot.hash);
        while (slots_[at].id != kFree) at = Next(at);
        slots_[at] = slot;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// FNV-1a of `bytes`, each byte first given to `fold`, its bits then mixed
// (as MurmurHash3 ends): the table scales its high bits, and names that differ
// in their last digits alone would otherwise crowd into runs of slots.
template <typename Fold>
uint32_t HashBytes(std::string_view bytes, const Fold &fold) {
    uint32_t hash = 2166136261u;
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(fold(c))) * 16777619u;
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash;
}

inline uint32_t HashBytes(std::string_view bytes) {
    return HashBytes(bytes, [](char c) { return c; });
}

}  // namespace tavixlist
