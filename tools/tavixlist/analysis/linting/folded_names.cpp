#include "linting/folded_names.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "linting/stretches.h"
#include "list_model/large_block.h"
#include "list_model/list_model.h"
#include "text/ascii_text.h"

namespace tavixlist {
namespace {

// The buckets of the hashes, by their top bits, so that each bucket's keys
// are compared in a set small enough for the processor's caches. Few
// buckets, so that the keys are written into them in few places at once.
constexpr int kBucketBits = 8;

// Below this many names every name is compared: their table is small.
constexpr size_t kNamesWorthHashing = size_t{1} << 16;
constexpr size_t kBuckets = size_t{1} << kBucketBits;
constexpr size_t kRounds = 4;
constexpr size_t kSlotsApart = 64 / sizeof(uint32_t);

// Eight bytes with 'A' to 'Z' as 'a' to 'z' (LowerAscii for each).
uint64_t LowerAsciiWord(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    const uint64_t low = word & (0x7F * kOnes);
    const uint64_t from_a = low + (0x80 - 'A') * kOnes;  // high bit set from 'A' up
    const uint64_t past_z = low + (0x7F - 'Z') * kOnes;  // high bit set past 'Z'
    const uint64_t upper = from_a & ~past_z & ~word & (0x80 * kOnes);
    return word | upper >> 2;
}

uint64_t Mixed(uint64_t hash, uint64_t word) {
    hash ^= word * 0x9FB21C651E98DF25u;
    hash = (hash << 29 | hash >> 35) * 0xC2B2AE3D27D4EB4Fu;
    return hash;
}

// The last 1 to 7 bytes of a name as a word, the bytes past them 0: read in
// loads of a fixed size, which the processor does not stall on as it does on
// a copy of a varying size read back at once.
uint64_t TailWord(const char *bytes, size_t count) {
    if (count >= 4) {
        uint32_t first;
        uint32_t last;  // overlaps `first` but for the bytes past its 4
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + count - 4, 4);
        return first | static_cast<uint64_t>(last) << (8 * (count - 4));
    }
    const auto byte = [&](size_t at) { return static_cast<uint64_t>(static_cast<unsigned char>(bytes[at])) << (8 * at); };
    return byte(0) | byte(count / 2) | byte(count - 1);
}

// A hash of `name` in lower case, eight bytes at a time: names that differ
// only in letter case hash alike.
uint64_t FoldedHash(std::string_view name) {
    uint64_t hash = 0x243F6A8885A308D3u ^ name.size();
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        hash = Mixed(hash, LowerAsciiWord(word));
    }
    if (at < name.size()) hash = Mixed(hash, LowerAsciiWord(TailWord(name.data() + at, name.size() - at)));
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 33;
    return hash;
}

// A set of the keys of one bucket at a time: open addressing in twice as many
// slots as keys, small enough to stay in the processor's caches.
class KeySet {
public:
    // Empty, with room for `count` keys.
    void Clear(size_t count) {
        size_t slots = 16;
        while (slots < 2 * count) slots *= 2;
        slots_.assign(slots, 0);
        used_.assign(slots, 0);
    }
    // False when `key` was held already.
    bool Add(uint32_t key) {
        const size_t mask = slots_.size() - 1;
        // The keys are bits of a mixed hash already.
        for (size_t at = key & mask;; at = (at + 1) & mask) {
            if (!used_[at]) {
                used_[at] = 1;
                slots_[at] = key;
                return true;
            }
            if (slots_[at] == key) return false;
        }
    }

private:
    std::vector<uint32_t> slots_;
    std::vector<char> used_;
};

size_t BucketOf(uint32_t hash) { return hash >> (32 - kBucketBits); }

// The places of the names whose hash in lower case some other name shares:
// only those can differ from another only in letter case. About a thousand
// of two million names share theirs by chance.
std::vector<uint32_t> SharingNames(std::span<const uint32_t> hashes) {
    const size_t stretches = StretchesFor(hashes.size());
    // Each stretch's count of each bucket.
    std::vector<std::array<uint32_t, kBuckets>> counts(stretches);
    RunStretches(hashes.size(), stretches, [&](const Stretch &stretch) {
        counts[stretch.index].fill(0);
        for (size_t i = stretch.begin; i < stretch.end; ++i) ++counts[stretch.index][BucketOf(hashes[i])];
    });
    // The buckets in rounds of a quarter of them, so that only a quarter of
    // the keys are copied at a time.
    std::vector<std::vector<uint32_t>> shared_parts(stretches);
    std::vector<std::array<uint32_t, kBuckets>> at(stretches);    // where a stretch's next key of a bucket goes
    std::vector<std::array<uint32_t, kBuckets>> step(stretches);  // 1 for a bucket of the round, else 0
    for (size_t round = 0; round < kRounds; ++round) {
        const size_t first_bucket = round * kBuckets / kRounds;
        const size_t end_bucket = (round + 1) * kBuckets / kRounds;
        // The round's buckets in order, and in each the stretches in order;
        // after them a slot for each stretch, a cache line apart, which takes
        // the keys of the other buckets, so that no key costs a branch.
        std::vector<uint32_t> bucket_begin(kBuckets + 1);
        uint32_t total = 0;
        for (size_t bucket = first_bucket; bucket < end_bucket; ++bucket) {
            bucket_begin[bucket] = total;
            for (size_t s = 0; s < stretches; ++s) {
                at[s][bucket] = total;
                total += counts[s][bucket];
            }
        }
        bucket_begin[end_bucket] = total;
        for (size_t s = 0; s < stretches; ++s) {
            for (size_t bucket = 0; bucket < kBuckets; ++bucket) {
                const bool in_round = bucket >= first_bucket && bucket < end_bucket;
                step[s][bucket] = in_round ? 1 : 0;
                if (!in_round) at[s][bucket] = total + static_cast<uint32_t>(s * kSlotsApart);
            }
        }
        // Each key is written once, by one stretch, so they start unset.
        std::unique_ptr<uint32_t[]> keys = std::make_unique_for_overwrite<uint32_t[]>(total + stretches * kSlotsApart);
        RunStretches(hashes.size(), stretches, [&](const Stretch &stretch) {
            std::array<uint32_t, kBuckets> &next = at[stretch.index];
            const std::array<uint32_t, kBuckets> &by = step[stretch.index];
            for (size_t i = stretch.begin; i < stretch.end; ++i) {
                const size_t bucket = BucketOf(hashes[i]);
                keys[next[bucket]] = hashes[i];
                next[bucket] += by[bucket];
            }
        });
        // The keys that stand more than once, each once.
        RunStretches(end_bucket - first_bucket, stretches, [&](const Stretch &stretch) {
            KeySet seen;
            std::vector<uint32_t> &shared = shared_parts[stretch.index];
            for (size_t bucket = first_bucket + stretch.begin; bucket < first_bucket + stretch.end; ++bucket) {
                const auto first = static_cast<std::ptrdiff_t>(shared.size());
                seen.Clear(bucket_begin[bucket + 1] - bucket_begin[bucket]);
                for (uint32_t i = bucket_begin[bucket]; i < bucket_begin[bucket + 1]; ++i) {
                    if (!seen.Add(keys[i])) shared.push_back(keys[i]);
                }
                std::sort(shared.begin() + first, shared.end());
                shared.erase(std::unique(shared.begin() + first, shared.end()), shared.end());
            }
        });
    }
    std::vector<uint32_t> shared;
    for (const std::vector<uint32_t> &part : shared_parts) shared.insert(shared.end(), part.begin(), part.end());
    if (shared.empty()) return {};
    std::sort(shared.begin(), shared.end());
    // A bit for the top 16 bits of each shared key: nearly every name is
    // passed over by it, without a search.
    std::vector<uint64_t> marked(size_t{1} << 10, 0);
    for (const uint32_t key : shared) marked[key >> 22] |= uint64_t{1} << (key >> 16 & 63);
    std::vector<std::vector<uint32_t>> places_parts(stretches);
    RunStretches(hashes.size(), stretches, [&](const Stretch &stretch) {
        for (size_t i = stretch.begin; i < stretch.end; ++i) {
            const uint32_t key = hashes[i];
            if ((marked[key >> 22] >> (key >> 16 & 63) & 1) != 0 &&
                std::binary_search(shared.begin(), shared.end(), key)) {
                places_parts[stretch.index].push_back(static_cast<uint32_t>(i));
            }
        }
    });
    std::vector<uint32_t> places;
    for (const std::vector<uint32_t> &part : places_parts) places.insert(places.end(), part.begin(), part.end());
    return places;
}

}  // namespace

FoldedHashes::FoldedHashes(size_t names) {
    if (names < kNamesWorthHashing) return;
    hashes_.reset(static_cast<uint32_t *>(std::calloc(names, sizeof(uint32_t))));
    if (!hashes_) throw std::bad_alloc();
    count_ = names;
    AdviseLargeBlock(hashes_.get(), names * sizeof(uint32_t));
}

void FoldedHashes::Record(uint32_t place, std::string_view name) {
    if (hashes_) hashes_.get()[place] = static_cast<uint32_t>(FoldedHash(name) >> 32);
}

std::optional<uint32_t> FoldedFirsts::FindOrAdd(uint32_t place) {
    const std::string_view name = list_.names[place].name();
    return table_.FindOrAdd(HashBytes(name, LowerAscii), place, [&](uint32_t earlier) {
        return EqualIgnoringAsciiCase(list_.names[earlier].name(), name);
    });
}

std::vector<FoldedTwin> FoldedTwinsOf(const ListModel &list, FoldedHashes &hashes,
                                      const std::function<bool(uint32_t)> &counts) {
    std::vector<uint32_t> places;
    if (!hashes.hashes_) {
        places.resize(list.names.size());
        for (size_t i = 0; i < places.size(); ++i) places[i] = static_cast<uint32_t>(i);
    } else {
        places = SharingNames(std::span<const uint32_t>(hashes.hashes_.get(), hashes.count_));
        hashes.hashes_.reset();
        hashes.count_ = 0;
    }
    std::vector<FoldedTwin> twins;
    FoldedFirsts firsts(list);
    firsts.Reserve(places.size());
    for (const uint32_t place : places) {
        if (!counts(place)) continue;
        if (const std::optional<uint32_t> earlier = firsts.FindOrAdd(place)) twins.push_back({place, *earlier});
    }
    return twins;
}

}  // namespace tavixlist
