/*
 * Answers come from the environment on each call, overruled by one process-wide flag: once the
 * display is marked unreachable, both display queries answer false for the rest of the run.
 */
#include "platform/display.h"

#include <atomic>
#include <cstdlib>

namespace galvora {

namespace {

// Only ever set to true here, never back to false.
std::atomic<bool> out_of_reach{false};

bool set_and_not_empty(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool desktop_vorhanden() {
    return !out_of_reach && (set_and_not_empty("DISPLAY") || set_and_not_empty("WAYLAND_DISPLAY"));
}

bool has_display() { return !out_of_reach && (desktop_vorhanden() || set_and_not_empty("QT_QPA_PLATFORM")); }

std::string genannter_bildschirm() {
    std::string named;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!set_and_not_empty(name)) continue;
        if (!named.empty()) named += ", ";
        // getenv cannot return null here, since set_and_not_empty just found the variable set.
        named += std::string(name) + "=" + std::getenv(name);
    }
    return named;
}

void bildschirm_unerreichbar() { out_of_reach = true; }

std::string geerbter_unerreichbarer_bildschirm() {
    const char* value = std::getenv(kUnreachedDisplayVariable);
    if (value == nullptr) return {};
    std::string named = value;
    ::unsetenv(kUnreachedDisplayVariable);
    // A variable that is present but empty is still removed, yet leaves the display counted as
    // reachable.
    if (!named.empty()) bildschirm_unerreichbar();
    return named;
}

}  // namespace galvora
