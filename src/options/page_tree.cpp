/*
 * Keeps the page tree as a flat vector of nodes linked by parent key, so sibling order is
 * insertion order and every lookup is a linear scan by key. Each structural change and each select
 * bumps revision_ so a view can tell when to redraw; in_order rebuilds the hierarchy by recursing
 * from the roots.
 */
#include "options/page_tree.h"

#include <algorithm>

namespace galvora {

bool PageTree::add(const std::string& key, const std::string& parent, const std::string& text, int tag) {
    if (contains(key)) return false;
    if (!parent.empty() && !contains(parent)) return false;
    nodes_.push_back({key, text, tag, true, parent});
    ++revision_;
    return true;
}

bool PageTree::remove(std::string_view key) {
    if (!contains(key)) return false;
    // Indexed loop because doomed grows while it is walked: each child appended here is later
    // scanned for its own children, reaching every descendant.
    std::vector<std::string> doomed{std::string(key)};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (const auto& n : nodes_)
            if (n.parent == doomed[i]) doomed.push_back(n.key);
    std::erase_if(nodes_, [&](const PageTreeNode& n) {
        return std::find(doomed.begin(), doomed.end(), n.key) != doomed.end();
    });
    // A selection inside the removed subtree would name a missing node, so it is dropped.
    if (std::find(doomed.begin(), doomed.end(), selected_) != doomed.end()) selected_.clear();
    ++revision_;
    return true;
}

void PageTree::clear() {
    nodes_.clear();
    selected_.clear();
    ++revision_;
}

const PageTreeNode* PageTree::node(std::string_view key) const {
    for (const auto& n : nodes_)
        if (n.key == key) return &n;
    return nullptr;
}

PageTreeNode* PageTree::find(std::string_view key) {
    for (auto& n : nodes_)
        if (n.key == key) return &n;
    return nullptr;
}

bool PageTree::set_text(std::string_view key, const std::string& text) {
    PageTreeNode* n = find(key);
    if (n == nullptr) return false;
    // Revision moves only on a real change, so setting the same text again does not make a view
    // redraw.
    if (n->text != text) {
        n->text = text;
        ++revision_;
    }
    return true;
}

bool PageTree::set_expanded(std::string_view key, bool expanded) {
    PageTreeNode* n = find(key);
    if (n == nullptr) return false;
    if (n->expanded != expanded) {
        n->expanded = expanded;
        ++revision_;
    }
    return true;
}

std::vector<const PageTreeNode*> PageTree::children(std::string_view key) const {
    std::vector<const PageTreeNode*> list;
    for (const auto& n : nodes_)
        if (n.parent == key) list.push_back(&n);
    return list;
}

std::string PageTree::told_text(std::string_view key) const {
    const PageTreeNode* n = node(key);
    if (n == nullptr) return {};
    const bool shared = std::any_of(nodes_.begin(), nodes_.end(),
                                    [&](const PageTreeNode& other) { return &other != n && other.text == n->text; });
    // A root has an empty parent, so node() gives nullptr and a shared root text stays bare; two
    // "Page layout" children of "Print" and "Mail" become "Page layout (Print)" and "Page layout
    // (Mail)".
    const PageTreeNode* parent = shared ? node(n->parent) : nullptr;
    return parent != nullptr ? n->text + " (" + parent->text + ")" : n->text;
}

void PageTree::collect(std::string_view parent, std::vector<const PageTreeNode*>& out) const {
    for (const PageTreeNode* child : children(parent)) {
        out.push_back(child);
        collect(child->key, out);
    }
}

std::vector<const PageTreeNode*> PageTree::in_order() const {
    std::vector<const PageTreeNode*> list;
    collect("", list);
    return list;
}

void PageTree::select(std::string_view key) {
    // Revision is bumped even when the same key is selected again.
    selected_ = contains(key) ? std::string(key) : std::string();
    ++revision_;
}

}  // namespace galvora
