#pragma once
// Message boxes and the input box of the window program: modal Qt dialogs
// over the active window. Esc gives the box's Cancel answer (OK in a box
// with OK alone, No in a Yes/No box) and does nothing where the box has
// none of these. A box is at least as wide as its title bar needs to show
// the title whole ("ZantoScript Compiler" over a short message).
#include <QString>

#include "platform/ui_port.h"

class QWidget;

namespace galvora::gui {

// The width a window's title bar needs for the whole title: window managers
// draw it in a bold font, commonly larger than the window's own, between the
// window's icon and its buttons.
int title_bar_width(const QWidget& window, const QString& title);

class QtUiPort : public UiPort {
public:
    int message_box(std::string_view title, std::string_view text, int style) override;
    std::optional<std::string> input_box(std::string_view prompt, std::string_view preset) override;
    std::optional<std::string> titled_input_box(std::string_view title, std::string_view prompt,
                                                std::string_view preset, std::string_view cancel) override;
};

}  // namespace galvora::gui
