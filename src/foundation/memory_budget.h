#pragma once
// How much memory the pictures a run processes at the same time may take
// together. A run that takes pictures ahead of their turn holds several
// decoded pictures at once; a few pictures of hundreds of megapixels each
// would take more than the machine has, or than the process may map.
//
// The budget is a quarter of the memory the system reports as available
// (/proc/meminfo), and no more than the room left where the process is
// limited: its address space (RLIMIT_AS, "ulimit -v"), its data (RLIMIT_DATA)
// and its control group's memory limit (cgroup v2 memory.max, v1
// memory.limit_in_bytes), each less what the process already uses and a
// reserve for the threads' stacks and heaps. GALVORA_MEMORY_BUDGET=n (in MB)
// lowers it further.
#include <cstdint>
#include <optional>
#include <string>

namespace galvora {

// What the budget is made of, each in bytes; nothing where there is no such
// limit. Read afresh on every call.
struct MemoryLimits {
    std::optional<uint64_t> available;     // MemAvailable of /proc/meminfo
    std::optional<uint64_t> address_room;  // RLIMIT_AS less the address space in use
    std::optional<uint64_t> data_room;     // RLIMIT_DATA less the data in use
    std::optional<uint64_t> cgroup_room;   // the control group's limit less its use
    std::optional<uint64_t> asked;         // GALVORA_MEMORY_BUDGET
};
MemoryLimits memory_limits();

// The budget from the limits: a quarter of what is available, within every
// room less the reserve of `threads` threads.
uint64_t memory_budget(const MemoryLimits& limits, unsigned threads);

// The budget of this process now, for the worker threads it has.
uint64_t picture_memory_budget();

// Parses /proc/meminfo text: MemAvailable, or MemFree + Cached where a kernel
// does not give it, in bytes.
std::optional<uint64_t> available_from_meminfo(const std::string& text);

}  // namespace galvora
