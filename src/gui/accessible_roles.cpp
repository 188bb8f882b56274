#include "gui/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "gui/options/picture_widget.h"

namespace galvora::gui {

namespace {

class OptionButtonAccessible : public QAccessibleWidget {
public:
    explicit OptionButtonAccessible(QRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty() || button()->text().isEmpty())
            return QAccessibleWidget::text(kind);
        // The caption as it shows: "&&" is one "&", a single "&" marks the access key.
        const QString caption = button()->text();
        QString shown;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption.at(i) == '&' && i + 1 < caption.size()) ++i;
            shown += caption.at(i);
        }
        return shown;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

// A picture box that is one of a group of choices (a cell of a stamp's grid
// of places) is an option button, chosen or not, that a press clicks; one
// switched on and off by itself (a side of a frame) is a check box, ticked
// or not, that a press or a toggle clicks; any other picture box is what Qt
// tells of a widget.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(PictureWidget* picture) : QAccessibleWidget(picture) {}

    QAccessible::Role role() const override {
        switch (picture()->choice()) {
            case PictureWidget::Choice::one_of_group:
                return QAccessible::RadioButton;
            case PictureWidget::Choice::on_off:
                return QAccessible::CheckBox;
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

    QStringList actionNames() const override {
        if (!is_choice()) return QAccessibleWidget::actionNames();
        QStringList names{pressAction()};
        if (picture()->choice() == PictureWidget::Choice::on_off) names.prepend(toggleAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (is_choice() && (action == pressAction() || action == toggleAction())) {
            emit picture()->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    PictureWidget* picture() const { return static_cast<PictureWidget*>(widget()); }
    bool is_choice() const { return picture()->choice() != PictureWidget::Choice::none; }
};

QAccessibleInterface* interface_for(const QString& key, QObject* object) {
    if (key == QLatin1String("QRadioButton")) {
        auto* button = qobject_cast<QRadioButton*>(object);
        return button != nullptr && !button->autoExclusive() ? new OptionButtonAccessible(button) : nullptr;
    }
    if (key == QLatin1String("galvora::PictureWidget")) {
        if (auto* picture = qobject_cast<PictureWidget*>(object)) return new PictureAccessible(picture);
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

}  // namespace galvora::gui
