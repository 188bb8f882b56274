#pragma once
// Whether the program has a screen for its windows.
#include <string>

namespace galvora {

// A desktop session: DISPLAY (X11) or WAYLAND_DISPLAY is set and not empty,
// and the window platform did not find it out of reach. Only then is there
// anything to hand a page or a link to.
bool desktop_vorhanden();
// Windows can be made: a desktop, or a window platform named explicitly
// through QT_QPA_PLATFORM (the tests run the windows offscreen that way),
// unless the window platform found the display out of reach.
bool has_display();

// The display the environment names, as the user set it: QT_QPA_PLATFORM,
// WAYLAND_DISPLAY and DISPLAY, those that are set ("DISPLAY=:42"), joined by
// ", "; empty when none is.
std::string genannter_bildschirm();

// The window platform could not reach the display the environment names (an
// X server that is gone, a Wayland session without its compositor): from now
// on the program runs as without a display.
void bildschirm_unerreichbar();

// Where the window platform ends the program while it tries to reach its
// display, or starts without a screen (a platform for the console's
// graphics without access to them), the program starts itself anew with the
// display it named in this variable of the environment, and runs as without
// a display.
inline constexpr char kUnreachedDisplayVariable[] = "GALVORA_UNREACHED_DISPLAY";
// The display a start before this one named in that variable, which the
// environment forgets now (no program started later sees it); empty when
// there is none. Where there is one, the program runs as without a display
// (bildschirm_unerreichbar).
std::string geerbter_unerreichbarer_bildschirm();

}  // namespace galvora
