#pragma once
// Paints a progress bar model: its background, the filled pieces, the frame
// and the label's caption over the bar. A screen reader hears it as a
// progress bar called as its caption, with the bar's value and maximum, and
// is told when either changes.
#include <QString>
#include <QWidget>
#include <cstdint>

#include "app/progress_bar.h"

namespace galvora::gui {

class ProgressBarWidget : public QWidget {
    Q_OBJECT
public:
    ProgressBarWidget(Fortschrittanzeige& model, QWidget* parent = nullptr);

    // Repaints when the model changed since the last paint; `now` paints at once.
    void zeigen(bool now = false);
    const Fortschrittanzeige& model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tells a screen reader of a new caption or value.
    void tell_changes();

    Fortschrittanzeige& model_;
    uint64_t painted_ = ~uint64_t{0};
    QString told_caption_;
    int32_t told_value_ = 0;
};

}  // namespace galvora::gui
