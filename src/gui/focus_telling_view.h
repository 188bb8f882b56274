#pragma once
// A list or tree whose current item tells a screen reader it has the focus
// only while the keys are in it.
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QTreeView>
#include <type_traits>

namespace galvora::gui {

// Qt's lists and trees tell a screen reader of every new current item that
// the focus moved there, also while another control has the keys (the run
// marking in the main window's tree the folder it works on, the options'
// tree of pages shown anew after a box was ticked, the effect list taking
// the effect a menu added), and a reader that asks the rows for their state
// finds the current one focused whatever has the keys. The reader then
// speaks an item the keys do not act on, and finds two objects with the
// focus. A view of this kind has a current item only while the keys are in
// it: meanwhile its selection shows the item, and the item it keeps for the
// keys becomes current again, silently, as they come back, so the keys take
// up where they were. A current item set while the keys are elsewhere is
// kept for them the same way.
template <class View>
class FocusTellingView : public View {
    static_assert(std::is_base_of_v<QAbstractItemView, View>);

public:
    using View::View;

    // The item the keys stand on: the current one while they are in the
    // view, else the one kept for them (invalid when there is none).
    QModelIndex held_current() const {
        const QModelIndex current = this->currentIndex();
        return current.isValid() ? current : QModelIndex(kept_);
    }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (setting_silently_) return;
        if (this->hasFocus()) {
            View::currentChanged(current, previous);
            return;
        }
        // What Qt's lists and trees add to the item view's own is the
        // telling, and a tree's repainting of whole rows where every
        // column shows the focus.
        QAbstractItemView::currentChanged(current, previous);
        if constexpr (std::is_base_of_v<QTreeView, View>)
            if (this->allColumnsShowFocus()) this->viewport()->update();
        kept_ = current;
        if (current.isValid()) set_current_silently(QModelIndex());
    }

    void focusInEvent(QFocusEvent* event) override {
        if (!this->currentIndex().isValid() && kept_.isValid()) set_current_silently(kept_);
        View::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        View::focusOutEvent(event);
        // The editor of an item's text takes the keys inside the view.
        const QWidget* keys = QApplication::focusWidget();
        if (keys != nullptr && this->isAncestorOf(keys)) return;
        const QModelIndex current = this->currentIndex();
        if (!current.isValid()) return;
        kept_ = current;
        set_current_silently(QModelIndex());
    }

private:
    // Moves the current item without the view's signals (those who follow
    // it have been told of the item kept) and without the view's handling of
    // a new current item (the keys are elsewhere; the selection stays).
    void set_current_silently(const QModelIndex& index) {
        const QSignalBlocker blocker(this);
        setting_silently_ = true;
        this->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        setting_silently_ = false;
        this->viewport()->update();
    }

    QPersistentModelIndex kept_;
    bool setting_silently_ = false;
};

}  // namespace galvora::gui
