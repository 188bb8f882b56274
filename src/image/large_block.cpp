#include "image/large_block.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace galvora {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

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

struct Keeper {
    Keeper(size_t blocks, size_t bytes) : most_blocks(blocks), most_bytes(bytes) {}
    const size_t most_blocks;
    const size_t most_bytes;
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

// A kept block that fits bytes without wasting more than half of itself.
void* take_kept(Keeper& k, size_t bytes) {
    std::lock_guard<std::mutex> hold(k.lock);
    size_t best = k.blocks.size();
    for (size_t i = 0; i < k.blocks.size(); ++i) {
        const size_t have = k.blocks[i].bytes;
        if (have >= bytes && have / 2 <= bytes && (best == k.blocks.size() || have < k.blocks[best].bytes)) best = i;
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
    for (const KeptBlock& kept : k.blocks) std::free(kept.block);
    k.blocks.clear();
    k.bytes = 0;
    return any;
}

bool release_kept() {
    const bool large = release_kept(keeper());
    return release_kept(small_keeper()) || large;
}

// Keeps block (of `bytes` usable bytes) for a later request, giving back
// the oldest kept blocks beyond the keeper's limits.
void keep(Keeper& k, void* block, size_t bytes) {
    std::lock_guard<std::mutex> hold(k.lock);
    try {
        k.blocks.push_back({block, bytes});
        k.bytes += bytes;
    } catch (...) {
        std::free(block);
        return;
    }
    while (k.blocks.size() > k.most_blocks || k.bytes > k.most_bytes) {
        std::free(k.blocks.front().block);
        k.bytes -= k.blocks.front().bytes;
        k.blocks.erase(k.blocks.begin());
    }
}

}  // namespace

void* allocate_large_block(size_t bytes) noexcept {
    if (bytes < kSmallBlock) return std::malloc(bytes ? bytes : 1);
    if (bytes < kHugePage) {
        if (void* kept = take_kept(small_keeper(), bytes)) return kept;
        void* block = std::malloc(bytes);
        if (!block && release_kept()) block = std::malloc(bytes);
        return block;
    }
    if (bytes > SIZE_MAX - kHugePage) return nullptr;
    if (void* kept = take_kept(keeper(), bytes)) return kept;
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* block = std::aligned_alloc(kHugePage, rounded);
    // Where memory is short (a limit on the address space), the kept blocks
    // go first.
    if (!block && release_kept()) block = std::aligned_alloc(kHugePage, rounded);
    // Only a hint: without huge pages the block works the same, only slower.
    if (block) ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void free_large_block(void* block) noexcept {
    if (!block) return;
    const size_t bytes = ::malloc_usable_size(block);
    if (bytes < kSmallBlock || bytes > kKeptBytes) {
        std::free(block);
        return;
    }
    keep(bytes < kHugePage ? small_keeper() : keeper(), block, bytes);
}

}  // namespace galvora
