#include "gui/options/form_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QChildEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "gui/accessible_roles.h"
#include "gui/focus_telling_view.h"
#include "gui/options/item_icons.h"
#include "gui/options/picture_widget.h"
#include "gui/options/qt_bridge.h"
#include "options/option_page.h"

namespace galvora {

namespace {

// The selection of a text widget in characters: start and length.
std::pair<int32_t, int32_t> selection_of(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString text = line->text();
        if (line->hasSelectedText()) {
            const int start = line->selectionStart();
            const int32_t from = character_offset(text, start);
            return {from, character_offset(text, start + line->selectedText().size()) - from};
        }
        return {character_offset(text, line->cursorPosition()), 0};
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString text = edit->toPlainText();
        const QTextCursor cursor = edit->textCursor();
        const int32_t from = character_offset(text, cursor.selectionStart());
        return {from, character_offset(text, cursor.selectionEnd()) - from};
    }
    return {0, 0};
}

// Ctrl+Tab and Ctrl+Shift+Tab: the keys that leave a box of several lines,
// where Tab itself may belong to the text (the script editor indents with it).
bool leaves_text_box(const QKeyEvent& key) {
    if (!(key.modifiers() & Qt::ControlModifier) || (key.modifiers() & Qt::AltModifier)) return false;
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

// Gives the focus to the next (or previous) control of the window, as Tab
// does in a box that does not take it.
class FocusChain : public QWidget {
public:
    static void move_on(QWidget* from, bool forward) { (from->*(&FocusChain::focusNextPrevChild))(forward); }
};

void select_in(QWidget* widget, int32_t start, int32_t length) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        const QString text = line->text();
        const int from = utf16_offset(text, start);
        const int to = utf16_offset(text, start + length);
        if (to > from) {
            line->setSelection(from, to - from);
        } else {
            line->setCursorPosition(from);
        }
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString text = edit->toPlainText();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(utf16_offset(text, start));
        cursor.setPosition(utf16_offset(text, start + length), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
}

// The part in the nearest row below (or above) `from` that stands in its
// column, among the parts of a grid; `from` itself when there is none. A row
// left empty in that column is passed (the centre of a frame's sides).
QWidget* in_next_row(const std::vector<QWidget*>& parts, QWidget* from, bool down) {
    QWidget* window = from->window();
    const QRect at(from->mapTo(window, QPoint(0, 0)), from->size());
    QWidget* next = from;
    int nearest = 0;
    for (QWidget* part : parts) {
        const QRect place(part->mapTo(window, QPoint(0, 0)), part->size());
        const int distance = down ? place.top() - at.top() : at.top() - place.top();
        const bool beyond = down ? place.top() > at.bottom() : place.bottom() < at.top();
        const bool same_column = place.left() <= at.right() && at.left() <= place.right();
        if (!beyond || !same_column || (next != from && distance >= nearest)) continue;
        next = part;
        nearest = distance;
    }
    return next;
}

// Where a combo box item keeps the key of its picture.
constexpr int kImageRole = Qt::UserRole + 1;

// The little vertical scroll bar beside a number box, a spinner: its upper
// arrow, the Up key and the wheel turned up raise the number, as an up
// arrow does everywhere else, and its handle stands higher the larger the
// number. (A plain vertical scroll bar's upper arrow goes towards its
// minimum, as a document scrolls up.) Tab reaches it, as it does any
// other control that sets a value, unless the number box beside it takes
// its keys (ControlState::tab_stop).
class SpinnerBar : public QScrollBar {
public:
    explicit SpinnerBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
        setInvertedAppearance(true);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QAbstractSlider::actionTriggered, this, &SpinnerBar::turn_round);
    }

    // The number box beside it that takes its keys: a screen reader hears
    // the box as the number's spin box, and is told each new value there.
    void turned_from(QLineEdit& box) {
        box_ = &box;
        gui::tell_as_spin_box(box, *this);
    }

protected:
    // Also when the model set the value (the view shows it with its signals blocked).
    void sliderChange(SliderChange change) override {
        QScrollBar::sliderChange(change);
        if (change != SliderValueChange || box_ == nullptr || !QAccessible::isActive()) return;
        QAccessibleValueChangeEvent event(box_, value());
        QAccessible::updateAccessibility(&event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Up         ? singleStep()
                         : event->key() == Qt::Key_Down     ? -singleStep()
                         : event->key() == Qt::Key_PageUp   ? pageStep()
                         : event->key() == Qt::Key_PageDown ? -pageStep()
                                                            : 0;
        if (step == 0 || event->modifiers() != Qt::NoModifier) return QScrollBar::keyPressEvent(event);
        setValue(value() + step);
        event->accept();
    }

private:
    QPointer<QLineEdit> box_;

    // The arrows and the groove step the other way round; a drag and the
    // wheel already follow the handle.
    void turn_round(int action) {
        const int now = value();
        switch (action) {
            case SliderSingleStepAdd:
                setSliderPosition(now - singleStep());
                break;
            case SliderSingleStepSub:
                setSliderPosition(now + singleStep());
                break;
            case SliderPageStepAdd:
                setSliderPosition(now - pageStep());
                break;
            case SliderPageStepSub:
                setSliderPosition(now + pageStep());
                break;
            default:
                break;
        }
    }
};

// Puts a text the model changed into the box as one edit of its own: what the
// user typed before stays undoable.
void replace_keeping_undo(QPlainTextEdit* edit, const QString& text) {
    const QString old = edit->toPlainText();
    const int shorter = static_cast<int>(std::min(old.size(), text.size()));
    int prefix = 0;
    while (prefix < shorter && old.at(prefix) == text.at(prefix)) ++prefix;
    if (prefix > 0 && old.at(prefix - 1).isHighSurrogate()) --prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && old.at(old.size() - 1 - suffix) == text.at(text.size() - 1 - suffix)) ++suffix;
    if (suffix > 0 && old.at(old.size() - suffix).isLowSurrogate()) --suffix;
    QTextCursor cursor(edit->document());
    cursor.beginEditBlock();
    cursor.setPosition(prefix);
    cursor.setPosition(static_cast<int>(old.size()) - suffix, QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(prefix, text.size() - prefix - suffix));
    cursor.endEditBlock();
}

void set_colours(QWidget* widget, const ControlState& state, QPalette::ColorRole back_role) {
    QPalette palette = widget->parentWidget() != nullptr ? widget->parentWidget()->palette() : QApplication::palette();
    QColor colour;
    const bool back = qt_colour(state.back_colour, palette, colour);
    if (back) palette.setColor(back_role, colour);
    if (qt_colour(state.fore_colour, palette, colour)) {
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
    }
    if (widget->palette() != palette) widget->setPalette(palette);
    if (back_role == QPalette::Window && widget->autoFillBackground() != back) widget->setAutoFillBackground(back);
}

// The width a control needs to show a caption whole in the widget's font:
// the text with the box or indicator beside it and the widget's frame. 0 for
// controls without a caption.
int caption_width(const PageControl& control, QWidget* widget, const QString& caption) {
    if (caption.isEmpty()) return 0;
    const QFontMetrics metrics = widget->fontMetrics();
    switch (control.control_kind()) {
        case PageControlKind::Label: {
            int widest = 0;
            for (const QString& line : caption.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
            const auto* label = static_cast<QLabel*>(widget);
            return widest + 2 * (label->margin() + label->frameWidth()) + 2;
        }
        case PageControlKind::CheckBox:
        case PageControlKind::OptionButton: {
            // The box or indicator and its spacing, as the widget's own size has them.
            QString shown = static_cast<const QAbstractButton*>(widget)->text();
            shown.remove('&');
            return widget->sizeHint().width() - metrics.horizontalAdvance(shown) + metrics.horizontalAdvance(caption);
        }
        case PageControlKind::Button: {
            QString shown = caption;
            shown.remove('&');
            const int frame = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
            return metrics.horizontalAdvance(shown) + 2 * frame + 8;
        }
        case PageControlKind::Frame:
            return metrics.horizontalAdvance(caption) + 3 * metrics.averageCharWidth();
        default:
            return 0;
    }
}

// The width for the widest of the captions the control shows: the one it
// shows now and those it shows in other states.
int caption_width(const PageControl& control, QWidget* widget) {
    int widest = caption_width(control, widget, qs(control.state().caption));
    for (const std::string& other : control.state().other_captions)
        widest = std::max(widest, caption_width(control, widget, qs(other)));
    return widest;
}

// A screen reader on this desktop calls a combo box by the entry it shows
// and by the label that names it: a name of the page's own (a chooser with
// no caption beside it) goes into a label of the box that is not shown.
void name_by_label(QComboBox* combo, const QString& name) {
    QWidget* parent = combo->parentWidget();
    if (parent == nullptr) return;
    const QString label_name = combo->objectName() + "#name";
    auto* label = parent->findChild<QLabel*>(label_name, Qt::FindDirectChildrenOnly);
    if (label == nullptr) {
        if (name.isEmpty()) return;
        label = new QLabel(parent);
        label->setObjectName(label_name);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        label->setBuddy(combo);
    }
    if (label->text() != name) label->setText(name);
}

// The width a number box needs to show its number whole: the box's smallest
// size holds one widest character within its frame; the number takes that
// character's place, with the margin the box keeps on either side of its
// text and the caret. 0 for other controls.
int number_width(const PageControl& control, const QWidget* widget) {
    const auto* line = qobject_cast<const QLineEdit*>(widget);
    if (!control.state().number || line == nullptr || line->text().isEmpty()) return 0;
    const QFontMetrics metrics = line->fontMetrics();
    constexpr int kTextMargin = 2;
    constexpr int kCaret = 1;
    return line->minimumSizeHint().width() - metrics.maxWidth() + metrics.horizontalAdvance(line->text()) +
           2 * kTextMargin + kCaret;
}

// Where the controls of one page go, in pixels relative to their containers.
// They start at the page's positions; a control whose caption (or a number
// box whose number) does not fit is widened, and everything that stands to its right in the same rows moves
// right by as much, so the arrangement stays and nothing comes to lie on
// anything else. A frame or picture box whose controls moved grows with
// them, which is a widening one level up.
class FittedPlaces {
public:
    struct Place {
        PageControl* control;
        QWidget* widget;
        QRect rect;
        int needed = 0;
    };

    // With `every_state`, the controls the page hides now count as well, each
    // where it stands (alternatives in one place do not push each other): the
    // room the page's widest state needs.
    FittedPlaces(const std::vector<std::pair<PageControl*, QWidget*>>& order, const WindowControl& root,
                 int root_width, const std::map<const WindowControl*, QWidget*>& widgets, int tpp,
                 bool every_state = false)
        : root_(root), root_width_(root_width), every_state_(every_state) {
        places_.reserve(order.size());
        for (const auto& [control, widget] : order) {
            const WindowControl* container = control->container();
            if (container == nullptr || widgets.find(container) == widgets.end()) container = &root;
            children_[container].push_back(places_.size());
            index_[control] = places_.size();
            own_widgets_.insert(widget);
            places_.push_back({control, widget, to_px(control->state().place, tpp)});
        }
    }

    // Fits every container from the innermost out; the pixels the page's
    // own controls grew by to the right.
    int fit() { return fit(&root_); }

    const QRect& rect_of(size_t i) const { return places_[i].rect; }

private:
    // Pixels by which two controls in one row may touch and still count as
    // standing side by side.
    static constexpr int kTouch = 2;

    // Controls without a caption whose width is only room for what they show.
    static bool gives_way(PageControlKind kind) {
        return kind == PageControlKind::TextBox || kind == PageControlKind::MultiLineTextBox ||
               kind == PageControlKind::ComboBox || kind == PageControlKind::ListBox;
    }

    int width_of(const WindowControl* container) const {
        if (container == &root_) return root_width_;
        const auto it = index_.find(static_cast<const PageControl*>(container));
        return it != index_.end() ? places_[it->second].rect.width() : root_width_;
    }

    static bool same_rows(const QRect& a, const QRect& b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

    int fit(const WindowControl* container) {
        auto found = children_.find(container);
        if (found == children_.end()) return 0;
        std::vector<size_t> shown;
        for (size_t i : found->second)
            if (every_state_ || places_[i].control->state().visible) shown.push_back(i);
        if (shown.empty()) return 0;
        int design_right = 0;
        for (size_t i : shown) design_right = std::max(design_right, places_[i].rect.x() + places_[i].rect.width());

        for (size_t i : shown) {
            Place& p = places_[i];
            int needed = std::max(caption_width(*p.control, p.widget), number_width(*p.control, p.widget));
            const PageControlKind kind = p.control->control_kind();
            if (dynamic_cast<const ScrollBox*>(p.widget) != nullptr) {
                // Its controls scroll within it: the box keeps its width.
                fit(p.control);
            } else if (kind == PageControlKind::Frame || kind == PageControlKind::PictureBox) {
                needed = std::max(needed, p.rect.width() + fit(p.control));
                // A page shown in a box of this view (the options dialog's
                // page boxes) widens the box as a nested editor its place.
                for (const FormView* page : p.widget->findChildren<FormView*>(Qt::FindDirectChildrenOnly))
                    if (!own_widgets_.contains(page)) needed = std::max(needed, page->x() + page->width());
            }
            if (const auto* custom = dynamic_cast<const CustomControl*>(p.widget); custom != nullptr)
                needed = std::max(needed, p.rect.width() + custom->extra_width());
            if (const auto* nested = qobject_cast<const FormView*>(p.widget))
                needed = std::max(needed, p.rect.width() + nested->extra_width());
            p.needed = needed;
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [this](size_t a, size_t b) { return places_[a].rect.x() < places_[b].rect.x(); });
        for (size_t i : shown) {
            const int delta = places_[i].needed - places_[i].rect.width();
            if (delta <= 0) continue;
            const QRect before = places_[i].rect;
            places_[i].rect.setWidth(places_[i].needed);
            // What stands to the right of the control, or of what moves with
            // it, in the same rows; and what lies over a moving control (the
            // percent label over its slider) goes along.
            std::vector<size_t> moving{i};
            std::vector<bool> taken(places_.size(), false);
            taken[i] = true;
            for (size_t m = 0; m < moving.size(); ++m) {
                const QRect mover = moving[m] == i ? before : places_[moving[m]].rect;
                for (size_t j : shown) {
                    if (taken[j]) continue;
                    const QRect& other = places_[j].rect;
                    const bool beside = other.x() > mover.x() && other.x() >= mover.x() + mover.width() - kTouch &&
                                        same_rows(other, mover);
                    const bool over = !every_state_ && other.x() >= mover.x() && other.intersects(mover);
                    if (beside || over) {
                        taken[j] = true;
                        moving.push_back(j);
                    }
                }
            }
            for (size_t m = 1; m < moving.size(); ++m) places_[moving[m]].rect.translate(delta, 0);
            // A box that reached to the edge gives up what it was pushed past
            // it, as far as it stays usable (a number box showing its whole
            // number), before the page grows.
            const int edge = width_of(container);
            for (size_t m = 1; m < moving.size(); ++m) {
                Place& q = places_[moving[m]];
                const int right = q.rect.x() + q.rect.width();
                if (!gives_way(q.control->control_kind()) || right <= edge || right - delta > edge) continue;
                const int least = std::max({q.widget->minimumSizeHint().width(), q.rect.width() / 2,
                                            number_width(*q.control, q.widget)});
                q.rect.setWidth(std::min(q.rect.width(), std::max(least, edge - q.rect.x())));
            }
        }
        int right = 0;
        for (size_t i : shown) right = std::max(right, places_[i].rect.x() + places_[i].rect.width());
        // A frame keeps its design margin on the right; the page uses the room
        // it has beyond its controls before it grows.
        const int grown = std::max(0, right - (container == &root_ ? std::max(design_right, root_width_) : design_right));

        // A caption standing over the top edge of a slider below it takes
        // that edge: the slider starts under the caption.
        for (size_t s : shown) {
            Place& slider = places_[s];
            if (slider.control->control_kind() != PageControlKind::Slider) continue;
            for (size_t l : shown) {
                const QRect& label = places_[l].rect;
                if (places_[l].control->control_kind() != PageControlKind::Label || !label.intersects(slider.rect) ||
                    label.top() >= slider.rect.top())
                    continue;
                slider.rect.setTop(std::min(label.y() + label.height(), slider.rect.bottom()));
            }
        }

        // A caption that reaches past its frame's edge by design is cut there
        // when its text still fits.
        if (container != &root_) {
            const int width = width_of(container) + grown;
            for (size_t i : shown) {
                QRect& r = places_[i].rect;
                if (r.x() + r.width() > width && places_[i].needed > 0 && places_[i].needed <= width - r.x())
                    r.setWidth(width - r.x());
            }
        }
        return grown;
    }

    const WindowControl& root_;
    int root_width_;
    bool every_state_;
    std::vector<Place> places_;
    std::map<const WindowControl*, std::vector<size_t>> children_;
    std::map<const PageControl*, size_t> index_;
    std::set<const QWidget*> own_widgets_;
};

}  // namespace

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (takes_clicks_) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    if (takes_clicks_) {
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    paint_focus_frame(*this);
}

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), holder_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    // The box shows the window's background, as a plain box does.
    viewport()->setAutoFillBackground(false);
    holder_->setAutoFillBackground(false);
    setWidget(holder_);
    holder_->installEventFilter(this);
    fit_holder();
    // A control the keys reach is scrolled into view, also when the focus
    // comes from outside the box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && holder_->isAncestorOf(now)) ensureWidgetVisible(now, 8, 8);
    });
}

bool ScrollBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (watched == holder_)
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                    child->installEventFilter(this);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (watched != holder_) fit_holder();
            break;
        default:
            break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollBox::fit_holder() {
    // As large as the controls reach; where that is more than the box has,
    // the scroll bars appear.
    QSize reach(0, 0);
    for (QObject* object : holder_->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || child->isHidden()) continue;
        reach = reach.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
    }
    if (holder_->size() != reach) holder_->resize(reach);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            showPopup();
            return;
        default:
            break;
    }
    const QString text = event->text();
    if (plain && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
        showPopup();
        view()->keyboardSearch(text);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

void ChoiceBox::hidePopup() {
    QComboBox::hidePopup();
    // Once the entry the keys chose is taken (the list closes first); it
    // opens on the box's own entry again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (view()->isVisible()) return;
            QItemSelectionModel* list = view()->selectionModel();
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        },
        Qt::QueuedConnection);
}

int FormView::twips_per_pixel() {
    const QScreen* screen = QApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    return std::max(1, static_cast<int>(1440.0 / (dpi > 0 ? dpi : 96.0)));
}

FormView::FormView(OptionPage& page, QWidget* parent, WidgetFactory factory) : QWidget(parent), page_(page) {
    build(factory);
    refresh();
}

void FormView::build(const WidgetFactory& factory) {
    widgets_[&page_.root()] = this;
    for (const auto& owned : page_.all_controls()) {
        PageControl& control = *owned;
        auto parent_it = widgets_.find(control.container());
        QWidget* parent = parent_it != widgets_.end() ? parent_it->second : this;
        if (auto* scrolling = dynamic_cast<ScrollBox*>(parent)) parent = scrolling->holder();
        QWidget* widget = factory ? factory(control, parent) : nullptr;
        if (auto* nested = qobject_cast<FormView*>(widget))
            nested->set_forwarder([this](const std::function<void()>& action) { forward(action); });
        if (widget == nullptr) widget = make(control, parent);
        widget->setObjectName(qs(control.id()));
        if (!control.state().tab_stop) widget->setFocusPolicy(Qt::NoFocus);
        widgets_[&control] = widget;
        controls_[widget] = &control;
        order_.emplace_back(&control, widget);
        watch(widget, control);
        const PageControlKind kind = control.control_kind();
        if ((kind == PageControlKind::Label || kind == PageControlKind::PictureBox) &&
            page_.answers(control, ControlEvent::Click)) {
            clickable_.emplace_back(&control, widget);
            answering_.insert(&control);
            if (auto* picture = qobject_cast<PictureWidget*>(widget)) picture->set_takes_clicks(true);
        }
    }
    link_labels();
    link_menus_and_spinners();
}

void FormView::link_menus_and_spinners() {
    for (size_t i = 0; i < order_.size(); ++i) {
        const auto [control, widget] = order_[i];
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && !control->state().opens_menu.empty()) {
            for (const auto& [other, menu] : order_)
                if (auto* custom = dynamic_cast<CustomControl*>(menu); custom != nullptr && other->id() == control->state().opens_menu)
                    custom->opened_by(*button);
        }
        auto* spinner = dynamic_cast<SpinnerBar*>(widget);
        if (spinner == nullptr) continue;
        if (control->state().tab_stop) {
            gui::tell_as_spin_box(*spinner);
            continue;
        }
        const PageControl* before = i > 0 ? order_[i - 1].first : nullptr;
        auto* box = i > 0 ? qobject_cast<QLineEdit*>(order_[i - 1].second) : nullptr;
        if (box != nullptr && before->state().number && before->container() == control->container())
            spinner->turned_from(*box);
    }
}

bool FormView::is_part(const PageControl& control) const {
    return !control.state().description.empty() && answering_.count(&control) != 0;
}

const WindowControl* FormView::part_group(const PageControl& control) const {
    const WindowControl* group = control.container();
    for (const WindowControl* above = control.container(); above != nullptr; above = above->container()) {
        const auto* box = dynamic_cast<const PageControl*>(above);
        if (box == nullptr) break;
        if (is_part(*box)) group = box->container();
    }
    return group;
}

std::vector<QWidget*> FormView::parts_beside(const PageControl& control) const {
    const WindowControl* group = part_group(control);
    // A layout moves whole blocks (the navigation strip before or after the
    // content): the keys follow where the blocks are drawn.
    std::vector<std::pair<int, QWidget*>> parts;
    for (const auto& [other, widget] : clickable_) {
        if (!is_part(*other) || !widget->isVisibleTo(window()) || part_group(*other) != group) continue;
        const PageControl* block = other;
        for (const WindowControl* up = other->container(); up != nullptr && up != group; up = up->container()) {
            const auto* holder = dynamic_cast<const PageControl*>(up);
            if (holder == nullptr || is_part(*holder)) break;
            block = holder;
        }
        const QWidget* drawn = widget_of(*block);
        parts.emplace_back(drawn != nullptr ? drawn->mapTo(window(), QPoint(0, 0)).y() : 0, widget);
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> ordered;
    for (const auto& part : parts) ordered.push_back(part.second);
    return ordered;
}

void FormView::set_part_tab_stops() {
    // Per group the part that has the focus, else the current one, else the
    // first, among the parts this view shows (an editor nested in a page may
    // be shown only after it is filled).
    std::map<const WindowControl*, std::pair<int, QWidget*>> stops;
    for (const auto& [control, widget] : clickable_) {
        if (!is_part(*control) || !widget->isVisibleTo(this)) continue;
        const int rank = widget->hasFocus() ? 2 : control->state().current_part ? 1 : 0;
        const auto [stop, first] = stops.try_emplace(part_group(*control), rank, widget);
        if (!first && rank > stop->second.first) stop->second = {rank, widget};
    }
    std::set<const QWidget*> tab_stops;
    for (const auto& [group, stop] : stops) tab_stops.insert(stop.second);
    for (const auto& [control, widget] : clickable_) {
        const Qt::FocusPolicy policy = tab_stops.count(widget) != 0 ? Qt::TabFocus : Qt::NoFocus;
        if (widget->focusPolicy() != policy) widget->setFocusPolicy(policy);
    }
}

bool FormView::part_key(PageControl& control, QWidget* widget, const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            forward([&] { page_.user_click(control); });
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const std::vector<QWidget*> parts = parts_beside(control);
            const auto at = std::find(parts.begin(), parts.end(), widget);
            if (at == parts.end()) return true;
            QWidget* to = widget;
            if (key.key() == Qt::Key_Home) {
                to = parts.front();
            } else if (key.key() == Qt::Key_End) {
                to = parts.back();
            } else if ((key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) &&
                       (control.state().choice || control.state().toggle)) {
                to = in_next_row(parts, widget, key.key() == Qt::Key_Down);
            } else if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Up) {
                if (at != parts.begin()) to = *(at - 1);
            } else if (at + 1 != parts.end()) {
                to = *(at + 1);
            }
            if (to != widget) to->setFocus(Qt::OtherFocusReason);
            return true;
        }
        default:
            return false;
    }
}

void FormView::link_labels() {
    auto names_a_field = [](PageControlKind kind) {
        return kind == PageControlKind::TextBox || kind == PageControlKind::MultiLineTextBox ||
               kind == PageControlKind::ComboBox || kind == PageControlKind::ListBox ||
               kind == PageControlKind::Slider;
    };
    for (size_t i = 0; i + 1 < order_.size(); ++i) {
        const auto [control, widget] = order_[i];
        const auto [next, field] = order_[i + 1];
        auto* label = qobject_cast<QLabel*>(widget);
        if (label == nullptr || control->control_kind() != PageControlKind::Label || control->state().caption.empty() ||
            next->container() != control->container() || !names_a_field(next->control_kind()))
            continue;
        const TwipRect& at = control->state().place;
        const TwipRect& to = next->state().place;
        const bool beside = to.top < at.top + at.height && at.top < to.top + to.height && to.left >= at.left;
        const bool below = to.top >= at.top + at.height / 2 && std::abs(to.left - at.left) <= 120;
        if (beside || below) labelled_.push_back({label, next, field});
    }
}

void FormView::show_labels() {
    for (const Labelled& l : labelled_) {
        // A field the page calls otherwise is not named by the label before
        // it, unless its name holds the label's words (a box "Offset X"
        // after its "X"): the word at a scale's end ("poor") names no slider.
        const ControlState& field = l.field->state();
        const std::string& own = field.description.empty() ? field.accessible_name : field.description;
        QWidget* buddy =
            own.empty() || qs(own).contains(qs(control_of(l.label)->state().caption)) ? l.field_widget : nullptr;
        if (l.label->buddy() != buddy) l.label->setBuddy(buddy);
    }
}

QWidget* FormView::make(PageControl& control, QWidget* parent) {
    switch (control.control_kind()) {
        case PageControlKind::Label: {
            auto* label = new ClickLabel(parent);
            // Set before anything of the label is shown: a screen reader is
            // told of one that answers clicks as of a part from the start.
            label->set_takes_clicks(page_.answers(control, ControlEvent::Click));
            // Captions are text, also when they look like markup ("<td>").
            label->setTextFormat(Qt::PlainText);
            connect(label, &ClickLabel::clicked, this, [this, &control] { forward([&] { page_.user_click(control); }); });
            return label;
        }
        case PageControlKind::CheckBox: {
            auto* box = new QCheckBox(parent);
            connect(box, &QCheckBox::clicked, this, [this, &control] { forward([&] { page_.user_click(control); }); });
            return box;
        }
        case PageControlKind::OptionButton: {
            auto* button = new QRadioButton(parent);
            button->setAutoExclusive(false);
            connect(button, &QRadioButton::clicked, this,
                    [this, &control] { forward([&] { page_.user_click(control); }); });
            return button;
        }
        case PageControlKind::TextBox: {
            auto* line = new QLineEdit(parent);
            connect(line, &QLineEdit::textEdited, this, [this, &control, line](const QString& text) {
                forward([&] {
                    report_caret(control, line);
                    page_.user_text(control, u8(text));
                });
            });
            connect(line, &QLineEdit::cursorPositionChanged, this, [this, &control, line] { report_caret(control, line); });
            return line;
        }
        case PageControlKind::MultiLineTextBox: {
            auto* edit = new QPlainTextEdit(parent);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            // Tab moves on, as in every other box; a page that wants the key
            // (indentation) takes it in its KeyDown handler.
            edit->setTabChangesFocus(true);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, &control, edit] {
                forward([&] {
                    report_caret(control, edit);
                    page_.user_text(control, u8(edit->toPlainText()));
                });
            });
            connect(edit, &QPlainTextEdit::cursorPositionChanged, this,
                    [this, &control, edit] { report_caret(control, edit); });
            edit->viewport()->installEventFilter(this);
            controls_[edit->viewport()] = &control;
            return edit;
        }
        case PageControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            button->setDefault(false);
            if (!control.state().opens_menu.empty()) gui::tell_as_menu_button(*button);
            connect(button, &QPushButton::clicked, this, [this, &control, button] {
                // A button pressed by its key leaves the focus where it was;
                // the edit that has it is finished first, as a click finishes it.
                if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus != button)
                    finish_edit(focus);
                forward([&] { page_.user_click(control); });
            });
            return button;
        }
        case PageControlKind::Frame:
            return new QGroupBox(parent);
        case PageControlKind::PictureBox: {
            if (control.state().scrolls) return new ScrollBox(parent);
            auto* picture = new PictureWidget(parent);
            connect(picture, &PictureWidget::clicked, this,
                    [this, &control] { forward([&] { page_.user_click(control); }); });
            return picture;
        }
        case PageControlKind::ComboBox: {
            auto* combo = new ChoiceBox(parent);
            connect(combo, &QComboBox::activated, this,
                    [this, &control](int index) { forward([&] { page_.user_choose(control, index); }); });
            return combo;
        }
        case PageControlKind::ListBox: {
            auto* list = new gui::FocusTellingView<QListWidget>(parent);
            connect(list, &QListWidget::currentRowChanged, this,
                    [this, &control](int row) { forward([&] { page_.user_choose(control, row); }); });
            return list;
        }
        case PageControlKind::Slider:
        case PageControlKind::ScrollBar: {
            QAbstractSlider* slider = control.control_kind() == PageControlKind::Slider
                                          ? static_cast<QAbstractSlider*>(new QSlider(Qt::Horizontal, parent))
                                          : static_cast<QAbstractSlider*>(new SpinnerBar(parent));
            connect(slider, &QAbstractSlider::valueChanged, this,
                    [this, &control](int value) { forward([&] { page_.user_value(control, value); }); });
            return slider;
        }
        case PageControlKind::Custom:
            break;
    }
    return new QWidget(parent);
}

void FormView::watch(QWidget* widget, PageControl& control) {
    widget->installEventFilter(this);
    (void)control;
}

PageControl* FormView::control_of(const QObject* widget) const {
    auto it = controls_.find(widget);
    return it != controls_.end() ? it->second : nullptr;
}

QWidget* FormView::widget_of(const PageControl& control) const {
    auto it = widgets_.find(&control);
    return it != widgets_.end() ? it->second : nullptr;
}

QWidget* FormView::holder_of(const PageControl& control) const {
    QWidget* widget = widget_of(control);
    if (auto* scrolling = dynamic_cast<ScrollBox*>(widget)) return scrolling->holder();
    return widget;
}

namespace {

// The form view of an editor nested in a control: the widget itself, or one
// it holds (a nested page's view).
FormView* nested_view(QWidget* widget) {
    if (auto* view = qobject_cast<FormView*>(widget)) return view;
    return widget->findChild<FormView*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

std::vector<QWidget*> FormView::focus_chain() const {
    std::vector<QWidget*> chain;
    for (const auto& [control, widget] : order_) {
        if (FormView* nested = nested_view(widget)) {
            for (QWidget* inner : nested->focus_chain()) chain.push_back(inner);
        } else if ((widget->focusPolicy() & Qt::TabFocus) || is_part(*control)) {
            // Every part of a mock-up has its place in the chain; only one
            // of each group is a Tab stop at a time.
            chain.push_back(widget);
        }
    }
    return chain;
}

std::vector<std::pair<PageControl*, FormView*>> FormView::access_key_controls() const {
    std::vector<std::pair<PageControl*, FormView*>> keyed;
    for (const auto& [control, widget] : order_) {
        if (!widget->isVisibleTo(window())) continue;
        if (FormView* nested = nested_view(widget)) {
            for (const auto& inner : nested->access_key_controls()) keyed.push_back(inner);
            continue;
        }
        // Option buttons in a frame are one choice: the frame's key goes to
        // the chosen one, as its title names them all.
        const PageControlKind kind = control->control_kind();
        const auto in_frame = [](const PageControl& c) {
            const auto* frame = dynamic_cast<const PageControl*>(c.container());
            return frame != nullptr && frame->control_kind() == PageControlKind::Frame;
        };
        bool keyed_here = kind == PageControlKind::Button || kind == PageControlKind::CheckBox ||
                          (kind == PageControlKind::OptionButton && !in_frame(*control));
        if (const auto* label = qobject_cast<QLabel*>(widget)) keyed_here = label->buddy() != nullptr;
        if (kind == PageControlKind::Frame)
            for (const auto& [inner, inner_widget] : order_)
                keyed_here = keyed_here || (inner->container() == control &&
                                            inner->control_kind() == PageControlKind::OptionButton &&
                                            inner_widget->isVisibleTo(window()));
        if (keyed_here) keyed.emplace_back(control, const_cast<FormView*>(this));
    }
    return keyed;
}

bool FormView::set_access_keys(std::map<const PageControl*, QString> marked) {
    if (marked == access_keys_) return false;
    access_keys_ = std::move(marked);
    return true;
}

QString FormView::shown_caption(const PageControl& control) const {
    const auto found = access_keys_.find(&control);
    if (found != access_keys_.end()) return found->second;
    QString caption = qs(control.state().caption);
    caption.replace('&', "&&");
    return caption;
}

void FormView::report_caret(PageControl& control, QWidget* widget) {
    const auto [start, length] = selection_of(widget);
    page_.user_caret(control, start, length);
}

FormView* FormView::of(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* view = qobject_cast<FormView*>(w)) return view;
    return nullptr;
}

void FormView::finish_edit(QWidget* focused) {
    if (focused == nullptr) return;
    FormView* form = of(focused);
    PageControl* control = form != nullptr ? form->control_of(focused) : nullptr;
    if (control == nullptr || form->widget_of(*control) != focused) {
        focused->clearFocus();
        return;
    }
    form->finished_ = control;
    form->forward([&] { form->page_.user_focus_out(*control); });
}

void FormView::forward(const std::function<void()>& action) {
    if (forwarder_) {
        forwarder_(action);
    } else {
        action();
        refresh();
    }
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    PageControl* control = control_of(watched);
    if (control == nullptr) return QWidget::eventFilter(watched, event);
    QWidget* widget = widget_of(*control);
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // A message box or a menu taking the focus for a moment is no
            // leaving of the control: the user comes back to it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (watched != widget || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            const bool finished = finished_ == control;
            finished_ = nullptr;
            if (event->type() == QEvent::FocusIn) {
                forward([&] { page_.user_focus_in(*control); });
            } else if (!finished && unheard_ == 0) {
                forward([&] { page_.user_focus_out(*control); });
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (watched == widget && finished_ == control) finished_ = nullptr;
            if (watched == widget && is_part(*control) && part_key(*control, widget, *key)) return true;
            if (watched == widget && control->control_kind() == PageControlKind::MultiLineTextBox &&
                leaves_text_box(*key)) {
                FocusChain::move_on(widget,
                                    key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                // With no other stop in the chain the key goes on to the
                // window, which knows where else to go; the page never sees it.
                return QApplication::focusWidget() != widget;
            }
            bool consumed = false;
            forward([&] {
                report_caret(*control, widget);
                consumed = page_.user_key(*control, ControlEvent::KeyDown, key_code(*key), shift_bits(key->modifiers()));
            });
            if (consumed) return true;
            break;
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) break;
            forward([&] {
                report_caret(*control, widget);
                page_.user_key(*control, ControlEvent::KeyUp, key_code(*key), shift_bits(key->modifiers()));
            });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = mouse->button() == Qt::LeftButton    ? kLeftButton
                               : mouse->button() == Qt::RightButton ? kRightButton
                                                                    : 4;
            const bool text = control->control_kind() == PageControlKind::TextBox ||
                              control->control_kind() == PageControlKind::MultiLineTextBox;
            // A text box's click is where the caret went; other controls have
            // their own Click.
            QMetaObject::invokeMethod(
                this,
                [this, control, widget, button, text, shift = shift_bits(mouse->modifiers())] {
                    forward([&] {
                        report_caret(*control, widget);
                        page_.user_mouse_up(*control, button, shift);
                        if (text && button == kLeftButton) page_.user_click(*control);
                    });
                },
                Qt::QueuedConnection);
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void FormView::refresh() {
    // Showing the state can move the focus (a control disabled or hidden),
    // which the model hears of and may answer with more state: show again
    // once the first pass is done instead of inside it.
    if (refreshing_) {
        refresh_again_ = true;
        return;
    }
    refreshing_ = true;
    do {
        refresh_again_ = false;
        show_state();
    } while (refresh_again_);
    refreshing_ = false;
}

void FormView::show_state() {
    const int tpp = twips_per_pixel();
    show_labels();
    for (const auto& [control, widget] : order_) {
        QSignalBlocker blocker(widget);
        const ControlState& state = control->state();
        if (widget->isEnabled() != state.enabled) widget->setEnabled(state.enabled);
        if (widget->toolTip() != qs(state.tooltip)) widget->setToolTip(qs(state.tooltip));
        const QString spoken = qs(state.description.empty() ? state.accessible_name : state.description);
        if (widget->accessibleName() != spoken) widget->setAccessibleName(spoken);
        if (widget->accessibleDescription() != qs(state.accessible_description))
            widget->setAccessibleDescription(qs(state.accessible_description));
        if (auto* combo = qobject_cast<QComboBox*>(widget)) name_by_label(combo, spoken);
        if (state.font_size > 0 || state.bold) {
            QFont font = widget->font();
            if (state.font_size > 0) font.setPointSizeF(state.font_size);
            font.setBold(state.bold);
            if (widget->font() != font) widget->setFont(font);
        }
        apply(*control, widget);
    }
    place_controls(tpp);
    // What the page shows now is shown, and the keys go where it asks,
    // before anything is hidden: a control hidden while it has the keys
    // hands them to the next one of the window (the dialog's OK), which a
    // screen reader would be told has the focus.
    const auto requests = page_.take_view_requests();
    for (const bool showing : {true, false}) {
        for (const auto& [control, widget] : order_) {
            QSignalBlocker blocker(widget);
            const bool visible = control->state().visible;
            if (visible == showing && widget->isHidden() == visible) widget->setVisible(visible);
        }
        if (!showing) break;
        for (const auto& [control, request] : requests) {
            QWidget* widget = widget_of(*control);
            if (request == ViewRequest::Focus && widget != nullptr && widget->isVisible() && held_ == 0)
                widget->setFocus(Qt::OtherFocusReason);
        }
    }
    set_part_tab_stops();
    for (const auto& [control, request] : requests) {
        QWidget* widget = widget_of(*control);
        if (widget == nullptr) continue;
        switch (request) {
            case ViewRequest::Focus:
                break;
            case ViewRequest::Undo:
                if (auto* edit = qobject_cast<QPlainTextEdit*>(widget);
                    edit != nullptr && edit->document()->isUndoAvailable())
                    edit->undo();
                if (auto* line = qobject_cast<QLineEdit*>(widget); line != nullptr && line->isUndoAvailable())
                    line->undo();
                break;
            case ViewRequest::ResetUndo:
                if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) edit->document()->clearUndoRedoStacks();
                break;
            case ViewRequest::Beep:
                QApplication::beep();
                break;
            case ViewRequest::DropDown:
                // A list does not open by getting the focus: Tab would stop
                // in it. A click opens it, and so do the keys (F4, Alt+Down,
                // Space, the arrows).
                break;
            case ViewRequest::EditLabel:
            case ViewRequest::PopupMenu:
                // Widgets of their own take these.
                if (auto* custom = dynamic_cast<CustomControl*>(widget)) custom->view_request(*control, request);
                break;
        }
    }
    // Embedded views are shown with their owner.
    for (const auto& [control, widget] : order_)
        if (auto* nested = qobject_cast<FormView*>(widget)) nested->refresh();
    if (after_show_) after_show_();
}

void FormView::place_controls(int tpp) {
    FittedPlaces places(order_, page_.root(), to_px(page_.Width(), tpp), widgets_, tpp);
    const int grown = places.fit();
    // The view keeps the room of the page's widest state, so that the page
    // keeps its width (and the dialog its own) whatever it shows.
    FittedPlaces widest(order_, page_.root(), to_px(page_.Width(), tpp), widgets_, tpp, true);
    extra_width_ = std::max(grown, widest.fit());
    for (size_t i = 0; i < order_.size(); ++i) {
        QWidget* widget = order_[i].second;
        QSignalBlocker blocker(widget);
        if (widget->geometry() != places.rect_of(i)) widget->setGeometry(places.rect_of(i));
    }
}

void FormView::apply(PageControl& control, QWidget* widget) {
    if (auto* custom = dynamic_cast<CustomControl*>(widget)) {
        custom->show_control(control);
        return;
    }
    const ControlState& state = control.state();
    const QString caption = qs(state.caption);
    switch (control.control_kind()) {
        case PageControlKind::Label: {
            auto* label = static_cast<QLabel*>(widget);
            // A label that names a field shows its access key.
            const QString text = label->buddy() != nullptr ? shown_caption(control) : caption;
            if (label->text() != text) label->setText(text);
            const Qt::Alignment align = state.alignment == 1   ? Qt::AlignRight | Qt::AlignVCenter
                                        : state.alignment == 2 ? Qt::AlignCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter;
            if (label->alignment() != align) label->setAlignment(align);
            if (auto* clicked = qobject_cast<ClickLabel*>(label)) clicked->set_part(is_part(control));
            set_colours(widget, state, QPalette::Window);
            break;
        }
        case PageControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            if (box->text() != shown_caption(control)) box->setText(shown_caption(control));
            const Qt::CheckState check = state.value == 1   ? Qt::Checked
                                         : state.value == 2 ? Qt::PartiallyChecked
                                                            : Qt::Unchecked;
            if (box->checkState() != check) box->setCheckState(check);
            break;
        }
        case PageControlKind::OptionButton: {
            auto* button = static_cast<QRadioButton*>(widget);
            if (button->text() != shown_caption(control)) button->setText(shown_caption(control));
            if (button->isChecked() != (state.value == 1)) button->setChecked(state.value == 1);
            break;
        }
        case PageControlKind::TextBox: {
            auto* line = static_cast<QLineEdit*>(widget);
            const QString text = qs(state.text);
            const bool changed = line->text() != text;
            if (changed) line->setText(text);
            if (changed || selection_of(line) != std::make_pair(state.selection_start, state.selection_length))
                select_in(line, state.selection_start, state.selection_length);
            set_colours(widget, state, QPalette::Base);
            break;
        }
        case PageControlKind::MultiLineTextBox: {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            const auto wrap = state.word_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
            if (edit->lineWrapMode() != wrap) {
                edit->setLineWrapMode(wrap);
                edit->setHorizontalScrollBarPolicy(state.word_wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            }
            const QString text = qs(state.text);
            const bool changed = edit->toPlainText() != text;
            if (changed) replace_keeping_undo(edit, text);
            if (changed || selection_of(edit) != std::make_pair(state.selection_start, state.selection_length))
                select_in(edit, state.selection_start, state.selection_length);
            set_colours(widget, state, QPalette::Base);
            break;
        }
        case PageControlKind::Button: {
            auto* button = static_cast<QPushButton*>(widget);
            if (button->text() != shown_caption(control)) button->setText(shown_caption(control));
            break;
        }
        case PageControlKind::Frame: {
            auto* frame = static_cast<QGroupBox*>(widget);
            if (frame->title() != shown_caption(control)) frame->setTitle(shown_caption(control));
            break;
        }
        case PageControlKind::PictureBox:
            if (auto* picture = qobject_cast<PictureWidget*>(widget)) {
                picture->set_picture(state.picture, state.tile_picture);
                picture->set_image(state.image);
                using Choice = PictureWidget::Choice;
                const Choice kind = state.choice   ? Choice::one_of_group
                                    : state.toggle ? Choice::on_off
                                    : is_part(control) ? Choice::pressed
                                                       : Choice::none;
                picture->set_choice(kind, state.choice ? state.current_part : state.toggle && state.value == 1);
            }
            set_colours(widget, state, QPalette::Window);
            break;
        case PageControlKind::ComboBox: {
            auto* combo = static_cast<QComboBox*>(widget);
            bool same = combo->count() == static_cast<int>(state.items.size());
            for (int i = 0; same && i < combo->count(); ++i) {
                const ListItem& item = state.items[static_cast<size_t>(i)];
                same = combo->itemText(i) == qs(item.text) && combo->itemData(i, kImageRole).toString() == qs(item.image_key);
            }
            if (!same) {
                combo->clear();
                for (const ListItem& item : state.items) {
                    combo->addItem(item_icon(item.image_key), qs(item.text), qs(item.key));
                    combo->setItemData(combo->count() - 1, qs(item.image_key), kImageRole);
                }
            }
            if (combo->currentIndex() != state.value) combo->setCurrentIndex(state.value);
            break;
        }
        case PageControlKind::ListBox: {
            auto* list = static_cast<gui::FocusTellingView<QListWidget>*>(widget);
            bool same = list->count() == static_cast<int>(state.items.size());
            for (int i = 0; same && i < list->count(); ++i)
                same = list->item(i)->text() == qs(state.items[static_cast<size_t>(i)].text);
            if (!same) {
                list->clear();
                for (const ListItem& item : state.items) list->addItem(qs(item.text));
            }
            if (list->held_current().row() != state.value) list->setCurrentRow(state.value);
            break;
        }
        case PageControlKind::Slider:
        case PageControlKind::ScrollBar: {
            auto* slider = static_cast<QAbstractSlider*>(widget);
            if (slider->minimum() != state.minimum || slider->maximum() != state.maximum)
                slider->setRange(state.minimum, state.maximum);
            if (slider->value() != state.value) slider->setValue(state.value);
            break;
        }
        case PageControlKind::Custom:
            break;
    }
}

}  // namespace galvora
