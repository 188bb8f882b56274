/*
 * Checks how the picture memory budget is worked out. memory_budget turns the known limits and a
 * thread count into bytes. available_from_meminfo, memory_limits and picture_memory_budget supply
 * those limits from meminfo text, the GALVORA_MEMORY_BUDGET variable and the process's
 * address-space limit.
 */
#include "foundation/memory_budget.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "temp_folder.h"

using namespace galvora;
using galvora::testing::ScopedEnv;

namespace {

constexpr uint64_t MB = uint64_t{1} << 20;

TEST(MemoryBudget, AQuarterOfWhatIsAvailableWithinEveryRoomLessTheThreadsReserve) {
    struct Case {
        const char* what;
        MemoryLimits limits;
        unsigned threads;
        uint64_t budget;
    };
    // Every row follows one rule: each known room less 72 MB for each thread plus one, the
    // smallest of these, capped by a quarter of what is available and by what was asked. For
    // example, data of 1000 MB with 1 thread gives 1000 − 2·72 = 856 MB.
    const Case cases[] = {
        {"available only", {16000 * MB, {}, {}, {}, {}}, 8, 4000 * MB},
        // ulimit -v of about 2.9 GB, 400 MB of it in use: 9 threads reserve 648 MB.
        {"address space", {16000 * MB, 2500 * MB, {}, {}, {}}, 8, 1852 * MB},
        {"data", {16000 * MB, {}, 1000 * MB, {}, {}}, 1, 856 * MB},
        {"control group", {16000 * MB, {}, {}, 700 * MB, {}}, 0, 628 * MB},
        {"the smallest room wins", {16000 * MB, 3000 * MB, 2000 * MB, 5000 * MB, {}}, 0, 1928 * MB},
        {"a room smaller than the reserve leaves nothing", {16000 * MB, 100 * MB, {}, {}, {}}, 8, 0},
        {"asked for less", {16000 * MB, {}, {}, {}, 80 * MB}, 8, 80 * MB},
        {"asking for more gives no more", {16000 * MB, {}, {}, {}, 9000 * MB}, 8, 4000 * MB},
        {"nothing known", {}, 8, 2048 * MB},
    };
    for (const Case& c : cases) EXPECT_EQ(memory_budget(c.limits, c.threads), c.budget) << c.what;
}

TEST(MemoryBudget, ReadsMeminfoAndTheEnvironment) {
    EXPECT_EQ(available_from_meminfo("MemTotal:  2000 kB\nMemFree:    100 kB\nMemAvailable:   1500 kB\nCached: 9 kB\n"),
              1500 * 1024);
    // An old kernel without MemAvailable: free and cached memory.
    EXPECT_EQ(available_from_meminfo("MemTotal: 2000 kB\nMemFree: 100 kB\nBuffers: 5 kB\nCached: 300 kB\n"), 400 * 1024);
    EXPECT_FALSE(available_from_meminfo("nothing of use\n"));

    ScopedEnv env;
    env.set("GALVORA_MEMORY_BUDGET", "120");
    EXPECT_EQ(memory_limits().asked, 120 * MB);
    // The asked 120 MB caps the budget, so the budget can only be smaller.
    EXPECT_LE(picture_memory_budget(), 120 * MB);
    env.set("GALVORA_MEMORY_BUDGET", "lots");
    EXPECT_FALSE(memory_limits().asked);
    env.unset("GALVORA_MEMORY_BUDGET");
    EXPECT_TRUE(memory_limits().available);

    // A limit on the address space is seen with what is in use already.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    if (before.rlim_cur == RLIM_INFINITY) {
        rlimit lowered = before;
        // One below RLIM_INFINITY counts as a limit, so memory_limits reports an address room
        // while hardly restricting the process.
        lowered.rlim_cur = RLIM_INFINITY - 1;
        ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
        const std::optional<uint64_t> room = memory_limits().address_room;
        // Restored before any assertion, so a failing check cannot leave the rest of the test
        // program with the lowered limit.
        ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
        ASSERT_TRUE(room);
        // The room is the limit less what is already in use, so it falls below the limit.
        EXPECT_LT(*room, static_cast<uint64_t>(RLIM_INFINITY - 1));
    }
}

}  // namespace
