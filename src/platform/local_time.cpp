/*
 * Both conversions hold one shared lock, so mktime() never rewrites the zone state while
 * localtime_r() reads it.
 */
#include "platform/local_time.h"

#include <mutex>

namespace galvora {

namespace {
// A function-local static, built on first use whatever order the statics start in.
std::mutex& zone_lock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

bool local_time(std::time_t when, std::tm& out) {
    const std::lock_guard<std::mutex> hold(zone_lock());
    return ::localtime_r(&when, &out) != nullptr;
}

std::time_t time_of_local(std::tm& local) {
    const std::lock_guard<std::mutex> hold(zone_lock());
    return std::mktime(&local);
}

}  // namespace galvora
