#pragma once
// A picture box: its background colour, the picture named by its key (the
// sample picture, the background tile repeated over the box, the window
// control box, the arrows of the navigation strips, the group marker), or a
// gradient of pixel columns. It reports clicks; it holds other widgets. One
// that answers clicks (a part of a page mock-up, a position cell) takes the
// mouse for itself: the box it lies on never hears of a click on it.
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace galvora {

class PictureBuffer;

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent = nullptr);

    void set_picture(const std::string& key, bool tiled);
    // A picture of the page's own, drawn at its size into the top-left corner.
    void set_image(std::shared_ptr<const PictureBuffer> image);
    // Paints one colour (0x00BBGGRR) per pixel column instead of a picture.
    void set_gradient(std::function<const std::vector<uint32_t>&()> columns);
    void set_takes_clicks(bool takes) { takes_clicks_ = takes; }
    // What a screen reader hears of a box the user picks: one of a group of
    // choices (a cell of a grid of places), chosen or not, is an option
    // button; one switched on and off by itself (a side of a frame), on or
    // not, is a check box; one the keys and a click press (a part of a page
    // layout, which edits its template) is a button.
    enum class Choice { none, one_of_group, on_off, pressed };
    void set_choice(Choice choice, bool chosen);
    Choice choice() const { return choice_; }
    bool is_chosen() const { return chosen_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paint_content(QPainter& p);

    bool takes_clicks_ = false;
    Choice choice_ = Choice::none;
    bool chosen_ = false;
    std::string picture_;
    bool tiled_ = false;
    std::function<const std::vector<uint32_t>&()> gradient_;
    std::shared_ptr<const PictureBuffer> image_;
    QImage shown_image_;
};

// A part the keys have reached shows it with a frame in the highlight colour.
void paint_focus_frame(QWidget& widget);

// The images of the options dialog's design, made once.
const QImage& sample_image();
const QImage& background_tile();

}  // namespace galvora
