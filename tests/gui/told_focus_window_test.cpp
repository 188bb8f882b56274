// Where a screen reader is told the focus is: only the control that has the
// keys tells that it has the focus (in a list or tree, the row they stand
// on), after each step the keys take, as it happens and when a reader asks
// every object of the windows for its state (a list or tree the keys are
// not in has no row that says it is focused, and the keys come back to
// their row). Start
// pressed by the keys keeps the focus on its button through the run, which
// marks the folders it works on in the tree; ticking "Make clones" in the
// options, which shows the tree of pages anew, leaves it on the box; a kind
// chosen from "Add ..." leaves it on the button while the effect list takes
// the new effect. A folder ticked in the main tree with the keys tells its
// tick's change, and Space on the effect list leaves the keys there.
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "gui/announcement.h"
#include "gui/options/effect_page_views.h"
#include "gui/options_view_support.h"
#include "gui/told_events.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxCloning = 12;
constexpr int kBoxEffects = 13;

// A told focus of the control or of one of its items (a row of a list or tree).
bool told_of(const ToldEvents::Event& e, const QObject* control) {
    return e.object == control || (e.child >= 0 && e.source == control);
}

// What the focus was told of since `from`, each in words.
std::vector<std::string> focus_told(const ToldEvents& told, size_t from = 0) {
    std::vector<std::string> names;
    for (size_t i = from; i < told.events.size(); ++i) {
        const ToldEvents::Event& e = told.events[i];
        if (e.type != QAccessible::Focus) continue;
        const QObject* of = e.object != nullptr ? e.object.data() : e.source.data();
        names.push_back(e.name + " (" + (of != nullptr ? of->metaObject()->className() : "gone") +
                        (e.child >= 0 ? ", item " + std::to_string(e.child) : "") + ")");
    }
    return names;
}

// Every focus told since `from` was told of the control.
void expect_focus_told_only_of(const ToldEvents& told, const QObject* control, size_t from = 0) {
    for (size_t i = from; i < told.events.size(); ++i) {
        const ToldEvents::Event& e = told.events[i];
        if (e.type != QAccessible::Focus) continue;
        EXPECT_TRUE(told_of(e, control)) << "told the focus of \"" << e.name << "\", the keys are in "
                                         << control->metaObject()->className() << "; all told: "
                                         << ::testing::PrintToString(focus_told(told, from));
    }
}

// An object of the windows that says it has the focus when a screen reader
// asks it for its state: what it is called, the control it is or belongs to
// (a row: its list or tree), and whether it is a row.
struct Claim {
    std::string name;
    const QObject* control;
    bool row;
};

void collect_claims(QAccessibleInterface* at, std::vector<Claim>& claims) {
    if (at == nullptr) return;
    if (at->state().focused) {
        const QObject* control = at->object();
        const bool row = control == nullptr;
        if (row && at->parent() != nullptr) control = at->parent()->object();
        claims.push_back({at->text(QAccessible::Name).toStdString(), control, row});
    }
    for (int i = 0; i < at->childCount(); ++i) collect_claims(at->child(i), claims);
}

// Every object of the shown windows, rows and entries included, that says
// it has the focus.
std::vector<Claim> claiming_focus() {
    std::vector<Claim> claims;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) collect_claims(QAccessible::queryAccessibleInterface(top), claims);
    return claims;
}

// Asked for their state, one object says it has the focus: of a list or
// tree the row the keys stand on (`row`, when given), else the control with
// the keys.
void expect_only_the_keys_claim_focus(const QObject* keys, const std::string& row = "") {
    const std::vector<Claim> claims = claiming_focus();
    std::vector<std::string> all;
    for (const Claim& c : claims)
        all.push_back(c.name + " (" + (c.control != nullptr ? c.control->metaObject()->className() : "?") + ")");
    const std::string told = "the keys are in " + std::string(keys->metaObject()->className()) +
                             "; said to have the focus: " + ::testing::PrintToString(all);
    ASSERT_EQ(claims.size(), 1u) << told;
    EXPECT_EQ(claims[0].control, keys) << told;
    EXPECT_EQ(claims[0].row, !row.empty()) << told;
    if (!row.empty()) {
        EXPECT_EQ(claims[0].name, row) << told;
    }
}

class ToldFocus : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
        QApplication::setActiveWindow(&window());
    }

    // The effect list page of the options, with clones on.
    static FormView& effects_page(OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        if (!cloning->isChecked()) click_through_window(cloning, QPoint(8, cloning->height() / 2));
        click_tree_node(view, kBoxEffects);
        QApplication::setActiveWindow(&view);
        return *view.page_view(PageSlot::CClonenEffekte1);
    }
    static QWidget* in(FormView& form, const char* name) { return form.widget_of(form.page().control(name)); }
};

TEST_F(ToldFocus, StartPressedByTheKeysKeepsTheFocusOnItsButtonThroughTheRun) {
    QPushButton* start = window().startknopf();
    start->setFocus(Qt::TabFocusReason);
    ToldEvents told;
    bool seen = false;
    QTimer* during = once_during_run(&window(), 2, [&] {
        seen = true;
        EXPECT_EQ(QApplication::focusWidget(), start);
        EXPECT_EQ(start->text().toStdString(), "anhalten");
        // The folder the run marks shows as chosen, and says nothing of the focus.
        ASSERT_EQ(window().baum()->selectedItems().size(), 1);
        EXPECT_EQ(window().baum()->selectedItems()[0]->text(0).toStdString(), "alpha (3)");
        expect_only_the_keys_claim_focus(start);
    });
    key_through_window(&window(), Qt::Key_Space);
    delete during;
    ASSERT_TRUE(seen) << "the run was not seen";
    wait_until([&] { return window().ansage()->isVisible(); });
    EXPECT_EQ(QApplication::focusWidget(), start);
    // No folder the run marked claimed the focus, before the run's end or
    // after it, as it happened or when asked.
    expect_focus_told_only_of(told, start);
    expect_only_the_keys_claim_focus(start);
    // The button's change of name is told of the button that has the focus.
    std::vector<std::string> names;
    for (const ToldEvents::Event& e : told.events)
        if (e.type == QAccessible::NameChanged && e.object == start) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"anhalten", "starten"}));
}

TEST_F(ToldFocus, EnterOnTheFocusedStartButtonStartsTheRun) {
    window().startknopf()->setFocus(Qt::TabFocusReason);
    key_through_window(&window(), Qt::Key_Return);
    wait_until([&] { return window().ansage()->isVisible(); });
    EXPECT_FALSE(files_below(out).empty()) << "Enter started no run";
}

TEST_F(ToldFocus, AFolderTickedByTheKeysTellsItsTick) {
    QTreeWidget* tree = window().baum();
    tree->setFocus(Qt::TabFocusReason);
    key_through_window(&window(), Qt::Key_Down);
    ASSERT_EQ(tree->currentItem(), tree_item("alpha"));
    // Space unticks and ticks the row the keys stand on; the folder above
    // it follows (a folder with some folders ticked is ticked).
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        ToldEvents told;
        key_through_window(&window(), Qt::Key_Space);
        ASSERT_EQ(tick("Kalpha"), ticked);
        std::vector<std::string> changed;
        for (const ToldEvents::Event& e : told.events)
            if (e.type == QAccessible::StateChanged && e.changed.checked) {
                changed.push_back(e.name);
                EXPECT_EQ(e.state.checked != 0, ticked) << e.name;
            }
        EXPECT_EQ(changed, std::vector<std::string>{"alpha (3)"});
        expect_focus_told_only_of(told, tree);
        expect_only_the_keys_claim_focus(tree, "alpha (3)");
    }
}

TEST_F(ToldFocus, ATreeTheKeysLeaveHasNoFocusedRowAndTheKeysComeBackToTheirRow) {
    QTreeWidget* tree = window().baum();
    tree->setFocus(Qt::TabFocusReason);
    key_through_window(&window(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    expect_only_the_keys_claim_focus(tree, "alpha (3)");
    // Tab leaves the tree: its row stays chosen for the eye, and no row says
    // it has the focus.
    key_through_window(&window(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, tree);
    expect_only_the_keys_claim_focus(next);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{tree_item("alpha")});
    // Back in the tree, the keys stand on their row and go on from there.
    key_through_window(&window(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    EXPECT_EQ(tree->currentItem(), tree_item("alpha"));
    expect_only_the_keys_claim_focus(tree, "alpha (3)");
    key_through_window(&window(), Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree_item("beta"));
    expect_only_the_keys_claim_focus(tree, "beta (2)");
}

TEST_F(ToldFocus, MakeClonesTickedByTheKeysKeepsTheFocusOnItsBox) {
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        auto* cloning = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CClonen1, "CloneErzeugen"));
        ASSERT_NE(cloning, nullptr);
        made_active_by_window_system(view);
        cloning->setFocus(Qt::TabFocusReason);
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("press " + std::to_string(press));
            const bool before = cloning->isChecked();
            const unsigned pages = view.model().baum().revision();
            ToldEvents told;
            key_through_window(&view, Qt::Key_Space);
            ASSERT_NE(cloning->isChecked(), before);
            ASSERT_NE(view.model().baum().revision(), pages) << "the tree of pages was not shown anew";
            EXPECT_EQ(QApplication::focusWidget(), cloning);
            EXPECT_EQ(told.count(QAccessible::StateChanged, cloning), 1u) << "the tick's change was not told";
            expect_focus_told_only_of(told, cloning);
            // Nor does a row of the tree of pages, shown anew, when asked.
            expect_only_the_keys_claim_focus(cloning);
        }
    });
}

TEST_F(ToldFocus, TheEffectListOpenedByTheKeysTakesThemAndAKindChosenFromAddLeavesThemOnTheButton) {
    through_options_menu([&](OptionenDialog& view) {
        FormView& page = effects_page(view);
        QWidget* open_list = in(page, "Edit");
        auto* add = qobject_cast<QPushButton*>(in(page, "Neu"));
        auto* list = qobject_cast<QTreeWidget*>(in(page, "ListViewCloneEffekte"));
        QWidget* ok = in(page, "Auswählen");
        ASSERT_TRUE(open_list != nullptr && add != nullptr && list != nullptr && ok != nullptr);
        made_active_by_window_system(view);
        for (int added = 1; added <= 2; ++added) {
            SCOPED_TRACE("effect " + std::to_string(added));
            // Space on "..." (the effect list, for a screen reader) opens the
            // list with the keys in it, or on "Add ..." while it is empty.
            open_list->setFocus(Qt::TabFocusReason);
            ToldEvents opened;
            key_through_window(&view, Qt::Key_Space);
            ASSERT_TRUE(list->isVisible()) << "the list did not open";
            QWidget* keys = added == 1 ? static_cast<QWidget*>(add) : list;
            EXPECT_EQ(QApplication::focusWidget(), keys);
            expect_focus_told_only_of(opened, keys);
            // In the list, the row the keys stand on: the effect added last.
            expect_only_the_keys_claim_focus(
                keys, keys == list ? list->topLevelItem(added - 2)->text(0).toStdString() : std::string());
            if (added > 1) key_through_window(&view, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), add);

            key_through_window(&view, Qt::Key_Space);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            ToldEvents chosen;
            key_through_window(menu, Qt::Key_Return);
            ASSERT_FALSE(menu->isVisible());
            ASSERT_EQ(list->topLevelItemCount(), added);
            // The new effect is the chosen row; the keys stay on the button.
            EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(added - 1)});
            EXPECT_EQ(QApplication::focusWidget(), add);
            expect_focus_told_only_of(chosen, add);
            expect_only_the_keys_claim_focus(add);

            // The list's own OK closes it: the keys go back to "...".
            ok->setFocus(Qt::TabFocusReason);
            ToldEvents closed;
            key_through_window(&view, Qt::Key_Space);
            ASSERT_FALSE(list->isVisible());
            EXPECT_TRUE(view.isVisible()) << "the dialog closed";
            EXPECT_EQ(QApplication::focusWidget(), open_list);
            expect_focus_told_only_of(closed, open_list);
            expect_only_the_keys_claim_focus(open_list);
        }
    });
}

}  // namespace
}  // namespace galvora::testing
