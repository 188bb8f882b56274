#include "gui/accessible_roles.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "app/progress_bar.h"
#include "gui/announcement.h"
#include "gui/control_picture_box.h"
#include "gui/options/form_view.h"
#include "gui/options/picture_widget.h"
#include "gui/progress_bar_widget.h"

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

QAccessibleInterface* interface_for(const QString& key, QObject* object) {
    if (key == QLatin1String("QRadioButton")) {
        auto* button = qobject_cast<QRadioButton*>(object);
        return button != nullptr && !button->autoExclusive() ? new OptionButtonAccessible(button) : nullptr;
    }
    if (key == QLatin1String("galvora::PictureWidget")) {
        if (auto* picture = qobject_cast<PictureWidget*>(object)) return new PictureAccessible(picture);
    }
    if (key == QLatin1String("galvora::ClickLabel")) {
        auto* label = qobject_cast<ClickLabel*>(object);
        return label != nullptr && label->takes_clicks() ? new PartLabelAccessible(label) : nullptr;
    }
    if (key == QLatin1String("QPushButton") || key == QLatin1String("QToolButton")) {
        auto* button = qobject_cast<QAbstractButton*>(object);
        return button != nullptr && button->property(kOpensMenu).toBool() ? new MenuButtonAccessible(button) : nullptr;
    }
    if (key == QLatin1String("QFrame")) {
        auto* line = qobject_cast<QWidget*>(object);
        return line != nullptr && line->property(kStatusBar).toBool() ? new QAccessibleWidget(line, QAccessible::StatusBar)
                                                                       : nullptr;
    }
    if (key == QLatin1String("QMenu")) {
        auto* menu = qobject_cast<QMenu*>(object);
        const QWidget* button = menu != nullptr ? menu->parentWidget() : nullptr;
        return button != nullptr && button->property(kOpensMenu).toBool() ? new ButtonsMenuAccessible(menu) : nullptr;
    }
    if (key == QLatin1String("galvora::gui::ProgressBarWidget")) {
        if (auto* bar = qobject_cast<ProgressBarWidget*>(object)) return new ProgressAccessible(bar);
    }
    if (key == QLatin1String("galvora::gui::ControlPictureBox")) {
        if (auto* box = qobject_cast<ControlPictureBox*>(object)) return new ControlPictureAccessible(box);
    }
    if (key == QLatin1String("galvora::gui::Announcement")) {
        if (auto* notice = qobject_cast<Announcement*>(object)) return new QAccessibleWidget(notice, QAccessible::Notification);
    }
    if (key == QLatin1String("QLineEdit")) {
        auto* box = qobject_cast<QLineEdit*>(object);
        auto* spinner = box != nullptr ? qobject_cast<QAbstractSlider*>(box->property(kTurnedBy).value<QObject*>()) : nullptr;
        return spinner != nullptr ? new NumberBoxAccessible(box, spinner) : nullptr;
    }
    if (key == QLatin1String("QScrollBar")) {
        auto* spinner = qobject_cast<QAbstractSlider*>(object);
        return spinner != nullptr && spinner->property(kSpinBox).toBool() ? new SpinnerAccessible(spinner) : nullptr;
    }
    return nullptr;
}

}  // namespace

void rollen_anmelden() {
    static const bool installed = [] {
        QAccessible::installFactory(&interface_for);
        return true;
    }();
    (void)installed;
}

void tell_as_menu_button(QAbstractButton& button) { button.setProperty(kOpensMenu, true); }

void tell_as_status_bar(QFrame& line) { line.setProperty(kStatusBar, true); }

void tell_as_spin_box(QLineEdit& box, QAbstractSlider& spinner) {
    box.setProperty(kTurnedBy, QVariant::fromValue<QObject*>(&spinner));
}

void tell_as_spin_box(QAbstractSlider& spinner) { spinner.setProperty(kSpinBox, true); }

}  // namespace galvora::gui
