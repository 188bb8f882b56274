/*
 * Builds the Huffman tables the scan decoders read, turns the entropy-coded bytes into a plain bit
 * stream, chooses how many threads and pieces to use, and supplies the shared colour-conversion
 * and clamping tables. FrameTables::build calls build_table once for each distinct table, then
 * build_skip_table for each AC table; the skip table reads the finished look-ahead entries, so it
 * must come second. unstuff fills a ReusableBytes buffer and points a BitSource at it. plan_pieces
 * takes its thread count from idle_cores unless the caller gives one, and idle_cores shares one
 * cached load reading among all threads.
 */
#include "image/codecs/jpeg_slices.h"

#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>

#include "foundation/worker_threads.h"

namespace galvora::jpeg_slices {

// Assigns canonical codes length by length. For example, counts[2] = 3 gives codes 00, 01 and 10;
// code is then 3, below 1 << 2, so the table is accepted and code shifts to 6 for length 3. Tables
// with more than 256 symbols, lengths that run out of codes, or DC symbols above 15 are refused.
bool build_table(const JpegHuffmanSpec& spec, bool dc, HuffmanTable& t) {
    if (!spec.present) return false;
    std::array<uint8_t, 257> sizes{};
    std::array<uint32_t, 257> codes{};
    int p = 0;
    for (int l = 1; l <= 16; ++l) {
        const int n = spec.counts[static_cast<size_t>(l)];
        if (p + n > 256) return false;
        for (int i = 0; i < n; ++i) sizes[static_cast<size_t>(p++)] = static_cast<uint8_t>(l);
    }
    const int count = p;
    // The zero after the last used length ends the loop below. The arrays have 257 entries, so
    // even a full 256-symbol table has room for it.
    sizes[static_cast<size_t>(count)] = 0;
    uint32_t code = 0;
    int si = sizes[0];
    p = 0;
    while (sizes[static_cast<size_t>(p)]) {
        while (sizes[static_cast<size_t>(p)] == si) {
            codes[static_cast<size_t>(p++)] = code;
            ++code;
        }
        if (code >= (1u << si)) return false;
        code <<= 1;
        ++si;
    }
    if (dc) {
        for (int i = 0; i < count; ++i)
            if (spec.symbols[static_cast<size_t>(i)] > 15) return false;
    }
    t.symbols = spec.symbols;
    p = 0;
    for (int l = 1; l <= 16; ++l) {
        const int n = spec.counts[static_cast<size_t>(l)];
        if (n) {
            // For codes of length l, the symbol index is the code plus valoffset. maxcode holds
            // the largest code of that length, or -1 where there are none.
            t.valoffset[static_cast<size_t>(l)] = p - static_cast<int32_t>(codes[static_cast<size_t>(p)]);
            p += n;
            t.maxcode[static_cast<size_t>(l)] = static_cast<int32_t>(codes[static_cast<size_t>(p - 1)]);
        } else {
            t.maxcode[static_cast<size_t>(l)] = -1;
        }
    }
    // Length 17 is a sentinel whose maxcode is larger than any 16-bit code, so a search by length
    // stops there.
    t.valoffset[17] = 0;
    t.maxcode[17] = 0xFFFFF;
    t.look.fill(LookEntry{});
    // Each code of at most kLookBits bits fills 2^(kLookBits - len) consecutive entries: every
    // look-ahead value that begins with that code.
    for (int i = 0; i < count; ++i) {
        const int len = sizes[static_cast<size_t>(i)];
        if (len > kLookBits) continue;
        const uint8_t sym = spec.symbols[static_cast<size_t>(i)];
        const uint32_t first = codes[static_cast<size_t>(i)] << (kLookBits - len);
        const uint32_t n = 1u << (kLookBits - len);
        for (uint32_t j = 0; j < n; ++j) {
            LookEntry& e = t.look[first + j];
            e.code_len = static_cast<uint8_t>(len);
            e.symbol = sym;
            if (dc) continue;
            const int r = sym >> 4;
            const int s = sym & 15;
            // An AC entry gets a total length and value only when the value bits also fit in the
            // look-ahead. Otherwise those fields stay as LookEntry{} leaves them.
            if (len + s > kLookBits) continue;
            e.total_len = static_cast<uint8_t>(len + s);
            if (s) {
                // The value bits follow the code inside the look-ahead.
                const auto bits = static_cast<int>(((first + j) >> (kLookBits - len - s)) & ((1u << s) - 1));
                // Sign extension of the value bits. With s = 3, bits 5 stays 5, while bits 2,
                // whose top bit is clear, gives 2 - 8 + 1 = -5.
                e.value = static_cast<int16_t>(bits < (1 << (s - 1)) ? bits - (1 << s) + 1 : bits);
            }
            // Positions advanced: the zero run plus the coefficient itself, 16 for a run of
            // sixteen zeros (r = 15, s = 0), and 0 for the end of the block.
            if (s)
                e.k_step = static_cast<uint8_t>(r + 1);
            else
                e.k_step = r == 15 ? 16 : 0;
        }
    }
    return true;
}


namespace {

// The skip table of an AC table (see HuffmanTable::skip): for each value
// of the next kSkipBits bits, the codes read from it one after another.
void build_skip_table(HuffmanTable& t) {
    // Walks the codes that follow one another in v. It stops at a code that does not end inside
    // the kBits bits, at the end of the block, or where the block's 63 AC positions would be
    // passed. An entry of 0 means that not even the first code fits.
    constexpr int kBits = kSkipBits;
    for (uint32_t v = 0; v < (1u << kBits); ++v) {
        int at = 0, coefficients = 0, taken = 0;
        bool end = false;
        for (;;) {
            // The code at `at`, from the look-ahead table: the bits past
            // the entry's are taken as zeros, so a code counts only where
            // it ends within them.
            const uint32_t ahead = (v << at) & ((1u << kBits) - 1);
            // Widens or narrows the skip window to index the look-ahead table, which may be wider
            // or narrower than kSkipBits.
            const LookEntry& look = t.look[kLookBits >= kBits ? ahead << (kLookBits - kBits) : ahead >> (kBits - kLookBits)];
            const int len = look.code_len;
            if (len == 0 || len > kBits - at) break;
            const int symbol = look.symbol;
            const int r = symbol >> 4, s = symbol & 15;
            if (s == 0 && r != 15) {  // the end of the block
                taken = at + len;
                end = true;
                break;
            }
            const int step = s == 0 ? 16 : r + 1;
            if (at + len + s > kBits || coefficients + step > 63) break;
            coefficients += step;
            at += len + s;
            taken = at;
        }
        t.skip[v] = taken == 0 ? 0 : skip_entry(taken, coefficients, end);
    }
}

}  // namespace

// Components that share a table number build that table only once. An AC table's skip table is
// made right after its look-ahead table.
bool FrameTables::build(const JpegEighthFrame& frame) {
    std::array<bool, 4> dc_built{}, ac_built{};
    for (const auto& c : frame.components) {
        const auto d = static_cast<size_t>(c.dc_table);
        const auto a = static_cast<size_t>(c.ac_table);
        if (!dc_built[d] && !build_table(frame.dc_tables[d], true, dc[d])) return false;
        if (!ac_built[a]) {
            if (!build_table(frame.ac_tables[a], false, ac[a])) return false;
            build_skip_table(ac[a]);
        }
        dc_built[d] = ac_built[a] = true;
    }
    return true;
}

uint8_t* ReusableBytes::resize_for_overwrite(size_t n) {
    // A block far larger than needed is given back rather than kept.
    constexpr size_t kAlwaysKeep = size_t{16} << 20;
    // Grows when the buffer is too small. Above 16 MiB it also shrinks when the buffer is more
    // than twice the request: 40 MiB held for 10 MiB reallocates. The old block is freed first so
    // both are never held at once.
    if (n > capacity_ || (capacity_ > kAlwaysKeep && capacity_ / 2 > n)) {
        data_.reset();
        capacity_ = 0;
        data_.reset(static_cast<uint8_t*>(allocate_large_block(n)));
        if (!data_) throw std::bad_alloc();
        capacity_ = n;
    }
    size_ = n;
    return data_.get();
}

// There is no partial shrink: any capacity above keep is freed entirely.
void ReusableBytes::trim(size_t keep) {
    if (capacity_ > keep) {
        data_.reset();
        capacity_ = size_ = 0;
    }
}

// Copies the data up to the end-of-picture marker and turns each FF 00 into one FF byte. Fill FF
// bytes before FF D9 are passed over, and any other marker, or data with no marker, is refused.
bool unstuff(const uint8_t* data, size_t size, BitSource& src, ReusableBytes& buffer) {
    uint8_t* const begin = buffer.resize_for_overwrite(size + 8);
    uint8_t* o = begin;
    size_t i = 0;
    while (i < size) {
        const auto* ff = static_cast<const uint8_t*>(std::memchr(data + i, 0xFF, size - i));
        if (!ff) return false;  // no end-of-picture marker
        const size_t at = static_cast<size_t>(ff - data);
        std::memcpy(o, data + i, at - i);
        o += at - i;
        size_t j = at + 1;
        while (j < size && data[j] == 0xFF) ++j;
        if (j >= size) return false;
        if (data[j] == 0) {
            // A run of fill bytes before the stuffed zero: libjpeg reads that
            // as one data byte on one path and as a marker on the other, so
            // its result depends on where in its buffer the run falls.
            if (j != at + 1) return false;
            *o++ = 0xFF;
            i = j + 1;
            continue;
        }
        if (data[j] != 0xD9) return false;
        // The bit reader looks up to 8 bytes ahead: zeros after the data.
        std::memset(o, 0, 8);
        src.data = begin;
        src.bytes = static_cast<size_t>(o - begin);
        src.bits = src.bytes * 8;
        return true;
    }
    return false;
}

namespace {
// Per thread, and false by default, so every thread starts out sharing the machine.
thread_local bool t_unshared = false;
}  // namespace

bool reads_shared_here() { return !t_unshared; }
void share_reads_here(bool shared) { t_unshared = !shared; }

unsigned idle_cores() {
    // A picture processed ahead on a worker thread: the other workers have
    // pictures of their own.
    if (on_worker_thread() || t_unshared) return 1;
    using Clock = std::chrono::steady_clock;
    static std::atomic<int64_t> looked_at{std::numeric_limits<int64_t>::min()};
    static std::atomic<unsigned> idle{1};
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    int64_t last = looked_at.load(std::memory_order_relaxed);
    // The compare-exchange lets only one caller per second read the load average; the others
    // return the last stored count.
    const bool due = last == std::numeric_limits<int64_t>::min() || now - last >= 1000;
    if (due && looked_at.compare_exchange_strong(last, now)) {
        const unsigned cores = usable_processors();
        double load[1] = {0};
        unsigned free_cores = cores;
        if (::getloadavg(load, 1) == 1 && load[0] > 0)
            free_cores = load[0] >= cores ? 1 : std::max(1u, cores - static_cast<unsigned>(load[0] + 0.5));
        idle.store(free_cores, std::memory_order_relaxed);
    }
    return idle.load(std::memory_order_relaxed);
}

PiecePlan plan_pieces(size_t bytes, unsigned threads, size_t min_piece_bytes) {
    // About four pieces per thread, which the threads take in turn: a thread
    // the machine slows down then holds up only a small piece.
    constexpr unsigned kPiecesPerThread = 4;
    PiecePlan plan;
    plan.workers = threads ? threads : idle_cores();
    plan.workers = std::min<unsigned>(plan.workers, kMaxThreads);
    // Takes the smaller of four pieces per worker and the data split into min_piece_bytes, never
    // fewer than one. With 4 workers, 1 MiB of data and a 64 KiB minimum this is 16 pieces; 100
    // KiB gives 1.
    plan.count = std::max<size_t>(
        1, std::min<size_t>(static_cast<size_t>(plan.workers) * kPiecesPerThread, bytes / std::max<size_t>(min_piece_bytes, 1)));
    return plan;
}

YccTables::YccTables() {
    constexpr int kScale = 16;
    constexpr int32_t kHalf = 1 << (kScale - 1);
    // Uses 16 fraction bits. The red and blue terms are rounded here, while the green terms stay
    // unshifted, with the half added once in cb_g, so their sum rounds in a single shift. x
    // centres the chroma on 128.
    auto fix = [](double x) { return static_cast<int32_t>(x * (1 << kScale) + 0.5); };
    for (int i = 0; i < 256; ++i) {
        const int32_t x = i - 128;
        cr_r[static_cast<size_t>(i)] = (fix(1.40200) * x + kHalf) >> kScale;
        cb_b[static_cast<size_t>(i)] = (fix(1.77200) * x + kHalf) >> kScale;
        cr_g[static_cast<size_t>(i)] = -fix(0.71414) * x;
        cb_g[static_cast<size_t>(i)] = -fix(0.34414) * x + kHalf;
    }
}

const std::array<uint8_t, 1024>& range_table() {
    // A function-local static, so the table is built on first use and only once, even when threads
    // race to it.
    static const std::array<uint8_t, 1024> table = [] {
        std::array<uint8_t, 1024> t{};
        for (int i = 0; i < 1024; ++i) t[static_cast<size_t>(i)] = range_sample(i);
        return t;
    }();
    return table;
}

const YccTables& ycc_tables() {
    static const YccTables tables;
    return tables;
}

void mcu_grid(const JpegEighthFrame& frame, size_t& per_row, size_t& rows) {
    // A grey scan's MCU is a single 8x8 block whatever its sampling factors. Otherwise an MCU
    // covers 8*max_h by 8*max_v pixels, so 100x75 with 2x2 sampling gives 7 MCUs across and 5
    // down.
    if (frame.components.size() == 1) {
        per_row = (static_cast<size_t>(frame.width) + 7) / 8;
        rows = (static_cast<size_t>(frame.height) + 7) / 8;
        return;
    }
    int max_h = 1, max_v = 1;
    max_sampling(frame, max_h, max_v);
    const size_t mw = 8 * static_cast<size_t>(max_h), mh = 8 * static_cast<size_t>(max_v);
    per_row = (static_cast<size_t>(frame.width) + mw - 1) / mw;
    rows = (static_cast<size_t>(frame.height) + mh - 1) / mh;
}

}  // namespace galvora::jpeg_slices
