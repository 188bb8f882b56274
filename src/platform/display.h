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

}  // namespace galvora
