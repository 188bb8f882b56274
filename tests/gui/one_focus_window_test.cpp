// One focus, everywhere: after each step of a walk with the keys alone, every
// object of the application is asked for its state, and exactly one says it
// has the focus, the control the keys act on (or the row or entry of it they
// stand on), and the last focus a screen reader was told of names it; no
// other object was told of as having the focus meanwhile. The walk goes
// through the main window, its recent base folders and the options dialog
// opened by its key (Alt+O), whose page tree the arrow keys walk row by row
// (each page rounded by Tab), the lists whose entry the keys choose (the
// language, the clones' resample filter), the effect kinds of "Add ...", and
// the dialog closed each way: Escape and Yes to the question about the
// changes, OK, Cancel, the window manager's close box; the menus opened by
// the keys are closed by Return and by Escape without an arrow key. In the
// window's languages, German and English. The x_server run has a real X
// server under a window manager, where windows become active as on a
// desktop; on the offscreen platform the test plays the window system's part.
#include <QAccessible>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

#include <set>

#include "foundation/language.h"
#include "foundation/registry.h"
#include "gui/options/form_view.h"
#include "gui/options_view_support.h"
#include "gui/qt_ui_port.h"
#include "gui/told_events.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "platform/ui_port.h"

namespace galvora::testing {
namespace {

constexpr int kBoxGeneral = 16;
constexpr int kBoxCloning = 12;
constexpr int kBoxEffects = 13;

bool on_x_server() { return QGuiApplication::platformName() == "xcb"; }

std::string called(QAccessibleInterface* told) {
    std::string what = "\"" + told->text(QAccessible::Name).toStdString() + "\"";
    const QObject* of = told->object();
    if (of == nullptr && told->parent() != nullptr) {
        of = told->parent()->object();
        what += " (a row of";
    } else {
        what += " (";
    }
    return what + " " + (of != nullptr ? of->metaObject()->className() : "?") + ")";
}

void collect(QAccessibleInterface* at, std::set<QAccessibleInterface*>& seen,
             std::vector<QAccessibleInterface*>& claims) {
    if (at == nullptr || !at->isValid() || !seen.insert(at).second) return;
    if (at->state().focused) claims.push_back(at);
    for (int i = 0; i < at->childCount(); ++i) collect(at->child(i), seen, claims);
}

// Every object of the application that says it has the focus: all that a
// screen reader finds below the application and below each of its windows,
// shown or hidden.
std::vector<QAccessibleInterface*> claiming_focus() {
    std::set<QAccessibleInterface*> seen;
    std::vector<QAccessibleInterface*> claims;
    collect(QAccessible::queryAccessibleInterface(qApp), seen, claims);
    for (QWidget* top : QApplication::topLevelWidgets()) collect(QAccessible::queryAccessibleInterface(top), seen, claims);
    return claims;
}

// Whether a told focus names the object.
bool names(const ToldEvents::Event& e, QAccessibleInterface* told) {
    if (told->object() != nullptr) return e.object == told->object();
    QAccessibleInterface* of = told->parent();
    return of != nullptr && e.source == of->object() && e.child == of->indexOfChild(told);
}

std::string focus_told(const ToldEvents& told, size_t from) {
    std::string all;
    for (size_t i = from; i < told.events.size(); ++i) {
        const ToldEvents::Event& e = told.events[i];
        if (e.type != QAccessible::Focus) continue;
        const QObject* of = e.object != nullptr ? e.object.data() : e.source.data();
        all += " \"" + e.name + "\" (" + (of != nullptr ? of->metaObject()->className() : "gone") + ")";
    }
    return all;
}

class OneFocus : public WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", GetParam());
        make_base();
        write_profile();
        ASSERT_EQ(start(), kExitDone);
        // Two recent base folders.
        const fs::path other = tmp.path() / "other";
        fs::create_directories(other / "delta");
        choose_base(other);
        choose_base(base);
        made_active_by_window_system(window());
        // The questions come as the window's own message boxes.
        set_ui_port(&boxes);
        told = std::make_unique<ToldEvents>();
    }
    void TearDown() override {
        told.reset();
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // After a step: exactly one object says it has the focus, the one the
    // keys act on (`keys`: the control, its row or entry when `row` is
    // given, that one), the last focus told names it, and nothing else was
    // told of as having it since the last step.
    void one_focus(const std::string& step, const QWidget* keys, const std::string& row = "") {
        one_focus_after(step, keys, row, nullptr);
    }
    // The same, where the keys came back for a moment to the control of a
    // window they had been on before a question, which the window system
    // makes active again as the question closes, before that window closes
    // too: told of that control after `back_from` is no false telling.
    void one_focus_after(const std::string& step, const QWidget* keys, const std::string& row,
                         const QWidget* back_on, size_t back_from = 0) {
        SCOPED_TRACE(step);
        ++steps;
        // The telling that follows the keys' own events.
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), keys)
            << "the keys are in " << (QApplication::focusWidget() != nullptr
                                          ? QApplication::focusWidget()->metaObject()->className()
                                          : std::string("nothing"));
        const std::vector<QAccessibleInterface*> claims = claiming_focus();
        std::string all;
        for (QAccessibleInterface* claim : claims) all += " " + called(claim);
        ASSERT_EQ(claims.size(), 1u) << "said to have the focus:" << all;
        QAccessibleInterface* claim = claims.front();
        const bool of_keys = claim->object() == keys ||
                             (claim->parent() != nullptr && claim->parent()->object() == keys);
        EXPECT_TRUE(of_keys) << "said to have the focus:" << all;
        if (!row.empty()) {
            EXPECT_EQ(claim->text(QAccessible::Name).toStdString(), row);
        }
        const ToldEvents::Event* last = told->last(QAccessible::Focus);
        ASSERT_NE(last, nullptr) << "no focus told";
        EXPECT_TRUE(names(*last, claim)) << "said to have the focus:" << all << "; told:" << focus_told(*told, 0);
        for (size_t i = checked; i < told->events.size(); ++i) {
            const ToldEvents::Event& e = told->events[i];
            if (e.type != QAccessible::Focus || (back_on != nullptr && i >= back_from && e.object == back_on)) continue;
            EXPECT_TRUE(e.object == keys || e.source == keys)
                << "told of another's focus; told since the step before:" << focus_told(*told, checked);
        }
        checked = told->events.size();
    }

    void key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        key_through_window(window, key, modifiers);
    }

    // Tab until the keys are in `target`, each stop one step.
    void tab_to(QWidget* window, QWidget* target, const std::string& where) {
        for (int stop = 0; stop < 300 && QApplication::focusWidget() != target; ++stop) {
            key(window, Qt::Key_Tab);
            one_focus(where + ", Tab", QApplication::focusWidget());
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(QApplication::focusWidget(), target) << "Tab did not reach it";
    }

    // A menu opened by the keys on `opener`: its first entry has the focus;
    // Escape closes it, the keys back on the opener; opened again, Return
    // takes the first entry.
    void menu_by_keys(QWidget* window, QWidget* opener, Qt::Key opens, const std::string& what,
                      const std::function<void()>& taken) {
        for (const Qt::Key closes : {Qt::Key_Escape, Qt::Key_Return}) {
            const std::string how = closes == Qt::Key_Escape ? "Escape" : "Return";
            key(window, opens);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << what << " did not open";
            one_focus(what + " open", menu, menu->actions().front()->text().remove('&').toStdString());
            key(menu, closes);
            ASSERT_FALSE(menu->isVisible());
            if (closes == Qt::Key_Return) taken();
            one_focus(what + " closed by " + how, opener);
        }
    }

    // The options dialog opened by its key; `steps` run while it is open.
    void options_by_key(const std::function<void(OptionenDialog&)>& steps) {
        bool shown = false;
        with_modal_dialog(
            [&](QWidget* dialog) {
                auto* view = qobject_cast<OptionenDialog*>(dialog);
                ASSERT_NE(view, nullptr);
                shown = true;
                made_active_by_window_system(*view);
                // The keys start in the page tree, on the page shown.
                one_focus("the options opened by Alt+O", view->tree(),
                          view->tree()->currentItem()->text(0).toStdString());
                if (!HasFatalFailure()) steps(*view);
            },
            [&] { key(&window(), Qt::Key_O, Qt::AltModifier); });
        ASSERT_TRUE(shown) << "Alt+O opened no options";
        made_active_by_window_system(window());
    }

    // Round a page by Tab from the page tree back to it, each stop one step
    // (Ctrl+Tab leaves a box of several lines, where Tab is text).
    void round_the_page(OptionenDialog& view, const std::string& page) {
        QTreeWidget* tree = view.tree();
        for (int stop = 0; stop < 120; ++stop) {
            const bool text = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()) != nullptr;
            key(&view, Qt::Key_Tab, text ? Qt::ControlModifier : Qt::NoModifier);
            QWidget* keys = QApplication::focusWidget();
            if (keys == tree) {
                one_focus(page + ", round to the pages", tree, spoken_row(tree));
                return;
            }
            one_focus(page + ", Tab", keys);
            if (HasFatalFailure()) return;
        }
        ADD_FAILURE() << page << ": Tab did not come round";
    }

    static std::string spoken_row(QTreeWidget* tree) {
        QTreeWidgetItem* at = tree->currentItem();
        if (at == nullptr) return {};
        return at->data(0, Qt::AccessibleTextRole).isValid() ? at->data(0, Qt::AccessibleTextRole).toString().toStdString()
                                                               : at->text(0).toStdString();
    }

    // The page tree walked by its arrow keys from the top to the bottom row,
    // each page rounded by Tab.
    void walk_the_pages(OptionenDialog& view) {
        QTreeWidget* tree = view.tree();
        tab_to(&view, tree, "to the pages");
        for (int row = 0; row < 40 && tree->itemAbove(tree->currentItem()) != nullptr; ++row) key(&view, Qt::Key_Up);
        one_focus("the top page", tree, tree->currentItem()->text(0).toStdString());
        std::set<std::string> rows;
        for (int row = 0; row < 40; ++row) {
            const std::string spoken = spoken_row(tree);
            // Rows told apart: each is called otherwise.
            EXPECT_TRUE(rows.insert(spoken).second) << "two rows are called " << spoken;
            round_the_page(view, "page " + spoken);
            if (HasFatalFailure() || tree->itemBelow(tree->currentItem()) == nullptr) break;
            key(&view, Qt::Key_Down);
            one_focus("page " + spoken_row(tree), tree, spoken_row(tree));
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(rows.size(), 15u);
    }

    // Goes to a page's row by the arrow keys.
    void to_page(OptionenDialog& view, int box) {
        QTreeWidget* tree = view.tree();
        const QString wanted = QString("KEY%1").arg(box);
        tab_to(&view, tree, "to the pages");
        if (HasFatalFailure()) return;
        for (int row = 0; row < 40 && tree->itemAbove(tree->currentItem()) != nullptr; ++row) key(&view, Qt::Key_Up);
        for (int row = 0; row < 40 && tree->currentItem()->data(0, Qt::UserRole).toString() != wanted; ++row)
            key(&view, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(), wanted);
        one_focus("on the page's row", tree, tree->currentItem()->text(0).toStdString());
    }

    // The message box a step opens: `answer` is Tabbed to and pressed. What
    // the keys were on below it, and where the telling after the answer
    // begins.
    std::pair<QWidget*, size_t> answer_box(const std::function<void()>& opens, QMessageBox::StandardButton answer) {
        QWidget* below = QApplication::focusWidget();
        size_t answered = 0;
        const bool asked = when_modal<QMessageBox>(
            [&](QMessageBox* box) {
                made_active_by_window_system(*box);
                one_focus("the question", QApplication::focusWidget());
                QAbstractButton* button = box->button(answer);
                ASSERT_NE(button, nullptr);
                tab_to(box, button, "in the question");
                // Pressed; what the window system does once the box is
                // gone follows when the dialog's window has taken the answer.
                answered = told->events.size();
                QTest::keyClick(box->windowHandle(), Qt::Key_Space);
            },
            opens);
        EXPECT_TRUE(asked) << "nothing was asked";
        return {below, answered};
    }

    gui::QtUiPort boxes;
    std::unique_ptr<ToldEvents> told;
    size_t checked = 0;
    int steps = 0;
};

TEST_P(OneFocus, AfterEachStepOfTheKeysOneObjectHasTheFocusAndWasToldOfLast) {
    QWidget* folder = window().basiswahl();
    QWidget* arrow = window().zuletzt_pfeil();
    QTreeWidget* tree = window().baum();
    std::pair<QWidget*, size_t> answered;
    key(&window(), Qt::Key_Tab);
    one_focus("Tab to the arrow", arrow);
    key(&window(), Qt::Key_Backtab);
    one_focus("back to the folder button", folder);

    // The recent base folders, from the folder button and from the arrow.
    menu_by_keys(&window(), folder, Qt::Key_Down, "the recent folders", [] {});
    ASSERT_FALSE(HasFatalFailure());
    key(&window(), Qt::Key_Tab);
    one_focus("Tab to the arrow", arrow);
    menu_by_keys(&window(), arrow, Qt::Key_Space, "the recent folders by the arrow",
                 [&] { wait_until([&] { return tree->isEnabled(); }); });
    ASSERT_FALSE(HasFatalFailure());

    // Round the main window; in the tree its row, also when the keys come back.
    tab_to(&window(), tree, "the main window");
    ASSERT_FALSE(HasFatalFailure());
    key(&window(), Qt::Key_Down);
    one_focus("a folder", tree, tree->currentItem()->text(0).toStdString());
    key(&window(), Qt::Key_Tab);
    one_focus("out of the tree", QApplication::focusWidget());
    key(&window(), Qt::Key_Backtab);
    one_focus("back in the tree", tree, tree->currentItem()->text(0).toStdString());
    tab_to(&window(), folder, "the main window");
    ASSERT_FALSE(HasFatalFailure());

    // The options: every page; on the general page the language chosen from
    // its list with the keys (Down opens it on the language, Return takes
    // it), on the effect page the kinds of "Add ..."; Escape asks about the
    // changes, and Yes closes it.
    options_by_key([&](OptionenDialog& view) {
        walk_the_pages(view);
        ASSERT_FALSE(HasFatalFailure());

        to_page(view, kBoxGeneral);
        auto* languages = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo"));
        ASSERT_NE(languages, nullptr);
        tab_to(&view, languages, "to the languages");
        ASSERT_FALSE(HasFatalFailure());
        key(&view, Qt::Key_Down);
        QWidget* list = QApplication::activePopupWidget() != nullptr ? languages->view() : nullptr;
        ASSERT_NE(list, nullptr) << "the list did not open";
        one_focus("the languages open", list, languages->currentText().toStdString());
        key(list->window(), Qt::Key_Return);
        one_focus("a language chosen", languages);

        // The resample filter of the clones, chosen the same way.
        to_page(view, kBoxCloning);
        ASSERT_FALSE(HasFatalFailure());
        auto* filter = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CClonen1, "CloneFilter"));
        ASSERT_NE(filter, nullptr);
        if (!filter->isVisible()) {
            // The clones' size: the group's chosen button is its stop, the
            // arrow keys go to the others.
            QWidget* unchanged = page_widget(view, PageSlot::CClonen1, "CloneSeitenwahl", 0);
            QWidget* longest = page_widget(view, PageSlot::CClonen1, "CloneSeitenwahl", 1);
            tab_to(&view, unchanged, "to the clones' size");
            ASSERT_FALSE(HasFatalFailure());
            key(&view, Qt::Key_Down);
            if (QApplication::focusWidget() == longest && !filter->isVisible()) key(&view, Qt::Key_Space);
            one_focus("the longest side", longest);
        }
        ASSERT_TRUE(filter->isVisible() && filter->isEnabled());
        tab_to(&view, filter, "to the filter");
        ASSERT_FALSE(HasFatalFailure());
        key(&view, Qt::Key_Down);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list did not open";
        one_focus("the filters open", filter->view(), filter->currentText().toStdString());
        key(filter->view()->window(), Qt::Key_Down);
        const std::string next = filter->view()->currentIndex().data().toString().toStdString();
        one_focus("the next filter", filter->view(), next);
        key(filter->view()->window(), Qt::Key_Return);
        one_focus("a filter chosen", filter);
        EXPECT_EQ(filter->currentText().toStdString(), next);

        to_page(view, kBoxEffects);
        ASSERT_FALSE(HasFatalFailure());
        FormView& page = *view.page_view(PageSlot::CClonenEffekte1);
        QWidget* open_list = page.widget_of(page.page().control("Edit"));
        QWidget* add = page.widget_of(page.page().control("Neu"));
        if (open_list->isEnabled()) {
            tab_to(&view, open_list, "to the effects");
            ASSERT_FALSE(HasFatalFailure());
            key(&view, Qt::Key_Space);
            one_focus("the effect list opened", add);
            menu_by_keys(&view, add, Qt::Key_Space, "the effect kinds", [] {});
            ASSERT_FALSE(HasFatalFailure());
        }
        answered = answer_box([&] { key(&view, Qt::Key_Escape); }, QMessageBox::Yes);
        ASSERT_FALSE(view.isVisible());
    });
    ASSERT_FALSE(HasFatalFailure());
    one_focus_after("the options closed by Escape and Yes", folder, "", answered.first, answered.second);

    // Closed by OK (Return), by Cancel and by the window manager's close box.
    options_by_key([&](OptionenDialog& view) {
        key(&view, Qt::Key_Down);
        one_focus("a page", view.tree(), view.tree()->currentItem()->text(0).toStdString());
        key(&view, Qt::Key_Return);
    });
    one_focus("the options closed by OK", folder);
    options_by_key([&](OptionenDialog& view) {
        tab_to(&view, view.widget("Abbrechen"), "to Cancel");
        key(&view, Qt::Key_Space);
    });
    one_focus("the options closed by Cancel", folder);
    if (on_x_server()) {
        options_by_key([&](OptionenDialog& view) {
            EXPECT_EQ(QProcess::execute("wmctrl", {"-i", "-c", QString::number(view.winId())}), 0);
            wait_until([&] { return !view.isVisible(); });
        });
        one_focus("the options closed by the window manager", folder);
    }

    // Back in the main window, nothing of the options says it has the focus.
    tab_to(&window(), tree, "the main window after the options");
    ASSERT_FALSE(HasFatalFailure());
    tab_to(&window(), folder, "the main window after the options");
    EXPECT_GT(steps, 200) << steps << " steps";
}

INSTANTIATE_TEST_SUITE_P(Languages, OneFocus, ::testing::Values("de", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace galvora::testing
