#pragma once
// The main window's log box: text to read, scroll and select with the
// keyboard, not to edit. While a run writes into it, it keeps its newest
// line in view; its summary is shown from the first line.
#include <QPlainTextEdit>

namespace galvora::gui {

class LogBox : public QPlainTextEdit {
public:
    explicit LogBox(QWidget* parent = nullptr);

    // Shows the newest line, with the scroll handle at the bottom, and keeps
    // it in view until `anfang_zeigen`: also when the lines wrap anew at
    // another width (the window is resized, or the scroll bar the lines
    // come to need narrows the box), which by itself keeps the top line.
    void ende_zeigen();
    // Shows the first line, the caret at the top, so the keys scroll on
    // from there.
    void anfang_zeigen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool ende_folgen_ = false;
};

}  // namespace galvora::gui
