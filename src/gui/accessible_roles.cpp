#include "gui/accessible_roles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QVariant>

#include <algorithm>
#include <vector>

#include "app/progress_bar.h"
#include "gui/announcement.h"
#include "gui/control_picture_box.h"
#include "gui/options/form_view.h"
#include "gui/options/picture_widget.h"
#include "gui/progress_bar_widget.h"
#include "gui/window_thread.h"

namespace galvora::gui {

namespace {

// The properties by which a number box names the spinner that turns it, a
// spinner says that it is its number's own Tab stop, and a button that it
// opens a menu.
constexpr char kTurnedBy[] = "galvoraTurnedBy";
constexpr char kSpinBox[] = "galvoraSpinBox";
constexpr char kOpensMenu[] = "galvoraOpensMenu";
constexpr char kStatusBar[] = "galvoraStatusBar";

// A caption as it shows: "&&" is one "&", a single "&" marks the access key.
QString shown_caption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == '&' && i + 1 < caption.size()) ++i;
        shown += caption.at(i);
    }
    return shown;
}

// A widget that a screen reader's press (or toggle) clicks: the actions it
// offers before the widget's own, each doing what a click does.
class ClickedAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QStringList actionNames() const override { return clicking_actions() + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        if (clicking_actions().contains(action)) {
            click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

protected:
    // The actions that click it; none while it is no control.
    virtual QStringList clicking_actions() const = 0;
    virtual void click() = 0;
};

class OptionButtonAccessible : public ClickedAccessible {
public:
    explicit OptionButtonAccessible(QRadioButton* button) : ClickedAccessible(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty() || button()->text().isEmpty())
            return QAccessibleWidget::text(kind);
        return shown_caption(button()->text());
    }

protected:
    QStringList clicking_actions() const override { return {pressAction()}; }
    void click() override { button()->click(); }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

// A picture box that is one of a group of choices (a cell of a stamp's grid
// of places) is an option button, chosen or not, that a press clicks; one
// switched on and off by itself (a side of a frame) is a check box, ticked
// or not, that a press or a toggle clicks; one that the keys press (a part
// of a page layout) is a button that a press clicks; any other picture box
// is what Qt tells of a widget.
class PictureAccessible : public ClickedAccessible {
public:
    explicit PictureAccessible(PictureWidget* picture) : ClickedAccessible(picture) {}

    QAccessible::Role role() const override {
        switch (picture()->choice()) {
            case PictureWidget::Choice::one_of_group:
                return QAccessible::RadioButton;
            case PictureWidget::Choice::on_off:
                return QAccessible::CheckBox;
            case PictureWidget::Choice::pressed:
                return QAccessible::PushButton;
            case PictureWidget::Choice::none:
                break;
        }
        return QAccessibleWidget::role();
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (is_choice()) {
            state.checkable = true;
            state.checked = picture()->is_chosen();
        }
        return state;
    }

protected:
    QStringList clicking_actions() const override {
        switch (picture()->choice()) {
            case PictureWidget::Choice::on_off:
                return {toggleAction(), pressAction()};
            case PictureWidget::Choice::one_of_group:
            case PictureWidget::Choice::pressed:
                return {pressAction()};
            case PictureWidget::Choice::none:
                break;
        }
        return {};
    }
    void click() override { emit picture()->clicked(); }

private:
    PictureWidget* picture() const { return static_cast<PictureWidget*>(widget()); }
    bool is_choice() const {
        return picture()->choice() == PictureWidget::Choice::one_of_group ||
               picture()->choice() == PictureWidget::Choice::on_off;
    }
};

// A label that answers a click: while the keys reach it as a part (of a
// page layout, which edits its template) it is a button called as the part,
// which a press clicks; otherwise a text.
class PartLabelAccessible : public ClickedAccessible {
public:
    explicit PartLabelAccessible(ClickLabel* label) : ClickedAccessible(label) {}

    QAccessible::Role role() const override { return label()->is_part() ? QAccessible::PushButton : QAccessible::StaticText; }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->text();
        return QAccessibleWidget::text(kind);
    }

protected:
    QStringList clicking_actions() const override {
        return label()->is_part() ? QStringList{pressAction()} : QStringList{};
    }
    void click() override { emit label()->clicked(); }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

// An entry of a menu that a button opens: a menu item called as its
// caption, focused while it is the menu's current entry, which a press
// chooses.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QMenu* menu, QAction* entry) : menu_(menu), entry_(entry) {}

    bool isValid() const override { return menu_ != nullptr && entry_ != nullptr; }
    QObject* object() const override { return entry_; }
    QWindow* window() const override { return menu_ != nullptr ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return shown_caption(entry_->text());
        if (kind == QAccessible::Accelerator) return entry_->shortcut().toString(QKeySequence::NativeText);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.focusable = true;
        state.selectable = true;
        state.invisible = !menu_->isVisible() || !entry_->isVisible();
        state.disabled = !entry_->isEnabled();
        state.focused = state.selected = menu_->activeAction() == entry_;
        return state;
    }

    QRect rect() const override {
        if (!isValid() || !menu_->isVisible()) return {};
        const QRect place = menu_->actionGeometry(entry_);
        return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (!isValid() || action != pressAction()) return;
        // As Return on the entry: the menu closes, the entry is chosen.
        menu_->hide();
        entry_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> entry_;
};

// The menu a button opens: a pop-up menu below its button, with its entries.
class ButtonsMenuAccessible : public QAccessibleWidget {
public:
    explicit ButtonsMenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu()->parentWidget()); }
    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> entries = menu()->actions();
        if (index < 0 || index >= entries.size()) return nullptr;
        QAction* entry = entries.at(index);
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(entry)) return known;
        auto* made = new MenuEntryAccessible(menu(), entry);
        QAccessible::registerAccessibleInterface(made);
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())))
                                : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* entry = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return entry != nullptr ? child(static_cast<int>(menu()->actions().indexOf(entry))) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* current = menu()->activeAction();
        return current != nullptr ? child(static_cast<int>(menu()->actions().indexOf(current))) : nullptr;
    }
private:
    QMenu* menu() const { return static_cast<QMenu*>(widget()); }
};

// A button that opens a menu (the kinds of a new effect, the recent base
// folders): a button with a menu, which a press opens, and which holds the
// menu while it is open.
class MenuButtonAccessible : public ClickedAccessible {
public:
    explicit MenuButtonAccessible(QAbstractButton* button) : ClickedAccessible(button, QAccessible::ButtonMenu) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.pressed = button()->isDown();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return shown_caption(button()->text());
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return open_menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && open_menu() != nullptr ? QAccessible::queryAccessibleInterface(open_menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && open_menu() != nullptr && child->object() == open_menu() ? 0 : -1;
    }

protected:
    QStringList clicking_actions() const override { return {pressAction(), showMenuAction()}; }
    void click() override { button()->click(); }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    QMenu* open_menu() const {
        auto* menu = button()->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        return menu != nullptr && menu->isVisible() ? menu : nullptr;
    }
};

// A progress bar of the main window, called as its caption ("60% of 1
// directory with 40 pictures", and between runs what is chosen), with the
// value it was last drawn to and its maximum.
class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(ProgressBarWidget* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return QString::fromStdString(model().beschriftung());
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return model().aktwert(); }
    void setCurrentValue(const QVariant&) override {}
    // The range of the progress it shows: none while it shows none (between
    // runs the bar is cleared and its caption tells what is chosen), so a
    // reader does not hear a cleared bar as a run that stands at nothing.
    QVariant maximumValue() const override { return shows_progress() ? model().Max() : 0; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }

private:
    const Fortschrittanzeige& model() const { return static_cast<ProgressBarWidget*>(widget())->model(); }
    // A run's progress is shown while the percentage is (the whole run) or
    // pieces of the bar are drawn (a directory).
    bool shows_progress() const { return model().mit_prozentzahl() || !model().stuecke().empty(); }
};

// The control-image box: a check box, ticked while the control image is
// on, which a press or a toggle switches.
class ControlPictureAccessible : public ClickedAccessible {
public:
    explicit ControlPictureAccessible(ControlPictureBox* box) : ClickedAccessible(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = box()->is_on();
        return state;
    }

protected:
    QStringList clicking_actions() const override { return {toggleAction(), pressAction()}; }
    void click() override { emit box()->clicked(); }

private:
    ControlPictureBox* box() const { return static_cast<ControlPictureBox*>(widget()); }
};

// A spin box's value: the spinner's, within its range; set by a screen
// reader as the spinner is turned.
class SpinnerValue : public QAccessibleValueInterface {
public:
    explicit SpinnerValue(QAbstractSlider* spinner) : spinner_(spinner) {}

    QVariant currentValue() const override { return spinner_ != nullptr ? spinner_->value() : 0; }
    void setCurrentValue(const QVariant& value) override {
        if (spinner_ != nullptr) spinner_->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return spinner_ != nullptr ? spinner_->maximum() : 0; }
    QVariant minimumValue() const override { return spinner_ != nullptr ? spinner_->minimum() : 0; }
    QVariant minimumStepSize() const override { return spinner_ != nullptr ? spinner_->singleStep() : 1; }

private:
    QPointer<QAbstractSlider> spinner_;
};

// A spinner that is its number's own Tab stop.
class SpinnerAccessible : public QAccessibleWidget, public SpinnerValue {
public:
    explicit SpinnerAccessible(QAbstractSlider* spinner)
        : QAccessibleWidget(spinner, QAccessible::SpinBox), SpinnerValue(spinner) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return currentValue().toString();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
};

// A number box that its spinner turns: a spin box with the spinner's value
// and range, whose text is read and typed as a text box's.
class NumberBoxAccessible : public QAccessibleWidget,
                            public SpinnerValue,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    NumberBoxAccessible(QLineEdit* box, QAbstractSlider* spinner)
        : QAccessibleWidget(box, QAccessible::SpinBox), SpinnerValue(spinner) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !box()->isReadOnly();
        state.readOnly = box()->isReadOnly();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::ValueInterface:
                return static_cast<QAccessibleValueInterface*>(this);
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    // QAccessibleTextInterface: the box's one line.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !box()->hasSelectedText()) return;
        *start = box()->selectionStart();
        *end = *start + box()->selectionLength();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) box()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) box()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override { return box()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = box()->text();
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect inside = box()->contentsRect().marginsRemoved(box()->textMargins());
        const QRect cell(inside.left() + metrics.horizontalAdvance(text.left(offset)), inside.top(),
                         metrics.horizontalAdvance(text.at(offset)), inside.height());
        return QRect(box()->mapToGlobal(cell.topLeft()), cell.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface: typed into the box, as keys type.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        box()->setSelection(start, end - start);
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// Whether the row the keys stand on in a list, tree or table is shown,
// and so says it has the focus: a current item, not inside a folded branch.
bool row_has_keys(const QAbstractItemView& view) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid()) return false;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        for (QModelIndex up = current.parent(); up.isValid() && up != tree->rootIndex(); up = up.parent())
            if (!tree->isExpanded(up)) return false;
    return true;
}

// The one object that has the focus, of all that a screen reader asks: the
// widget with the keys (not one that hands them on to it, as a scroll
// area's viewport and a message box's row of buttons do), unless a part of
// it stands for it: the row the keys stand on in a list, tree or table, the
// entry of a menu or of the menu bar they are on.
bool has_the_focus(const QObject* object) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget == nullptr || QApplication::focusWidget() != widget) return false;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) return !row_has_keys(*view);
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) return menu->activeAction() == nullptr;
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) return bar->activeAction() == nullptr;
    return true;
}

// A widget's interface, Qt's or one of the kinds above, held and spoken
// for: it says all that the held one says, but that the widget has the
// focus only where it is the one object that has it. Qt's tells that a
// widget has the focus whenever it has the keys or hands them on: beside a
// list's current row, a menu's current entry, a viewport's text box, a
// screen reader asking every object found two. (The held one is made
// first, for the same object; the accessibility cache keeps both, answers
// with this one, the later, and drops both with the widget.)
class OneFocusAccessible : public QAccessibleInterface {
public:
    explicit OneFocusAccessible(QAccessibleInterface* held) : held_(held) {}

    bool isValid() const override { return held_->isValid(); }
    QObject* object() const override { return held_->object(); }
    QWindow* window() const override { return held_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return held_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return held_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return held_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return held_->parent(); }
    QAccessibleInterface* child(int index) const override { return held_->child(index); }
    int childCount() const override { return held_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return held_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return held_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { held_->setText(kind, text); }
    QRect rect() const override { return held_->rect(); }
    QAccessible::Role role() const override { return held_->role(); }
    QColor foregroundColor() const override { return held_->foregroundColor(); }
    QColor backgroundColor() const override { return held_->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return held_->interface_cast(type); }
    void virtual_hook(int id, void* data) override { held_->virtual_hook(id, data); }

    QAccessible::State state() const override {
        QAccessible::State state = held_->state();
        if (state.focused && !has_the_focus(object())) state.focused = false;
        return state;
    }

private:
    QAccessibleInterface* held_;  // the cache's, dropped with the widget
};

// The interface of a kind above that a widget is told as, if any.
QAccessibleInterface* own_interface(QObject* object) {
    if (auto* button = qobject_cast<QRadioButton*>(object); button != nullptr && !button->autoExclusive())
        return new OptionButtonAccessible(button);
    if (auto* picture = qobject_cast<PictureWidget*>(object)) return new PictureAccessible(picture);
    if (auto* label = qobject_cast<ClickLabel*>(object); label != nullptr && label->takes_clicks())
        return new PartLabelAccessible(label);
    if (auto* button = qobject_cast<QAbstractButton*>(object); button != nullptr && button->property(kOpensMenu).toBool())
        return new MenuButtonAccessible(button);
    if (auto* line = qobject_cast<QFrame*>(object); line != nullptr && line->property(kStatusBar).toBool())
        return new QAccessibleWidget(line, QAccessible::StatusBar);
    if (auto* menu = qobject_cast<QMenu*>(object);
        menu != nullptr && menu->parentWidget() != nullptr && menu->parentWidget()->property(kOpensMenu).toBool())
        return new ButtonsMenuAccessible(menu);
    if (auto* bar = qobject_cast<ProgressBarWidget*>(object)) return new ProgressAccessible(bar);
    if (auto* box = qobject_cast<ControlPictureBox*>(object)) return new ControlPictureAccessible(box);
    if (auto* notice = qobject_cast<Announcement*>(object)) return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* box = qobject_cast<QLineEdit*>(object)) {
        if (auto* spinner = qobject_cast<QAbstractSlider*>(box->property(kTurnedBy).value<QObject*>()))
            return new NumberBoxAccessible(box, spinner);
    }
    if (auto* spinner = qobject_cast<QScrollBar*>(object); spinner != nullptr && spinner->property(kSpinBox).toBool())
        return new SpinnerAccessible(spinner);
    return nullptr;
}

// The widgets whose held interface is being made.
std::vector<const QObject*>& being_made() {
    static std::vector<const QObject*> made;
    return made;
}

// Every widget's interface: its own kind's or Qt's, held by one that
// speaks for it.
QAccessibleInterface* interface_for(const QString&, QObject* object) {
    if (qobject_cast<QWidget*>(object) == nullptr) return nullptr;
    std::vector<const QObject*>& made = being_made();
    if (std::find(made.begin(), made.end(), object) != made.end()) return nullptr;
    QAccessibleInterface* held = own_interface(object);
    if (held != nullptr) {
        QAccessible::registerAccessibleInterface(held);
    } else {
        made.push_back(object);
        held = QAccessible::queryAccessibleInterface(object);
        made.pop_back();
    }
    return held != nullptr ? new OneFocusAccessible(held) : nullptr;
}

// Tells a screen reader of the row the keys stand on when a list, tree or
// table takes them: Qt tells of the view, which no longer says it has the
// focus while a row is current, and of a row only when the keys move.
class RowTeller : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // It sees the work a run's thread hands the window's thread too.
        seen_on_window_thread(event);
        if (event->type() == QEvent::FocusIn && qobject_cast<QAbstractItemView*>(watched) != nullptr) {
            // After the view's own telling, which follows the event.
            QPointer<QAbstractItemView> view(static_cast<QAbstractItemView*>(watched));
            QMetaObject::invokeMethod(this, [view] { tell_row(view.data()); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void tell_row(QAbstractItemView* view) {
        if (view == nullptr || QApplication::focusWidget() != view || !QAccessible::isActive() || !row_has_keys(*view))
            return;
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(view);
        QAccessibleInterface* row = told != nullptr ? told->focusChild() : nullptr;
        const int index = row != nullptr ? told->indexOfChild(row) : -1;
        if (index < 0) return;
        QAccessibleEvent focus(view, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
};

}  // namespace

void rollen_anmelden() {
    static const bool installed = [] {
        QAccessible::installFactory(&interface_for);
        return true;
    }();
    (void)installed;
    static QPointer<RowTeller> rows;
    if (rows == nullptr && qApp != nullptr) {
        rows = new RowTeller;
        rows->setParent(qApp);
        qApp->installEventFilter(rows);
    }
}

void open_with_keys(QMenu& menu, const QPoint& at) {
    // The menu takes the keys while it is open (as a list that drops down
    // does): the control that opened it no longer says it has them, and it
    // is told of as having them again when the menu closes, however.
    menu.setFocus(Qt::PopupFocusReason);
    menu.popup(at);
    if (!menu.actions().isEmpty()) menu.setActiveAction(menu.actions().front());
}

void tell_as_menu_button(QAbstractButton& button) { button.setProperty(kOpensMenu, true); }

void tell_as_status_bar(QFrame& line) { line.setProperty(kStatusBar, true); }

void tell_as_spin_box(QLineEdit& box, QAbstractSlider& spinner) {
    box.setProperty(kTurnedBy, QVariant::fromValue<QObject*>(&spinner));
}

void tell_as_spin_box(QAbstractSlider& spinner) { spinner.setProperty(kSpinBox, true); }

}  // namespace galvora::gui
