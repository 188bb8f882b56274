/*
 * Builds the Qt widgets that the option pages' form factory hands out for controls needing more
 * than a generic widget: an icon combo, the effect list, a popup menu, a pixel preview, a drawn
 * glyph box and a nested page view. page_icon draws each small icon once and caches it. Each
 * view's show_control compares the control's state with what it already shows and rebuilds only on
 * a difference, with signals blocked where a rebuild could look like user input. What the user
 * does reaches the page's user_* methods through forward_from. option_page_widgets chooses a
 * widget by page type and control name, and returns null for every other control.
 */
#include "gui/options/effect_page_views.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>

#include <map>

#include "gui/accessible_roles.h"
#include "gui/options/qt_bridge.h"
#include "gui/options/script_editor_view.h"
#include "image/picture_buffer.h"
#include "options/pages/clone_effects_page.h"
#include "options/pages/clone_page.h"

namespace galvora {

namespace {

// FormView::of looks for the form that holds the widget; when there is one, the action runs
// through that form's forward, and with no such form it runs at once.
void forward_from(QWidget* widget, const std::function<void()>& action) {
    if (FormView* view = FormView::of(widget)) {
        view->forward(action);
    } else {
        action();
    }
}

// Each icon starts as a fully transparent 16 x 16 pixmap, so only what the callback paints is
// visible; antialiasing is on for all icons.
QPixmap draw_icon(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// An 11-pixel disc, outlined in the same colour darkened by darker(150).
void dot(QPainter& p, QColor colour) {
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
}

// The rows and columns of a grid cell glyph ("LO": left, top).
int column_of(char c) { return c == 'L' ? 0 : c == 'M' ? 1 : 2; }
// Any letter other than O or M maps to row 2, and column_of likewise maps any letter but L and M
// to column 2.
int row_of(char c) { return c == 'O' ? 0 : c == 'M' ? 1 : 2; }

}  // namespace

// The cache is a static map keyed by the image key, so each icon is painted only on its first
// request.
QIcon page_icon(const std::string& key) {
    static std::map<std::string, QIcon> icons;
    auto found = icons.find(key);
    if (found != icons.end()) return found->second;
    QPixmap pixmap;
    if (key == "Text") {
        pixmap = draw_icon([](QPainter& p) {
            QFont font("DejaVu Serif");
            font.setPixelSize(15);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(40, 60, 140));
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "T");
        });
    } else if (key == "Image") {
        pixmap = draw_icon([](QPainter& p) {
            p.setPen(QColor(90, 90, 90));
            p.setBrush(QColor(170, 210, 250));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            QPainterPath hill;
            hill.moveTo(2, 13);
            hill.lineTo(6, 8);
            hill.lineTo(9, 11);
            hill.lineTo(11, 9);
            hill.lineTo(14, 13);
            hill.closeSubpath();
            p.fillPath(hill, QColor(70, 150, 70));
            p.setBrush(QColor(250, 210, 60));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(9.5, 4, 3, 3));
        });
    } else if (key == "Border") {
        pixmap = draw_icon([](QPainter& p) {
            p.setPen(QPen(QColor(150, 100, 40), 3));
            p.setBrush(QColor(250, 245, 230));
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
        });
    } else if (key == "Effekt") {
        pixmap = draw_icon([](QPainter& p) {
            QPainterPath star;
            // Ten points alternate between radius 7 and 3 around the centre (8, 8), 36 degrees
            // apart and starting straight up at -90 degrees: five tips and five inner corners form
            // a star.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 == 0 ? 7.0 : 3.0;
                const double a = i * 3.14159265 / 5 - 3.14159265 / 2;
                const QPointF point(8 + r * std::cos(a), 8 + r * std::sin(a));
                if (i == 0) star.moveTo(point); else star.lineTo(point);
            }
            star.closeSubpath();
            p.setPen(QColor(170, 110, 0));
            p.setBrush(QColor(250, 200, 40));
            p.drawPath(star);
        });
    } else if (key == "rot") {
        pixmap = draw_icon([](QPainter& p) { dot(p, QColor(220, 50, 40)); });
    } else if (key == "gold") {
        pixmap = draw_icon([](QPainter& p) { dot(p, QColor(230, 180, 30)); });
    } else if (key == "grün") {
        pixmap = draw_icon([](QPainter& p) { dot(p, QColor(50, 170, 60)); });
    } else if (key == "TrueType1" || key == "Raster") {
        const bool outline = key == "TrueType1";
        pixmap = draw_icon([outline](QPainter& p) {
            QFont font("DejaVu Sans");
            font.setPixelSize(10);
            font.setBold(true);
            p.setFont(font);
            p.setPen(outline ? QColor(30, 90, 170) : QColor(110, 110, 110));
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, outline ? "TT" : "a");
        });
    }
    // An unknown key leaves the pixmap null; the empty icon is cached as well, so later lookups of
    // that key return it at once.
    QIcon icon = pixmap.isNull() ? QIcon() : QIcon(pixmap);
    icons[key] = icon;
    return icon;
}

// ---------------------------------------------------------------- ImageCombo

ImageCombo::ImageCombo(PageControl& control, QWidget* parent) : ChoiceBox(parent) {
    // activated is emitted only for the user's choice, not for setCurrentIndex, so only real picks
    // reach user_choose with the row index.
    connect(this, &QComboBox::activated, this,
            [this, &control](int index) { forward_from(this, [&] { control.page().user_choose(control, index); }); });
}

void ImageCombo::show_control(PageControl& control) {
    // Signals stay blocked while the combo is refilled and reselected from the model, so nothing
    // here is reported back to the page as a change.
    QSignalBlocker blocker(this);
    const ControlState& state = control.state();
    // The combo is rebuilt only if its count, any item text or any image key differs; the image
    // key is kept under Qt::UserRole + 1 because Qt::UserRole already holds the item key passed to
    // addItem.
    bool same = count() == static_cast<int>(state.items.size());
    for (int i = 0; same && i < count(); ++i) {
        const ListItem& item = state.items[static_cast<size_t>(i)];
        same = itemText(i) == qs(item.text) && itemData(i, Qt::UserRole + 1).toString() == qs(item.image_key);
    }
    if (!same) {
        clear();
        for (const ListItem& item : state.items) {
            addItem(page_icon(item.image_key), qs(item.text), qs(item.key));
            setItemData(count() - 1, qs(item.image_key), Qt::UserRole + 1);
        }
    }
    // state.value is the row to show; -1 leaves no item selected.
    if (currentIndex() != state.value) setCurrentIndex(state.value);
}

// ---------------------------------------------------------------- EffectList

EffectList::EffectList(PageControl& control, QWidget* parent)
    : gui::FocusTellingView<QTreeWidget>(parent), control_(control) {
    setColumnCount(1);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // For a null or non-top-level item, indexOfTopLevelItem gives -1, and that change is ignored.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        const int row = indexOfTopLevelItem(item);
        if (row < 0) return;
        forward_from(this, [&] { control_.page().user_choose(control_, row); });
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        const int row = indexOfTopLevelItem(item);
        forward_from(this, [&] {
            // The double-clicked row is written into the state before user_double_click, so the
            // page reads the right row even if the current item had not been reported yet.
            control_.state().value = row;
            control_.page().user_double_click(control_);
        });
    });
    // Reached when an edited label is committed: the text is read first, then the editable flag is
    // removed under a blocker, because setFlags would emit itemChanged again. Only a
    // CClonenEffekte page receives the new label.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        const int row = indexOfTopLevelItem(item);
        const std::string text = u8(item->text(0));
        {
            QSignalBlocker blocker(this);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        auto* page = dynamic_cast<CClonenEffekte*>(&control_.page());
        if (page != nullptr) forward_from(this, [&] { page->user_label_edit(row, text); });
    });
}

void EffectList::show_control(PageControl& control) {
    QSignalBlocker blocker(this);
    const ControlState& s = control.state();
    // The header is set only when the caption differs, which avoids needless relayouts.
    if (headerItem()->text(0) != qs(s.caption)) setHeaderLabel(qs(s.caption));
    bool same = topLevelItemCount() == static_cast<int>(s.items.size());
    for (int i = 0; same && i < topLevelItemCount(); ++i)
        same = topLevelItem(i)->text(0) == qs(s.items[static_cast<size_t>(i)].text);
    // A rebuild while an editor is open would delete the item being edited, so a changed list
    // waits for a later show_control.
    if (!same && state() != QAbstractItemView::EditingState) {
        clear();
        for (const ListItem& entry : s.items) {
            auto* row = new QTreeWidgetItem(this, QStringList{qs(entry.text)});
            row->setIcon(0, page_icon(entry.image_key));
        }
    }
    // A negative value selects nothing; the list scrolls only when the current item actually
    // changes.
    QTreeWidgetItem* chosen = s.value >= 0 ? topLevelItem(s.value) : nullptr;
    if (itemFromIndex(held_current()) != chosen) {
        setCurrentItem(chosen);
        if (chosen != nullptr) scrollToItem(chosen);
    }
}

// Only EditLabel is handled: the current row becomes editable for this one edit, and the
// itemChanged handler removes the flag again.
void EffectList::view_request(PageControl& control, ViewRequest request) {
    if (request != ViewRequest::EditLabel) return;
    QTreeWidgetItem* row = topLevelItem(control.state().value);
    if (row == nullptr) return;
    {
        QSignalBlocker blocker(this);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    // Once the key that asked for it is handled: the editor keeps the focus.
    QPointer<EffectList> self(this);
    // The QPointer makes the queued call do nothing if the list has been destroyed before it runs.
    QMetaObject::invokeMethod(
        this,
        [self, row] {
            if (self) self->editItem(row, 0);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- PopupMenu

PopupMenu::PopupMenu(PageControl& control, QWidget* parent) : QWidget(parent), control_(control) {}

QMenu* PopupMenu::menu() {
    if (menu_ != nullptr) return menu_;
    // Made on first use, by then a child of its button when it has one: a
    // screen reader is told of it as the button's from the start.
    menu_ = new QMenu(opener_ != nullptr ? static_cast<QWidget*>(opener_.data()) : this);
    // Each action's data is the entry index set in show_control, and that index is what
    // user_choose receives.
    connect(menu_, &QMenu::triggered, this, [this](QAction* action) {
        const int entry = action->data().toInt();
        forward_from(this, [&] { control_.page().user_choose(control_, entry); });
    });
    return menu_;
}

void PopupMenu::show_control(PageControl& control) {
    const ControlState& state = control.state();
    QMenu* entries = menu();
    QList<QAction*> actions = entries->actions();
    // Only the texts are compared, so a change of an image key alone does not rebuild the menu.
    bool same = actions.size() == static_cast<int>(state.items.size());
    for (int i = 0; same && i < actions.size(); ++i)
        same = actions[i]->text() == qs(state.items[static_cast<size_t>(i)].text);
    if (same) return;
    entries->clear();
    for (size_t i = 0; i < state.items.size(); ++i) {
        QAction* action = entries->addAction(page_icon(state.items[i].image_key), qs(state.items[i].text));
        action->setData(static_cast<int>(i));
    }
}

void PopupMenu::opened_by(QAbstractButton& button) {
    opener_ = &button;
    if (menu_ != nullptr) {
        // Passing the current window flags keeps the menu a popup; setParent without flags would
        // reset them.
        menu_->setParent(&button, menu_->windowFlags());
    } else {
        menu();
    }
}

void PopupMenu::view_request(PageControl& control, ViewRequest request) {
    if (request != ViewRequest::PopupMenu) return;
    // The entries are brought up to date first, so the menu never opens with stale items.
    show_control(control);
    QMenu* entries = menu();
    // A click leaves the mouse on the button: the menu opens there. Pressed
    // by the keys, the button may lie anywhere from the mouse: the menu
    // drops down from the button, where the keys are.
    const QPoint mouse = QCursor::pos();
    // Without a button, or with the mouse inside it, the menu opens at the mouse; otherwise it
    // opens at the button's bottom-left corner, mapToGlobal(0, height).
    const bool clicked = opener_ == nullptr || opener_->rect().contains(opener_->mapFromGlobal(mouse));
    gui::open_with_keys(*entries, clicked ? mouse : opener_->mapToGlobal(QPoint(0, opener_->height())));
}

// ---------------------------------------------------------------- PixelBox

PixelBox::PixelBox(std::function<const PictureBuffer&()> picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    setFocusPolicy(Qt::ClickFocus);
}

void PixelBox::show_control(PageControl& control) {
    QColor back;
    // The background is the state's colour when qt_colour can convert it, and the palette's window
    // colour otherwise.
    if (!qt_colour(control.state().back_colour, palette(), back)) back = palette().color(QPalette::Window);
    const PictureBuffer& picture = picture_();
    // The buffer is made afresh for every preview; comparing its content is
    // cheaper than drawing it again for nothing.
    QImage image = picture.empty() ? QImage() : to_image(picture);
    // A repaint is scheduled only if the background or the image content changed.
    if (back != back_ || image != image_) {
        back_ = back;
        image_ = std::move(image);
        update();
    }
}

void PixelBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    // The image is drawn unscaled from the top-left corner; any remaining area shows the
    // background.
    if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void PixelBox::mousePressEvent(QMouseEvent* event) {
    // The press handlers are optional; with none set, presses still go to QWidget's handler, as do
    // moves and releases.
    if (on_press) {
        const QPointF at = event->position();
        forward_from(this, [&] { on_press(static_cast<float>(at.x()), static_cast<float>(at.y())); });
    }
    QWidget::mousePressEvent(event);
}

void PixelBox::mouseMoveEvent(QMouseEvent* event) {
    if (on_move) {
        const QPointF at = event->position();
        forward_from(this, [&] { on_move(static_cast<float>(at.x()), static_cast<float>(at.y())); });
    }
    QWidget::mouseMoveEvent(event);
}

void PixelBox::mouseReleaseEvent(QMouseEvent* event) {
    if (on_release) forward_from(this, [&] { on_release(); });
    QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- GlyphBox

void GlyphBox::set_glyph(const std::string& key) {
    glyph_ = key;
    update();
}

void GlyphBox::paintEvent(QPaintEvent* event) {
    PictureWidget::paintEvent(event);
    QPainter p(this);
    const double w = width();
    const double h = height();
    // The design grid scales with the shorter side: a 48 x 32 box gives u = 2, and the glyph fills
    // 32 x 32 at the top-left.
    const double u = std::min(w, h) / 16.0;  // one pixel of the 16 x 16 design
    const QColor black(0, 0, 0);
    if (glyph_.starts_with("glyph:side:") || glyph_.starts_with("glyph:cell:")) {
        // The code is the text after the last colon, its first letter the column and its second
        // the row: "glyph:cell:LO" gives column 0, row 0, and the bars meet at the top-left
        // corner.
        const std::string code = glyph_.substr(glyph_.rfind(':') + 1);
        const int column = column_of(code[0]);
        const int row = row_of(code[1]);
        // Start offsets of a 2u-thick bar at the left or top (2u), the middle (7u) and the right
        // or bottom (12u).
        const double at[] = {2 * u, 7 * u, 12 * u};
        if (glyph_.starts_with("glyph:cell:")) {
            // Two bars meeting at the corner, edge or centre the cell stands for.
            p.fillRect(QRectF(2 * u, at[row], 12 * u, 2 * u), black);
            p.fillRect(QRectF(at[column], 2 * u, 2 * u, 12 * u), black);
        } else if (column == 1 || row == 1) {
            // A side: a bar along it.
            if (row == 1) p.fillRect(QRectF(at[column], 2 * u, 2 * u, 12 * u), black);
            else p.fillRect(QRectF(2 * u, at[row], 12 * u, 2 * u), black);
        } else {
            // A corner: an angle into it.
            const double x = column == 0 ? 2 * u : 7 * u;
            // For column 2 and row 2 both starts are 7u: a horizontal bar at y = 12u and a
            // vertical one at x = 12u, each 7u long, make an angle into the bottom-right corner.
            const double y = row == 0 ? 2 * u : 7 * u;
            p.fillRect(QRectF(x, at[row], 7 * u, 2 * u), black);
            p.fillRect(QRectF(at[column], y, 2 * u, 7 * u), black);
        }
    } else if (glyph_.starts_with("glyph:rotate")) {
        // A card turned by a quarter turn clockwise (0), a half turn (1) or a
        // quarter turn counter-clockwise (2), with an arrow round it.
        const int code = glyph_.back() - '0';
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(w * 0.2, h * 0.2, w * 0.6, h * 0.6);
        p.setPen(QPen(QColor(40, 70, 130), std::max(1.5, w / 30)));
        const int span = code == 1 ? 180 : 90;
        const int start = 90;
        // Qt's angles are in sixteenths of a degree and run counter-clockwise, so the arc starts
        // at 12 o'clock and a negative span turns clockwise: code 0 ends at 3 o'clock, code 1 at 6
        // o'clock, code 2 at 9 o'clock.
        p.drawArc(box, start * 16, (code == 2 ? span : -span) * 16);
        const double angle = (start + (code == 2 ? span : -span)) * 3.14159265 / 180.0;
        // The sine is subtracted because screen y grows downwards; the dot marks the arc's end as
        // the arrow's tip.
        const QPointF tip(box.center().x() + box.width() / 2 * std::cos(angle),
                          box.center().y() - box.height() / 2 * std::sin(angle));
        p.setBrush(QColor(40, 70, 130));
        p.drawEllipse(tip, w / 18, w / 18);
        QFont font = p.font();
        font.setPixelSize(static_cast<int>(h / 5));
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, code == 1 ? "180°" : "90°");
    } else if (glyph_ == "glyph:direction") {
        QFont font("DejaVu Serif");
        font.setPixelSize(static_cast<int>(h * 0.8));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(40, 40, 40));
        p.drawText(rect(), Qt::AlignCenter, "A");
    }
    // The painter must end before paint_focus_frame paints, since a widget takes only one active
    // painter at a time.
    p.end();
    // The keys' frame stays visible over the glyph.
    paint_focus_frame(*this);
}

// ---------------------------------------------------------------- NestedPageView

NestedPageView::NestedPageView(OptionPage& page, QWidget* parent) : QWidget(parent) {
    // The nested form uses this same factory, so nested pages get the same special widgets. Its
    // actions are forwarded through the form around this view.
    form_ = new FormView(page, this, option_page_widgets());
    form_->set_forwarder([this](const std::function<void()>& action) { forward_from(parentWidget(), action); });
    // What the generic sliders leave out: ticks every ten positions, and a
    // page step of one where the range is that short.
    for (const auto& control : page.all_controls()) {
        if (control->control_kind() == PageControlKind::Slider) {
            if (auto* slider = qobject_cast<QSlider*>(form_->widget_of(*control))) {
                slider->setTickPosition(QSlider::TicksBelow);
                slider->setTickInterval(10);
                // Only these two sliders, found by name, get a page step of one.
                if (control->name() == "CrackleModeSlider" || control->name() == "ÖlbildPinselbreiteSlider")
                    slider->setPageStep(1);
            }
        }
        if (control->control_kind() == PageControlKind::MultiLineTextBox) {
            // Multi-line text boxes get the system's fixed-pitch font.
            if (QWidget* box = form_->widget_of(*control)) box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        }
    }
}

void NestedPageView::show_control(PageControl&) {
    // The nested form always fills this view; refresh then shows the nested page's current state.
    if (form_->geometry() != rect()) form_->setGeometry(rect());
    form_->refresh();
}

void NestedPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The host widens the editor when its captions need more room.
    if (form_->geometry() != rect()) form_->setGeometry(rect());
}

// ---------------------------------------------------------------- the factory

FormView::WidgetFactory option_page_widgets() {
    // The checks run in order and the first widget found wins: the page's own factory, then the
    // effect page's names, the frame and stamp previews, the icon combos, and the glyph boxes.
    return [](PageControl& control, QWidget* parent) -> QWidget* {
        OptionPage& page = control.page();
        const ControlState& state = control.state();
        const std::string& name = control.name();
        // The script editor the script module and file filter pages embed.
        if (const FormView::WidgetFactory editor = page_widget_factory(page)) {
            // If the page's factory gives no widget for this control, the checks below still
            // apply.
            if (QWidget* widget = editor(control, parent)) return widget;
        }
        if (auto* effects = dynamic_cast<CClonenEffekte*>(&page)) {
            // A non-null editor for this name means the control hosts a whole nested option page.
            if (OptionPage* editor = effects->editor(name)) return new NestedPageView(*editor, parent);
            if (name == "ListViewCloneEffekte") return new EffectList(control, parent);
            if (name == "pEffektMenü") return new PopupMenu(control, parent);
            if (name == "BeispielImage")
                return new PixelBox([effects]() -> const PictureBuffer& { return effects->vorschau(); }, parent);
        }
        if (auto* frame = dynamic_cast<CRahmen*>(&page); frame != nullptr && name == "RahmenBild")
            return new PixelBox([frame]() -> const PictureBuffer& { return frame->vorschau(); }, parent);
        if (auto* stamp = dynamic_cast<CBildStempel*>(&page); stamp != nullptr && name == "StempelBildWahl") {
            auto* box = new PixelBox([stamp]() -> const PictureBuffer& { return stamp->vorschau(); }, parent);
            // The stamp preview passes the mouse position in widget pixels, as floats, on to the
            // page.
            box->on_press = [stamp](float x, float y) { stamp->user_mouse_down(x, y); };
            box->on_move = [stamp](float x, float y) { stamp->user_mouse_move(x, y); };
            box->on_release = [stamp] { stamp->user_mouse_release(); };
            return box;
        }
        const bool image_combo = dynamic_cast<CClonen*>(&page) != nullptr ||
                                 dynamic_cast<CClonenEffekte*>(&page) != nullptr ||
                                 dynamic_cast<CTextStempel*>(&page) != nullptr ||
                                 dynamic_cast<CBildEffekte*>(&page) != nullptr;
        // Combo boxes on these four page types get icons from the items' image keys.
        if (image_combo && control.control_kind() == PageControlKind::ComboBox) return new ImageCombo(control, parent);
        if (control.control_kind() == PageControlKind::PictureBox && state.picture.starts_with("glyph:")) {
            auto* box = new GlyphBox(parent);
            box->set_glyph(state.picture);
            // A click on the glyph goes to the page as user_click, forwarded like any other user
            // action.
            QObject::connect(box, &PictureWidget::clicked, box,
                             [box, &control] { forward_from(box, [&] { control.page().user_click(control); }); });
            return box;
        }
        return nullptr;
    };
}

}  // namespace galvora
