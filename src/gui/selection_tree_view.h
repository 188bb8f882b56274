#pragma once
// The selection tree: shows the tree model's nodes with their pictures,
// colours and bold texts (and their ticks as check states, for a screen
// reader), always expanded, and forwards a click on a node,
// Space on the current node and F5 to the main window's model.
#include <QTreeWidget>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "app/selection_tree.h"
#include "gui/focus_telling_view.h"

namespace galvora::gui {

class SelectionTreeView : public FocusTellingView<QTreeWidget> {
    Q_OBJECT
public:
    explicit SelectionTreeView(QWidget* parent = nullptr);

    // Shows the model: the nodes anew when the tree was rebuilt, else the
    // look of each node.
    void zeigen(const AuswahlBaum& tree);
    // One node's picture, at once (the run colours the node it works on).
    void bild_setzen(int64_t node, const std::string& image_key);
    // Selects the node and scrolls it into view.
    void auswaehlen(int64_t node);
    QTreeWidgetItem* eintrag(int64_t node) const;
    // The row of the current node, in the viewport's coordinates (the run's
    // directory bar is placed there).
    QRect zeilenrechteck() const;
    // The colour the row of the current node is drawn in: the selection's,
    // as the tree shows it now (greyed while a run disables it), or the
    // tree's own background.
    QColor zeilenfarbe() const;

signals:
    void knoten_geklickt(qint64 node);
    void taste(int key_code);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void look(QTreeWidgetItem* item, const AuswahlKnoten& node);
    void tell_tick(QTreeWidgetItem* item);

    std::map<std::string, QIcon> pictures_;
    std::unordered_map<int64_t, QTreeWidgetItem*> items_;
    // The base directory's node and the current node (their keys) of the
    // last tree shown with nodes.
    QString kept_base_;
    QString kept_current_;
    uint64_t shown_structure_ = ~uint64_t{0};
    uint64_t shown_look_ = ~uint64_t{0};
};

}  // namespace galvora::gui
