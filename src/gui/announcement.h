#pragma once
// A notice the window gives a screen reader where nothing the keys stand on
// changes with what has happened (a run's end): a notification, which a
// screen reader reads out as it appears. It takes no room and draws
// nothing: the eye reads the same in the window's own controls.
#include <QWidget>

namespace galvora::gui {

class Announcement : public QWidget {
    Q_OBJECT
public:
    explicit Announcement(QWidget* parent);

    // Says `text`: the notice appears anew with it, also when it says the
    // same as the last time.
    void say(const QString& text);
    // Takes the notice away: what it said no longer holds (a new run goes).
    void withdraw();
    // The notice standing, said in other words (those of a language chosen
    // since): told as its new name, not read out anew.
    void reword(const QString& text);
};

}  // namespace galvora::gui
