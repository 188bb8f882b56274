/*
 * Keeps the directory selection tree as plain data, with no window attached. Nodes are owned
 * through unique_ptr from the root down, and two maps index the same nodes by key and by id. The
 * leaves' ticks drive everything else: AuswahlSymboleSetzen derives each inner node's picture,
 * tick and colour bottom-up, and AuswahlZaehlen sums the ticked leaves. Every change advances
 * state_, and structural changes also advance structure_, so a view can tell when it must redraw.
 */
#include "app/selection_tree.h"

#include <functional>

#include "foundation/language.h"

namespace galvora {

// next_id_ is not reset here, so an id kept from an earlier tree never matches a node of the new
// one.
void AuswahlBaum::clear() {
    root_.reset();
    by_key_.clear();
    by_id_.clear();
    directory_count = 0;
    picture_count = 0;
    nur_basisordner = false;
    bilder_im_basisordner = false;
    ++structure_;
    ++state_;
}

// On a second call the key and text passed in are ignored and the existing root is returned.
AuswahlKnoten* AuswahlBaum::add_top(const std::string& key, const std::string& text) {
    if (root_) return root_.get();
    root_ = std::make_unique<AuswahlKnoten>();
    root_->key = key;
    root_->text = text;
    root_->id = next_id_++;
    return enter(root_.get());
}

// emplace keeps an entry already present under the same key or id, so the maps never point at a
// later duplicate.
AuswahlKnoten* AuswahlBaum::enter(AuswahlKnoten* node) {
    ++structure_;
    ++state_;
    by_key_.emplace(node->key, node);
    by_id_.emplace(node->id, node);
    return node;
}

AuswahlKnoten* AuswahlBaum::add_child(AuswahlKnoten& parent, const std::string& key, const std::string& text) {
    // Keys are unique in the tree; a second directory under the same key is
    // left out rather than shadowing the first.
    if (find(key) != nullptr) return nullptr;
    auto node = std::make_unique<AuswahlKnoten>();
    node->key = key;
    node->text = text;
    node->parent = &parent;
    node->id = next_id_++;
    parent.children.push_back(std::move(node));
    return enter(parent.children.back().get());
}

std::vector<AuswahlKnoten*> AuswahlBaum::nodes() const {
    std::vector<AuswahlKnoten*> list;
    // std::function lets the lambda call itself; each parent is pushed before its children
    // (pre-order).
    std::function<void(AuswahlKnoten&)> walk = [&](AuswahlKnoten& node) {
        list.push_back(&node);
        for (auto& child : node.children) walk(*child);
    };
    if (root_) walk(*root_);
    return list;
}

AuswahlKnoten* AuswahlBaum::find(const std::string& key) const {
    const auto it = by_key_.find(key);
    return it == by_key_.end() ? nullptr : it->second;
}

AuswahlKnoten* AuswahlBaum::find(int64_t id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

// Leaves score 2 when ticked, 0 otherwise; an inner node compares its children's sum with the
// maximum. Example: three leaves with two ticked give a sum of 4 against an all of 6, so the node
// shows checked_einige and returns 1.
int AuswahlBaum::AuswahlSymboleSetzen(AuswahlKnoten& node) {
    ++state_;
    if (node.is_leaf()) {
        node.image = node.ticked ? "checked_alle" : "unchecked";
        node.colour = node.ticked ? kSystemWindowText : kSystemGreyText;
        return node.ticked ? 2 : 0;
    }
    int sum = 0;
    for (auto& child : node.children) sum += AuswahlSymboleSetzen(*child);
    const int all = 2 * static_cast<int>(node.children.size());
    if (sum == all) {
        node.ticked = true;
        node.image = "checked_alle";
        node.colour = kTreeGroupColour;
        return 2;
    }
    // A partly ticked node still counts as ticked, and one such child is enough to stop every
    // ancestor from reaching "all".
    if (sum > 0) {
        node.ticked = true;
        node.image = "checked_einige";
        node.colour = kTreeGroupColour;
        return 1;
    }
    node.ticked = false;
    node.image = "unchecked";
    node.colour = kSystemGreyText;
    return 0;
}

// The new tick is copied to children and grandchildren only; any node further down keeps its old
// tick.
void AuswahlBaum::click(AuswahlKnoten& node) {
    node.ticked = !node.ticked;
    for (auto& child : node.children) {
        child->ticked = node.ticked;
        for (auto& grandchild : child->children) grandchild->ticked = node.ticked;
    }
    if (root_) AuswahlSymboleSetzen(*root_);
    AuswahlZaehlen();
}

void AuswahlBaum::AuswahlZaehlen() {
    directory_count = 0;
    picture_count = 0;
    for (AuswahlKnoten* node : nodes()) {
        // A level-0 tree is a single root with no children, so it counts as a leaf here; a leaf
        // without tag_count adds 0 pictures.
        if (!node->is_leaf() || !node->ticked) continue;
        ++directory_count;
        picture_count += node->tag_count.value_or(0);
    }
}

std::vector<std::string> AuswahlBaum::unticked_leaves() const {
    std::vector<std::string> lines;
    // substr(1) drops the leading "K" of the key.
    for (AuswahlKnoten* node : nodes())
        if (node->is_leaf() && !node->ticked) lines.push_back(node->key.substr(1));
    return lines;
}

std::string AuswahlTextSetzen(int32_t directories, int32_t pictures, bool run_line) {
    // Only exactly 1 uses the singular, so 0 directories or 0 pictures use the plural words.
    const char* several = run_line ? "Directories2" : "Directories1";
    return std::to_string(directories) + " " + inq("Startdialog", directories == 1 ? "Dir" : several) + " " +
           inq("Startdialog", "With") + " " + std::to_string(pictures) + " " +
           inq("Startdialog", pictures == 1 ? "Image" : "Images");
}

std::string auswahl_zeile(const AuswahlBaum& tree) {
    // nur_basisordner is checked first and wins when both flags are set.
    if (tree.nur_basisordner) return inq("Startdialog", "OnlyBaseFolder");
    if (tree.bilder_im_basisordner) return inq("Startdialog", "PicturesInBaseFolder");
    return AuswahlTextSetzen(tree.directory_count, tree.picture_count);
}

}  // namespace galvora
