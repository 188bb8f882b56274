#include "gui/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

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

QAccessibleInterface* interface_for(const QString& key, QObject* object) {
    if (key != QLatin1String("QRadioButton")) return nullptr;
    auto* button = qobject_cast<QRadioButton*>(object);
    return button != nullptr && !button->autoExclusive() ? new OptionButtonAccessible(button) : nullptr;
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
