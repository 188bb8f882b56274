#pragma once
// The C library's local time, taken by one thread at a time. mktime() reads
// the time zone anew on every call, freeing and copying its name when TZ is
// not set; localtime_r() reads the state that call writes. Clones are dated
// on the worker threads while the run's thread dates its log lines, so every
// conversion to or from local time in the program goes through here.
#include <ctime>

namespace galvora {

// Seconds since the epoch to the local calendar; false when out of range.
bool local_time(std::time_t when, std::tm& out);
// The local calendar (tm_isdst -1 lets the zone decide) to seconds since the
// epoch, normalising `local` as mktime() does; -1 when out of range.
std::time_t time_of_local(std::tm& local);

}  // namespace galvora
