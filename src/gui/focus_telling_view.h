#pragma once
// A list or tree that tells a screen reader its current item has the focus
// only while the keys are in it.
#include <QAbstractItemView>
#include <QTreeView>
#include <type_traits>

namespace galvora::gui {

// Qt's lists and trees tell a screen reader of every new current item that
// the focus moved there, also while another control has the keys: the run
// marking in the main window's tree the folder it works on, the options'
// tree of pages shown anew after a box was ticked, the effect list taking
// the effect a menu added. The reader then speaks an item the keys do not
// act on, and loses the control they do. A view of this kind moves its
// current item silently while the keys are elsewhere, and tells it, as Qt's
// views do, while they are in it.
template <class View>
class FocusTellingView : public View {
    static_assert(std::is_base_of_v<QAbstractItemView, View>);

public:
    using View::View;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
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
    }
};

}  // namespace galvora::gui
