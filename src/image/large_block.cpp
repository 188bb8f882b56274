#include "image/large_block.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace galvora {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kPage = 4096;

// Large blocks given back are kept for the next request of about their size:
// pictures of one gallery tend to have the same few sizes, and memory the
// process keeps costs no page faults and no clearing by the kernel. A few
// blocks are kept, and no more than this much memory.
constexpr size_t kKeptBlocks = 6;
constexpr size_t kKeptBytes = size_t{384} << 20;

// The blocks of small pictures are kept too, more of them: a picture made on
// a worker thread is given back on the run's thread, and the C library would
// hand the worker's freed memory back to the kernel after every picture,
// only for the next picture to fault it in again.
constexpr size_t kSmallBlock = size_t{16} << 10;
constexpr size_t kKeptSmallBlocks = 64;
constexpr size_t kKeptSmallBytes = size_t{32} << 20;

struct KeptBlock {
    void* block;
    size_t bytes;
};

// Blocks of 2 MB and more are mapped from the kernel by the program itself
// and unmapped when they are given back: from the C library's heap they
// would stay with the process after it gave them back, outside any budget.
// Under the address sanitizer they come from its heap, which checks them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif

struct Mappings {
    std::mutex lock;
    std::unordered_map<void*, size_t> bytes;  // by block
};

// Never destroyed, like the keepers.
Mappings& mappings() {
    static Mappings* m = new Mappings;
    return *m;
}

// A mapped block of `rounded` bytes (a multiple of `align`, a power of two
// no smaller than a page) aligned to `align`.
void* map_block(size_t rounded, size_t align) noexcept {
    if (rounded > SIZE_MAX - align) return nullptr;
    const size_t extra = align > kPage ? align : 0;
    void* area = ::mmap(nullptr, rounded + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(area);
    const uintptr_t aligned = (start + align - 1) & ~(uintptr_t{align} - 1);
    if (aligned > start) ::munmap(area, aligned - start);
    const uintptr_t end = start + rounded + extra;
    if (end > aligned + rounded) ::munmap(reinterpret_cast<void*>(aligned + rounded), end - aligned - rounded);
    void* block = reinterpret_cast<void*>(aligned);
    try {
        Mappings& m = mappings();
        std::lock_guard<std::mutex> hold(m.lock);
        m.bytes.emplace(block, rounded);
    } catch (...) {
        ::munmap(block, rounded);
        return nullptr;
    }
    return block;
}

// The size of a block map_block made (0: another block).
size_t mapped_bytes(void* block) noexcept {
    Mappings& m = mappings();
    std::lock_guard<std::mutex> hold(m.lock);
    const auto found = m.bytes.find(block);
    return found == m.bytes.end() ? 0 : found->second;
}

// Gives a block back for good.
void give_back(void* block) noexcept {
    if (kMapped) {
        Mappings& m = mappings();
        std::unique_lock<std::mutex> hold(m.lock);
        const auto found = m.bytes.find(block);
        if (found != m.bytes.end()) {
            const size_t bytes = found->second;
            m.bytes.erase(found);
            hold.unlock();
            ::munmap(block, bytes);
            return;
        }
    }
    std::free(block);
}

struct Keeper {
    Keeper(size_t blocks, size_t bytes) : most_blocks(blocks), most_bytes(bytes), own_most_bytes(bytes) {}
    const size_t most_blocks;
    size_t most_bytes;  // under the lock
    const size_t own_most_bytes;
    std::mutex lock;
    std::vector<KeptBlock> blocks;  // oldest first
    size_t bytes = 0;
};

// Never destroyed: blocks may be given back while the program ends.
Keeper& keeper() {
    static Keeper* k = new Keeper(kKeptBlocks, kKeptBytes);
    return *k;
}

Keeper& small_keeper() {
    static Keeper* k = new Keeper(kKeptSmallBlocks, kKeptSmallBytes);
    return *k;
}

// A kept block that fits bytes (rounded as a fresh block would be) without
// wasting more than a fifth of itself: a block that goes on to be kept long
// (a picture) holds what it wastes as long.
void* take_kept(Keeper& k, size_t bytes, size_t rounded) {
    std::lock_guard<std::mutex> hold(k.lock);
    size_t best = k.blocks.size();
    for (size_t i = 0; i < k.blocks.size(); ++i) {
        const size_t have = k.blocks[i].bytes;
        if (have >= bytes && have <= rounded + rounded / 4 &&
            (best == k.blocks.size() || have < k.blocks[best].bytes))
            best = i;
    }
    if (best == k.blocks.size()) return nullptr;
    void* block = k.blocks[best].block;
    k.bytes -= k.blocks[best].bytes;
    k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(best));
    return block;
}

// Frees every kept block; true when there was one.
bool release_kept(Keeper& k) {
    std::lock_guard<std::mutex> hold(k.lock);
    const bool any = !k.blocks.empty();
    for (const KeptBlock& kept : k.blocks) give_back(kept.block);
    k.blocks.clear();
    k.bytes = 0;
    return any;
}

bool release_kept() {
    const bool large = release_kept(keeper());
    return release_kept(small_keeper()) || large;
}

// Gives back the oldest kept blocks beyond the keeper's limits; under its lock.
void keep_within(Keeper& k) {
    while (k.blocks.size() > k.most_blocks || k.bytes > k.most_bytes) {
        give_back(k.blocks.front().block);
        k.bytes -= k.blocks.front().bytes;
        k.blocks.erase(k.blocks.begin());
    }
}

// Keeps block (of `bytes` usable bytes) for a later request, giving back
// the oldest kept blocks beyond the keeper's limits.
void keep(Keeper& k, void* block, size_t bytes) {
    std::lock_guard<std::mutex> hold(k.lock);
    if (bytes > k.most_bytes) {
        give_back(block);
        return;
    }
    try {
        k.blocks.push_back({block, bytes});
        k.bytes += bytes;
    } catch (...) {
        give_back(block);
        return;
    }
    keep_within(k);
}

void set_limit(Keeper& k, size_t bytes) {
    std::lock_guard<std::mutex> hold(k.lock);
    k.most_bytes = std::min(bytes, k.own_most_bytes);
    keep_within(k);
}

}  // namespace

void* allocate_large_block(size_t bytes) noexcept {
    if (bytes < kSmallBlock) return std::malloc(bytes ? bytes : 1);
    if (bytes < kHugePage) {
        if (void* kept = take_kept(small_keeper(), bytes, bytes)) return kept;
        void* block = std::malloc(bytes);
        if (!block && release_kept()) block = std::malloc(bytes);
        return block;
    }
    if (bytes > SIZE_MAX - kHugePage) return nullptr;
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    if (void* kept = take_kept(keeper(), bytes, rounded)) return kept;
    const auto fresh = [rounded] {
        return kMapped ? map_block(rounded, kHugePage) : std::aligned_alloc(kHugePage, rounded);
    };
    void* block = fresh();
    // Where memory is short (a limit on the address space), the kept blocks
    // go first.
    if (!block && release_kept()) block = fresh();
    // Only a hint: without huge pages the block works the same, only slower.
    if (block) ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void* allocate_fitting_block(size_t bytes) noexcept {
    if (!kMapped || bytes < kSmallBlock) return std::malloc(bytes ? bytes : 1);
    if (bytes > SIZE_MAX - kPage) return nullptr;
    void* block = map_block((bytes + kPage - 1) & ~(kPage - 1), kPage);
    if (!block && release_kept()) block = map_block((bytes + kPage - 1) & ~(kPage - 1), kPage);
    return block;
}

size_t large_block_bytes(void* block) noexcept {
    if (!block) return 0;
    const size_t mapped = kMapped ? mapped_bytes(block) : 0;
    return mapped != 0 ? mapped : ::malloc_usable_size(block);
}

void set_kept_block_limit(size_t bytes) noexcept {
    // The small blocks take up to an eighth of it.
    const size_t small = std::min(kKeptSmallBytes, bytes / 8);
    set_limit(small_keeper(), small);
    set_limit(keeper(), bytes - small);
}

size_t kept_block_limit() noexcept { return kKeptBytes + kKeptSmallBytes; }

void free_large_block(void* block) noexcept {
    if (!block) return;
    const size_t bytes = large_block_bytes(block);
    if (bytes < kSmallBlock || bytes > kKeptBytes) {
        give_back(block);
        return;
    }
    keep(bytes < kHugePage ? small_keeper() : keeper(), block, bytes);
}

}  // namespace galvora
