/*
 * Works out how many bytes the pictures processed at once may take, from what Linux reports:
 * /proc/meminfo, the process's resource limits set against its own use in /proc/self/status, and
 * the memory limits of each control group it belongs to and of their parents. memory_limits
 * gathers these afresh into a MemoryLimits on each call, and memory_budget reduces them to one
 * number, with the threads' reserve taken off every room. picture_memory_budget joins the two with
 * the worker count. A missing or unreadable file gives no value, or a use of zero, never an error.
 */
#include "foundation/memory_budget.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/worker_threads.h"

namespace galvora {

namespace {

constexpr uint64_t kMB = uint64_t{1} << 20;
// Address space each thread may claim beside the pictures: its stack and
// the heap the C library reserves for it.
constexpr uint64_t kThreadReserve = 72 * kMB;
// Where nothing tells how much memory there is.
constexpr uint64_t kDefaultBudget = 2048 * kMB;
// A control group limit this large is none (cgroup v1 writes its largest
// page count so).
constexpr uint64_t kNoLimit = uint64_t{1} << 60;

// A file that cannot be opened reads as empty text, and every caller takes empty text as no value.
std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of "Key:   123 kB" in /proc text, in bytes.
std::optional<uint64_t> kb_field(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The key must start the line, colon included, so "Cached:" never matches "SwapCached:".
        if (line.rfind(key + ":", 0) != 0) continue;
        std::istringstream value(line.substr(key.size() + 1));
        uint64_t kb = 0;
        // The stream skips the blanks after the colon and stops before " kB": "MemFree:   1024 kB"
        // gives 1048576. A line whose value does not parse is passed over, and the search goes on.
        if (value >> kb) return kb * 1024;
    }
    return std::nullopt;
}

std::optional<uint64_t> number_in(const std::string& path) {
    const std::string text = read_text(path);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;  // "max", or nothing
    errno = 0;
    // errno is cleared first so that only an out-of-range value from this call rejects the text;
    // the trailing newline simply ends the number.
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return std::nullopt;
    return static_cast<uint64_t>(value);
}

std::optional<uint64_t> room_under(int resource, const char* in_use_key) {
    rlimit limit{};
    // An unlimited resource leaves no room to count.
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    const uint64_t used = kb_field(read_text("/proc/self/status"), in_use_key).value_or(0);
    const auto cap = static_cast<uint64_t>(limit.rlim_cur);
    // Use at or above the limit gives zero room rather than wrapping around: a limit of 1 GiB with
    // 1.5 GiB in use gives 0.
    return cap > used ? cap - used : 0;
}

// The smallest room a control group and its parents leave: limit less use.
// Where the group's own folder is not to be seen (a container that shows its
// group as the root), the root's files are read.
std::optional<uint64_t> cgroup_room() {
    std::istringstream lines(read_text("/proc/self/cgroup"));
    std::optional<uint64_t> room;
    // Folds one folder's room into the running minimum. A folder without a numeric limit, or with
    // one at or above kNoLimit, adds nothing, and a missing usage file counts as no use.
    auto take = [&room](const std::string& folder, const char* limit_file, const char* usage_file) {
        const std::optional<uint64_t> limit = number_in(folder + "/" + limit_file);
        if (!limit || *limit >= kNoLimit) return;
        const uint64_t used = number_in(folder + "/" + usage_file).value_or(0);
        const uint64_t left = *limit > used ? *limit - used : 0;
        room = room ? std::min(*room, left) : left;
    };
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        // Lines of /proc/self/cgroup read "id:controllers:path"; a line without two colons is
        // skipped.
        if (second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        std::string mount;
        const char* limit_file = nullptr;
        const char* usage_file = nullptr;
        // The v2 line is "0::path". A v1 line counts only where "memory" is one of its
        // comma-separated controllers: "cpu,memory" matches, "memoryx" does not.
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            mount = "/sys/fs/cgroup";
            limit_file = "memory.max";
            usage_file = "memory.current";
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            mount = "/sys/fs/cgroup/memory";
            limit_file = "memory.limit_in_bytes";
            usage_file = "memory.usage_in_bytes";
        } else {
            continue;
        }
        std::ifstream probe(mount + path + "/" + limit_file);
        if (!probe) path = "/";
        // The group and each group above it.
        for (;;) {
            // The root path maps to the mount folder itself. For path /a/b, the folders /a/b, /a
            // and the mount root are read in turn, and the smallest room of the three is kept.
            take(mount + (path == "/" ? std::string() : path), limit_file, usage_file);
            // An empty path ends the walk too, so a line with nothing after the second colon reads
            // the mount root once and stops.
            if (path.empty() || path == "/") break;
            const size_t slash = path.rfind('/');
            path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
        }
    }
    return room;
}

}  // namespace

std::optional<uint64_t> available_from_meminfo(const std::string& text) {
    if (std::optional<uint64_t> available = kb_field(text, "MemAvailable")) return available;
    const std::optional<uint64_t> free = kb_field(text, "MemFree");
    if (!free) return std::nullopt;
    // A kernel without MemAvailable gives MemFree plus Cached; a missing Cached adds nothing.
    return *free + kb_field(text, "Cached").value_or(0);
}

MemoryLimits memory_limits() {
    MemoryLimits limits;
    limits.available = available_from_meminfo(read_text("/proc/meminfo"));
    limits.address_room = room_under(RLIMIT_AS, "VmSize");
    limits.data_room = room_under(RLIMIT_DATA, "VmData");
    limits.cgroup_room = cgroup_room();
    if (const char* asked = std::getenv("GALVORA_MEMORY_BUDGET"); asked != nullptr && *asked != '\0') {
        char* end = nullptr;
        errno = 0;
        const unsigned long long mb = std::strtoull(asked, &end, 10);
        // Only a bare decimal count of megabytes is taken: "512" gives 536870912 bytes, while
        // "512M" is ignored. The bound keeps mb * kMB from overflowing and below kNoLimit.
        if (errno == 0 && end != asked && *end == '\0' && mb < kNoLimit / kMB) limits.asked = mb * kMB;
    }
    return limits;
}

uint64_t memory_budget(const MemoryLimits& limits, unsigned threads) {
    // MemAvailable of 8 GiB gives 2 GiB; with no reading at all, kDefaultBudget is the start.
    uint64_t budget = limits.available ? *limits.available / 4 : kDefaultBudget;
    // The reserve is counted threads + 1 times: 4 threads take 5 × 72 MB = 360 MB off each room.
    const uint64_t reserve = kThreadReserve * (uint64_t{threads} + 1);
    for (const std::optional<uint64_t>& room : {limits.address_room, limits.data_room, limits.cgroup_room}) {
        // A room no larger than the reserve brings the budget down to zero.
        if (room) budget = std::min(budget, *room > reserve ? *room - reserve : 0);
    }
    // The asked value can only lower the budget, never raise it.
    if (limits.asked) budget = std::min(budget, *limits.asked);
    return budget;
}

uint64_t picture_memory_budget() { return memory_budget(memory_limits(), worker_count()); }

}  // namespace galvora
