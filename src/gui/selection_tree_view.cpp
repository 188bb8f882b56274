#include "gui/selection_tree_view.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <functional>

#include "app/main_window.h"
#include "gui/colours.h"
#include "gui/tree_pictures.h"

namespace galvora::gui {

namespace {

constexpr int kIdRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

// A node's tick is its picture. The check state the nodes carry besides is
// for a screen reader: it draws no box of its own in the row, and no click
// or key of the view's own changes it (the tree's click does).
class TickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
        return false;
    }
};

}  // namespace

SelectionTreeView::SelectionTreeView(QWidget* parent)
    : FocusTellingView<QTreeWidget>(parent), pictures_(baumbilder()) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    setItemDelegate(new TickDelegate(this));
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        emit knoten_geklickt(item->data(0, kIdRole).toLongLong());
    });
    // The tree always shows all its nodes: a collapse is undone at once.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        const QSignalBlocker block(this);
        item->setExpanded(true);
    });
}

void SelectionTreeView::look(QTreeWidgetItem* item, const AuswahlKnoten& node) {
    const QString text = QString::fromStdString(node.text);
    if (item->text(0) != text) item->setText(0, text);
    const auto picture = pictures_.find(node.image);
    item->setIcon(0, picture == pictures_.end() ? QIcon() : picture->second);
    item->setForeground(0, qt_farbe(node.colour, palette()));
    // The node's tick: a folder some of whose folders are ticked is ticked
    // itself (its picture shows how far).
    const Qt::CheckState tick = node.ticked ? Qt::Checked : Qt::Unchecked;
    const bool shown_before = item->data(0, Qt::CheckStateRole).isValid();
    const bool changed = shown_before && item->checkState(0) != tick;
    if (changed || !shown_before) item->setCheckState(0, tick);
    if (changed) tell_tick(item);
    QFont font = item->font(0);
    if (font.bold() != node.bold) {
        font.setBold(node.bold);
        item->setFont(0, font);
    }
}

void SelectionTreeView::zeigen(const AuswahlBaum& tree) {
    const QSignalBlocker block(this);
    if (tree.struktur_stand() != shown_structure_) {
        shown_structure_ = tree.struktur_stand();
        shown_look_ = ~uint64_t{0};
        // The tree built anew over the same base directory (F5) keeps the
        // row the keys stand on, as long as its folder is still there; the
        // empty tree shown while the folders are read keeps it too.
        if (const QTreeWidgetItem* top_before = topLevelItem(0)) {
            kept_base_ = top_before->data(0, kKeyRole).toString();
            const QTreeWidgetItem* held = itemFromIndex(held_current());
            kept_current_ = held != nullptr ? held->data(0, kKeyRole).toString() : QString();
        }
        const QString current_before = kept_current_;
        clear();
        items_.clear();
        QTreeWidgetItem* current = nullptr;
        std::function<void(const AuswahlKnoten&, QTreeWidgetItem*)> add = [&](const AuswahlKnoten& node,
                                                                               QTreeWidgetItem* parent) {
            auto* item = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
            item->setData(0, kIdRole, QVariant::fromValue<qint64>(node.id));
            item->setData(0, kKeyRole, QString::fromStdString(node.key));
            items_.emplace(node.id, item);
            if (!current_before.isEmpty() && QString::fromStdString(node.key) == current_before) current = item;
            for (const auto& child : node.children) add(*child, item);
        };
        if (const AuswahlKnoten* top = tree.top()) {
            add(*top, nullptr);
            if (current != nullptr && QString::fromStdString(top->key) == kept_base_) setCurrentItem(current);
        }
    }
    if (tree.stand() != shown_look_) {
        shown_look_ = tree.stand();
        for (AuswahlKnoten* node : tree.nodes()) {
            QTreeWidgetItem* item = eintrag(node->id);
            if (item == nullptr) continue;
            look(item, *node);
            if (item->isExpanded() != node->expanded) item->setExpanded(node->expanded);
        }
    }
}

// The view tells of a change of its items' data only as a change of the
// table; a screen reader hears a tick or an untick as the row's change of
// its checked state, as it hears a check box's.
void SelectionTreeView::tell_tick(QTreeWidgetItem* item) {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* table = tree != nullptr ? tree->tableInterface() : nullptr;
    if (table == nullptr) return;
    // The row as the tree shows it, counted from the top.
    int row = 0;
    for (QModelIndex above = indexAbove(indexFromItem(item)); above.isValid(); above = indexAbove(above)) ++row;
    QAccessibleInterface* cell = table->cellAt(row, 0);
    if (cell == nullptr) return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(cell, changed);
    QAccessible::updateAccessibility(&event);
}

QTreeWidgetItem* SelectionTreeView::eintrag(int64_t node) const {
    const auto it = items_.find(node);
    return it == items_.end() ? nullptr : it->second;
}

void SelectionTreeView::bild_setzen(int64_t node, const std::string& image_key) {
    QTreeWidgetItem* item = eintrag(node);
    if (item == nullptr) return;
    const auto picture = pictures_.find(image_key);
    item->setIcon(0, picture == pictures_.end() ? QIcon() : picture->second);
}

void SelectionTreeView::auswaehlen(int64_t node) {
    QTreeWidgetItem* item = eintrag(node);
    if (item == nullptr) return;
    const QSignalBlocker block(this);
    setCurrentItem(item);
    scrollToItem(item);
}

QRect SelectionTreeView::zeilenrechteck() const {
    QTreeWidgetItem* item = itemFromIndex(held_current());
    return item == nullptr ? QRect() : visualItemRect(item);
}

QColor SelectionTreeView::zeilenfarbe() const {
    const QTreeWidgetItem* item = itemFromIndex(held_current());
    if (item == nullptr || !item->isSelected()) return palette().color(QPalette::Base);
    const QPalette::ColorGroup group = !isEnabled()      ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    return palette().color(group, QPalette::Highlight);
}

void SelectionTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        emit taste(kTasteF5);
        return;
    }
    // The keyboard's click: Space on the current node.
    if (event->key() == Qt::Key_Space && currentItem() != nullptr) {
        emit knoten_geklickt(currentItem()->data(0, kIdRole).toLongLong());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace galvora::gui
