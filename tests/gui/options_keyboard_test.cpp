// The options dialog worked with the keyboard alone: opened from the main
// window with the Options menu's access key, the focus starts on the page
// tree; Tab runs through the tree, the page shown, OK and Cancel and back;
// the arrow keys in the tree show every page; a setting changed with Space
// and Enter for OK reach the profile. The profile list loads a profile only
// when one is chosen in its open list, never while the arrows pass over it.
// Every button and every label that names a field has an access key of its
// own, in both languages.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

#include <map>
#include <set>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "gui/options_view_support.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

class OptionsByKeyboard : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
    }

    // Presses Alt and the Options menu's access key in the main window and
    // runs the steps while the dialog it opens is shown; whatever the steps
    // leave open is closed. False when the keys opened no dialog.
    bool open_by_keys(const std::function<void(OptionenDialog&)>& steps) {
        bool opened = false;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* view = qobject_cast<OptionenDialog*>(QApplication::activeModalWidget());
            if (view == nullptr) return;
            timer.stop();
            opened = true;
            // The offscreen platform makes no window active by itself; focus needs one.
            QApplication::setActiveWindow(view);
            QApplication::processEvents();
            steps(*view);
            if (view->isVisible()) view->done(QDialog::Rejected);
        });
        timer.start();
        QApplication::setActiveWindow(&window());
        const QString caption = window().menue_optionen()->text();
        const int amp = static_cast<int>(caption.indexOf('&'));
        EXPECT_GE(amp, 0) << caption.toStdString();
        if (amp >= 0) QTest::keyClick(&window(), caption.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
        timer.stop();
        return opened;
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focus(), key, modifiers);
        QApplication::processEvents();
    }

    // Shows every node of the page tree with the arrow keys, from the
    // first down to the last; the boxes shown, in that order.
    static std::vector<int> walk_the_tree(OptionenDialog& view) {
        std::vector<int> shown;
        view.tree()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Home);
        for (int step = 0; step < 40; ++step) {
            EXPECT_EQ(focus(), view.tree());
            const int box = view.model().sichtbare_box();
            if (!shown.empty() && shown.back() == box) break;
            shown.push_back(box);
            press(Qt::Key_Down);
        }
        return shown;
    }

    // The boxes of every node the tree holds.
    static std::set<int> boxes_in_tree(OptionenDialog& view) {
        std::set<int> boxes;
        for (const PageTreeNode* node : view.model().baum().in_order()) boxes.insert(node->tag);
        return boxes;
    }

    // Down in the tree until the box is shown.
    static void show_by_keys(OptionenDialog& view, int box) {
        view.tree()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Home);
        for (int step = 0; step < 40 && view.model().sichtbare_box() != box; ++step) press(Qt::Key_Down);
        ASSERT_EQ(view.model().sichtbare_box(), box);
    }

    // Tab from the tree until the focus is on the widget of a page's control.
    static void tab_to(OptionenDialog& view, PageSlot slot, const char* name) {
        QWidget* target = page_widget(view, slot, name);
        ASSERT_NE(target, nullptr) << name;
        tab_to(view, target, name);
    }
    static void tab_to(OptionenDialog& view, QWidget* target, const char* name) {
        view.tree()->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 60 && focus() != target; ++step) press(Qt::Key_Tab);
        ASSERT_EQ(focus(), target) << name;
    }
};

TEST_F(OptionsByKeyboard, ReachesEveryPageChangesSettingsAndPressesOkWithKeysAlone) {
    std::vector<QWidget*> cycle;
    std::vector<int> before;
    std::vector<int> after;
    std::set<int> all_boxes;
    bool closed_by_enter = false;
    const bool opened = open_by_keys([&](OptionenDialog& view) {
        // The dialog opens on the profile page with the focus in its tree.
        EXPECT_EQ(view.model().sichtbare_box(), kBoxProfile);
        EXPECT_EQ(focus(), view.tree());

        // Tab: the tree, the page's controls, OK, Cancel, and the tree again.
        for (int step = 0; step < 60; ++step) {
            press(Qt::Key_Tab);
            cycle.push_back(focus());
            if (focus() == view.tree()) break;
        }
        auto* profile_list = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe"));
        ASSERT_NE(profile_list, nullptr);
        EXPECT_FALSE(profile_list->view()->isVisible()) << "Tab opened the profile list";

        before = walk_the_tree(view);
        // The index page and the start page switched on with Space: their
        // page definitions join the tree.
        show_by_keys(view, 2);
        tab_to(view, PageSlot::CHTMLIndex1, "mit_HTML_Indexfestlegung");
        press(Qt::Key_Space);
        show_by_keys(view, 14);
        tab_to(view, PageSlot::CHTMLStartseite1, "mit_HTML_Frameseite");
        press(Qt::Key_Space);
        after = walk_the_tree(view);
        all_boxes = boxes_in_tree(view);

        // Enter on a page's text box presses OK.
        show_by_keys(view, 6);
        tab_to(view, PageSlot::CHTML1, "htmlpath_base");
        press(Qt::Key_Return);
        closed_by_enter = !view.isVisible() && view.model().ok_gedrueckt();
    });
    ASSERT_TRUE(opened) << "Alt and the menu's key opened no options dialog";

    ASSERT_GE(cycle.size(), 4u);
    auto* dialog = optionen_ansicht();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(cycle.back(), dialog->tree());
    EXPECT_EQ(cycle[cycle.size() - 3], dialog->widget("OK"));
    EXPECT_EQ(cycle[cycle.size() - 2], dialog->widget("Abbrechen"));
    FormView* profile_page = dialog->page_view(PageSlot::CProfil1);
    for (size_t i = 0; i + 3 < cycle.size(); ++i)
        EXPECT_TRUE(profile_page->isAncestorOf(cycle[i])) << i << ": " << cycle[i]->objectName().toStdString();
    EXPECT_GE(cycle.size(), 6u) << "Tab passed the profile page's controls by";

    // Every page of the tree was shown, once each, before and after the switches.
    EXPECT_EQ(std::set<int>(before.begin(), before.end()).size(), before.size());
    EXPECT_EQ(std::set<int>(after.begin(), after.end()), all_boxes);
    EXPECT_EQ(all_boxes.size(), static_cast<size_t>(kPageBoxCount));
    EXPECT_EQ(after.size(), before.size() + 2);

    EXPECT_TRUE(closed_by_enter);
    EXPECT_EQ(geladene_Profileinstellungen()[kSetGenerateIndex].value, "1");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetGenerateFrame].value, "1");
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(OptionsByKeyboard, TheProfileListLoadsOnlyAProfileChosenInItsOpenList) {
    const std::shared_ptr<ZNProfil> first = aktuelles_profil();
    ASSERT_NE(first, nullptr);
    bool list_closed_after_tab = false;
    std::string loaded_by_arrows;
    std::string chosen;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        auto* list = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 3);
        press(Qt::Key_Tab);
        ASSERT_EQ(focus(), list);
        // The arrows, the page keys and Home and End pass over the profiles.
        for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                 {Qt::Key_Down, Qt::NoModifier},
                 {Qt::Key_Down, Qt::NoModifier},
                 {Qt::Key_Up, Qt::NoModifier},
                 {Qt::Key_PageDown, Qt::ControlModifier},
                 {Qt::Key_End, Qt::NoModifier},
                 {Qt::Key_Home, Qt::NoModifier}}) {
            QWidget* target = list->view()->isVisible() ? static_cast<QWidget*>(list->view()) : list;
            QTest::keyClick(target, key, modifiers);
            QApplication::processEvents();
            if (aktuelles_profil() != first && loaded_by_arrows.empty())
                loaded_by_arrows = aktuelles_profil()->Name();
        }
        // Esc closes the open list without a choice, and Tab goes on.
        if (list->view()->isVisible()) QTest::keyClick(list->view(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(focus(), list);
        press(Qt::Key_Tab);
        list_closed_after_tab = !list->view()->isVisible() && focus() != list;

        // F4 opens the list; the arrows go to the default profile; Enter takes it.
        list->setFocus(Qt::BacktabFocusReason);
        press(Qt::Key_F4);
        ASSERT_TRUE(list->view()->isVisible());
        const int wanted = list->findText(QString::fromStdString(standardprofil()->Name()));
        ASSERT_GE(wanted, 0);
        for (int step = 0; step <= list->count() && list->view()->currentIndex().row() != wanted; ++step)
            QTest::keyClick(list->view(), list->view()->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QApplication::processEvents();
        chosen = aktuelles_profil() != nullptr ? aktuelles_profil()->Name() : std::string();
        // The dialog stays open: the Enter that chose the profile is no OK.
        EXPECT_TRUE(view.isVisible());
    }));
    EXPECT_EQ(loaded_by_arrows, "") << "the arrows loaded a profile";
    EXPECT_TRUE(list_closed_after_tab);
    EXPECT_EQ(chosen, standardprofil()->Name());
}

// Every key that would step through a closed list opens it on this one,
// each key on the list closed again: none loads a profile, whichever
// profile it would step to.
TEST_F(OptionsByKeyboard, NoKeyOnTheClosedProfileListLoadsAProfile) {
    std::map<std::string, std::string> loaded;  // key: the profile it loaded
    std::vector<std::string> left_closed;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        auto* list = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->count(), 3);
        // A profile in the middle of the list, chosen in the open list, so
        // that every key has a profile to step to.
        tab_to(view, list, "ProfilListe");
        press(Qt::Key_F4);
        ASSERT_TRUE(list->view()->isVisible());
        const int middle = list->count() / 2;
        for (int step = 0; step <= list->count() && list->view()->currentIndex().row() != middle; ++step)
            QTest::keyClick(list->view(), list->view()->currentIndex().row() < middle ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(list->currentIndex(), middle);
        for (const auto& [key, name] : std::vector<std::pair<Qt::Key, std::string>>{
                 {Qt::Key_Up, "Up"},
                 {Qt::Key_Down, "Down"},
                 {Qt::Key_PageUp, "PageUp"},
                 {Qt::Key_PageDown, "PageDown"},
                 {Qt::Key_Home, "Home"},
                 {Qt::Key_End, "End"}}) {
            if (list->view()->isVisible()) QTest::keyClick(list->view(), Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_FALSE(list->view()->isVisible()) << name;
            ASSERT_EQ(focus(), list) << name;
            const std::shared_ptr<ZNProfil> before = aktuelles_profil();
            press(key);
            if (aktuelles_profil() != before) loaded[name] = aktuelles_profil() ? aktuelles_profil()->Name() : "none";
            if (!list->view()->isVisible()) left_closed.push_back(name);
        }
    }));
    for (const auto& [key, profile] : loaded) ADD_FAILURE() << key << " on the closed list loaded " << profile;
    for (const std::string& key : left_closed) ADD_FAILURE() << key << " did not open the list";
}

// Enter presses the button that has the focus: Cancel cancels, and a
// button of a page ("<", the profile before) does its work with the dialog
// left open; neither is taken for OK.
TEST_F(OptionsByKeyboard, EnterPressesTheFocusedButton) {
    bool closed_by_cancel = false;
    bool ok_by_cancel = true;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        tab_to(view, view.widget("Abbrechen"), "Abbrechen");
        press(Qt::Key_Return);
        closed_by_cancel = !view.isVisible();
        ok_by_cancel = view.model().ok_gedrueckt();
    }));
    EXPECT_TRUE(closed_by_cancel);
    EXPECT_FALSE(ok_by_cancel);

    const std::shared_ptr<ZNProfil> first = aktuelles_profil();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, standardprofil());
    bool open_after_back = false;
    bool ok_by_back = true;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        tab_to(view, PageSlot::CProfil1, "ProfilVorher");
        press(Qt::Key_Return);
        open_after_back = view.isVisible();
        ok_by_back = view.model().ok_gedrueckt();
    }));
    EXPECT_TRUE(open_after_back);
    EXPECT_FALSE(ok_by_back);
    EXPECT_EQ(aktuelles_profil(), standardprofil()) << "\"<\" did not load the profile before";
}

TEST_F(OptionsByKeyboard, EnterInTheDescriptionMakesANewLineAndCancelIsReachedByItsKey) {
    messages.answer = ID_YES;  // discard the changes
    std::string typed;
    bool open_after_enter = false;
    bool closed_by_cancel_key = false;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        tab_to(view, PageSlot::CProfil1, "Profil_Beschreibung");
        auto* description = qobject_cast<QPlainTextEdit*>(focus());
        ASSERT_NE(description, nullptr);
        description->selectAll();
        QTest::keyClicks(description, "eins");
        press(Qt::Key_Return);
        QTest::keyClicks(description, "zwei");
        typed = description->toPlainText().toStdString();
        open_after_enter = view.isVisible();
        // Cancel's access key.
        auto* cancel = qobject_cast<QPushButton*>(view.widget("Abbrechen"));
        const int amp = static_cast<int>(cancel->text().indexOf('&'));
        ASSERT_GE(amp, 0) << cancel->text().toStdString();
        press(static_cast<Qt::Key>(cancel->text().at(amp + 1).toUpper().unicode()), Qt::AltModifier);
        // A button pressed by its key shows the press before it acts.
        EXPECT_TRUE(wait_until([&] { return !view.isVisible(); }));
        closed_by_cancel_key = !view.isVisible() && !view.model().ok_gedrueckt();
    }));
    EXPECT_EQ(typed, "eins\nzwei");
    EXPECT_TRUE(open_after_enter);
    EXPECT_TRUE(closed_by_cancel_key);
    EXPECT_EQ(messages.boxes.size(), 1u);  // the question whether to discard the description
}

// The access key of a button or label's text; 0 when it has none.
QChar access_key(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != '&') continue;
        if (text.at(i + 1) == '&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return QChar();
}

// The first start takes the language of the locale.
class AccessKeys : public OptionsByKeyboard, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        env.set("LC_ALL", GetParam());
        start_over_base();
    }
};

TEST_P(AccessKeys, EveryButtonAndLabelOfAFieldHasAKeyOfItsOwnOnEveryPage) {
    std::map<int, std::vector<std::string>> missing;
    std::map<int, std::vector<std::string>> shared;
    bool label_key_focuses_its_field = false;
    ASSERT_TRUE(open_by_keys([&](OptionenDialog& view) {
        for (int box : boxes_in_tree(view)) {
            show_by_keys(view, box);
            std::map<QChar, std::string> taken;
            std::vector<std::pair<QWidget*, QString>> keyed;
            // Option buttons in a frame take the frame's key; a caption of
            // signs alone ("...", "<") can take none.
            for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
                if (!button->isVisibleTo(&view) || !button->text().contains(QRegularExpression("[A-Za-z0-9]"))) continue;
                auto* frame = qobject_cast<QGroupBox*>(button->parentWidget());
                if (qobject_cast<QRadioButton*>(button) != nullptr && frame != nullptr)
                    keyed.emplace_back(frame, frame->title());
                else
                    keyed.emplace_back(button, button->text());
            }
            for (QLabel* label : view.findChildren<QLabel*>())
                if (label->isVisibleTo(&view) && label->buddy() != nullptr) keyed.emplace_back(label, label->text());
            std::set<QWidget*> seen;
            for (const auto& [w, text] : keyed) {
                if (!seen.insert(w).second) continue;
                const QChar key = access_key(text);
                if (key.isNull()) {
                    missing[box].push_back(text.toStdString());
                    continue;
                }
                auto [it, fresh] = taken.emplace(key, text.toStdString());
                if (!fresh) shared[box].push_back(it->second + " / " + text.toStdString());
            }
        }
        // The label of the profile's description takes the focus into it.
        show_by_keys(view, kBoxProfile);
        auto* label = qobject_cast<QLabel*>(page_widget(view, PageSlot::CProfil1, "Label", 0));
        ASSERT_NE(label, nullptr);
        const QChar key = access_key(label->text());
        ASSERT_FALSE(key.isNull()) << label->text().toStdString();
        press(static_cast<Qt::Key>(key.toUpper().unicode()), Qt::AltModifier);
        label_key_focuses_its_field = focus() == page_widget(view, PageSlot::CProfil1, "Profil_Beschreibung");
    }));
    for (const auto& [box, texts] : missing)
        for (const std::string& text : texts) ADD_FAILURE() << "page " << box << ": no access key in " << text;
    for (const auto& [box, pairs] : shared)
        for (const std::string& pair : pairs) ADD_FAILURE() << "page " << box << ": one access key for " << pair;
    EXPECT_TRUE(label_key_focuses_its_field);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessKeys, ::testing::Values("C.UTF-8", "en_GB.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).rfind("en", 0) == 0 ? std::string("English")
                                                                                 : std::string("German");
                         });

}  // namespace
}  // namespace galvora::testing
