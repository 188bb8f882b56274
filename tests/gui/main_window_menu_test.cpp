// The main window's menu opens the program's own options dialog and about
// box. A setting changed through a page's widget and taken with OK reaches
// the main window at once and the next run started from the window; Cancel
// leaves the settings, the tree and the run as they were, and keeps a
// profile chosen or saved under a new name in the dialog.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "generation/settings_access.h"
#include "gui/about_box_view.h"
#include "gui/small_dialog_views.h"
#include "gui/options_view_support.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/profiles.h"
#include "profile/settings_table.h"

namespace galvora::testing {
namespace {

constexpr int kBoxHtml = 6;
constexpr int kBoxSort = 19;
constexpr int kBoxGeneral = 16;
constexpr int kBoxFileFilter = 0;
constexpr int kBoxCloning = 12;

class MainWindowMenu : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
    }

    // Opens the options dialog through the Options menu and runs the steps
    // while it is open. Whatever the steps leave open is closed, so a failing
    // step cannot leave the dialog waiting.
    void through_options_menu(const std::function<void(OptionenDialog&)>& steps) {
        bool opened = false;
        with_modal_dialog(
            [&](QWidget* dialog) {
                auto* view = qobject_cast<OptionenDialog*>(dialog);
                ASSERT_NE(view, nullptr) << "not the options dialog";
                opened = true;
                // The offscreen platform makes no window active by itself; focus needs one.
                QApplication::setActiveWindow(view);
                steps(*view);
                if (view->isVisible()) view->done(QDialog::Rejected);
            },
            [this] { window().menue_optionen()->trigger(); });
        EXPECT_TRUE(opened);
    }

    // The user types a new text into a page's text box.
    static void retype(QWidget* widget, const char* text) {
        auto* box = qobject_cast<QLineEdit*>(widget);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The HTML folder and the directory order, changed through the pages'
    // widgets: the folder on the HTML page, descending on the sorting page.
    static void change_folder_and_order(OptionenDialog& view, const char* folder) {
        click_tree_node(view, kBoxHtml);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxHtml);
        retype(page_widget(view, PageSlot::CHTML1, "htmlpath_base"), folder);
        click_tree_node(view, kBoxSort);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxSort);
        auto* descending = qobject_cast<QRadioButton*>(page_widget(view, PageSlot::CHTMLSortierung1, "dirSortDirection", 1));
        ASSERT_NE(descending, nullptr);
        // On the button's round mark, where a click always hits.
        QTest::mouseClick(descending, Qt::LeftButton, {}, QPoint(8, descending->height() / 2));
        EXPECT_TRUE(descending->isChecked());
    }

    // The pages the run wrote below a folder.
    static std::vector<std::string> html_files_below(const fs::path& folder) {
        std::vector<std::string> files;
        for (const std::string& file : files_below(folder))
            if (fs::path(file).extension() == ".html") files.push_back(file);
        return files;
    }

    // Whether a directory's thumbnail page leads on to the next directory's.
    static bool leads_on_to(const fs::path& page, const std::string& next) {
        return read_file(page).find("<a href=\"" + next + ".html\"><img src=\"../deco/rechts.gif\"") != std::string::npos;
    }

    void run_from_the_window() {
        QTest::mouseClick(window().startknopf(), Qt::LeftButton);
        EXPECT_FALSE(model().RunInProgress);
        for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
    }

    // The one message shown since: the question whether to discard the
    // profile's changes.
    void expect_asked_to_discard() {
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text,
                  platzhalter_ersetzen(inq("Msg", "MsgProfileChangesReject"), {aktuelles_profil()->Name()}));
        messages.boxes.clear();
    }

    // The user profile's file as it stands on disk.
    std::string profile_file() const {
        return read_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")));
    }

    static std::vector<std::string> starting_with(const std::vector<std::string>& names) {
        std::vector<std::string> starts;
        for (const std::string& name : names) starts.push_back(name.substr(0, name.find(' ')));
        return starts;
    }
};

TEST_F(MainWindowMenu, OptionsTakenWithOkReachTheWindowAndTheNextRun) {
    const std::string file_before = profile_file();
    ASSERT_EQ(starting_with(tree_order()), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    OptionenDialog* first = nullptr;
    int width_twips = 0;
    int height_twips = 0;
    through_options_menu([&](OptionenDialog& view) {
        first = &view;
        EXPECT_EQ(view.parentWidget(), &window());
        // A new dialog opens on the profile page.
        EXPECT_EQ(view.model().sichtbare_box(), kBoxProfile);
        change_folder_and_order(view, "galerie");
        width_twips = view.width() * FormView::twips_per_pixel();
        height_twips = view.height() * FormView::twips_per_pixel();
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(messages.boxes.empty());
    // OK took the working copy; the file is written only when the user saves it.
    EXPECT_EQ(geladene_Profileinstellungen()[kSetHtmlBase].value, "galerie");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetDirSortdirection].value, "1");
    // The hand-off rebuilt the tree in the order the sorting page set.
    EXPECT_EQ(DirSortDirection, 1);
    EXPECT_EQ(starting_with(tree_order()), (std::vector<std::string>{"gamma", "beta", "alpha"}));

    // The pages go below the clone directory, into the folder and in the
    // order the pages set.
    run_from_the_window();
    EXPECT_EQ(html_files_below(out / "galerie").size(), 11u);
    EXPECT_FALSE(fs::exists(out / "html"));
    EXPECT_TRUE(leads_on_to(out / "galerie" / "gamma.html", "beta"));
    EXPECT_TRUE(leads_on_to(out / "galerie" / "beta.html", "alpha"));

    // The same dialog opens again, on the page shown last; F1 opens the help
    // page of the page shown, in the window's language; Esc, as Cancel,
    // closes it without a question when nothing changed.
    opened_pages.clear();  // the run opened its gallery
    through_options_menu([&](OptionenDialog& view) {
        EXPECT_EQ(&view, first);
        EXPECT_EQ(view.model().sichtbare_box(), kBoxSort);
        click_tree_node(view, kBoxHtml);
        QTest::keyClick(view.tree(), Qt::Key_F1);
        QTest::keyClick(view.tree(), Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(opened_pages, std::vector<std::string>{
                                "file://" + (fs::path(GALVORA_BIN_DIR) / "help" / "de" / "options-html.html").string()});

    // The window unloads the dialog and stores its size; the changed profile
    // is not saved.
    messages.answer = ID_NO;
    stop();
    EXPECT_EQ(registry_lesen("Administration", "owidth", ""), std::to_string(width_twips));
    EXPECT_EQ(registry_lesen("Administration", "oheigth", ""), std::to_string(height_twips));
    EXPECT_EQ(profile_file(), file_before);
}

TEST_F(MainWindowMenu, OptionsLeftWithCancelChangeNothing) {
    const std::vector<std::string> order = tree_order();
    const std::string file_before = profile_file();
    messages.answer = ID_YES;  // discard the changes
    through_options_menu([](OptionenDialog& view) {
        change_folder_and_order(view, "verworfen");
        QTest::mouseClick(view.widget("Abbrechen"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    });
    expect_asked_to_discard();
    EXPECT_EQ(profilwert(kSetHtmlBase), "html");
    EXPECT_EQ(geladene_Profileinstellungen()[kSetHtmlBase].value, "html");
    EXPECT_EQ(profilwert(kSetDirSortdirection), geladene_Profileinstellungen()[kSetDirSortdirection].value);
    EXPECT_EQ(DirSortDirection, 0);
    EXPECT_EQ(tree_order(), order);
    EXPECT_EQ(profile_file(), file_before);

    run_from_the_window();
    EXPECT_EQ(html_files_below(out / "html").size(), 11u);
    EXPECT_FALSE(fs::exists(out / "verworfen"));
    EXPECT_TRUE(leads_on_to(out / "html" / "alpha.html", "beta"));
    EXPECT_TRUE(leads_on_to(out / "html" / "beta.html", "gamma"));
}

TEST_F(MainWindowMenu, CancelLeavesTheUsersTicksAsTheyWere) {
    // Two of three albums unticked.
    click_item(tree_item("alpha"));
    click_item(tree_item("gamma"));
    const std::string summary = "1 Verzeichnis mit 2 Bildern";
    ASSERT_EQ(model().gesamtfortschritt.beschriftung(), summary);
    auto ticks_as_left = [this, &summary] {
        EXPECT_EQ(tick("Kalpha"), false);
        EXPECT_EQ(tick("Kbeta"), true);
        EXPECT_EQ(tick("Kgamma"), false);
        EXPECT_EQ(model().gesamtfortschritt.beschriftung(), summary);
    };

    // A letter typed into the profile's description, then Cancel, and Yes to
    // "Discard the changes?": the profile goes back, the ticks stay.
    messages.answer = ID_YES;
    through_options_menu([](OptionenDialog& view) {
        ASSERT_EQ(view.model().sichtbare_box(), kBoxProfile);
        QWidget* description = page_widget(view, PageSlot::CProfil1, "Profil_Beschreibung");
        ASSERT_NE(description, nullptr);
        QTest::mouseClick(description, Qt::LeftButton);
        QTest::keyClicks(description, "x");
        QTest::mouseClick(view.widget("Abbrechen"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    });
    expect_asked_to_discard();
    ticks_as_left();

    // The next Start makes the one album still ticked.
    run_from_the_window();
    for (const char* album : {"alpha", "beta", "gamma"})
        EXPECT_EQ(fs::exists(out / album), std::string(album) == "beta") << album;
}

// The one script editor the shown page offers: a box of several lines that
// can be worked.
QPlainTextEdit* shown_editor(OptionenDialog& view) {
    QPlainTextEdit* found = nullptr;
    for (QPlainTextEdit* edit : view.findChildren<QPlainTextEdit*>()) {
        if (!edit->isVisible() || !edit->isEnabled()) continue;
        EXPECT_EQ(found, nullptr) << "two editors shown";
        found = edit;
    }
    return found;
}

TEST_F(MainWindowMenu, CtrlTabLeavesTheScriptEditorsAndEscapeCancels) {
    // The image oracle of the file filter and the template editor of a page layout.
    through_options_menu([](OptionenDialog& view) {
        for (int box : {kBoxFileFilter, kBoxThumbLayout}) {
            SCOPED_TRACE(box);
            click_tree_node(view, box);
            QPlainTextEdit* edit = shown_editor(view);
            ASSERT_NE(edit, nullptr);
            const QString text = edit->toPlainText();
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            ASSERT_EQ(QApplication::focusWidget(), edit);
            QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
            QWidget* next = QApplication::focusWidget();
            EXPECT_NE(next, edit);
            EXPECT_TRUE(view.isAncestorOf(next));
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
            ASSERT_EQ(QApplication::focusWidget(), edit);
            // X11 reports Ctrl+Shift+Tab as the back-tab key.
            QTest::keyClick(edit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QWidget* previous = QApplication::focusWidget();
            EXPECT_NE(previous, edit);
            EXPECT_TRUE(view.isAncestorOf(previous));
            EXPECT_EQ(edit->toPlainText(), text);
        }
        // Moving through the editors changed nothing: Escape closes the
        // dialog without asking.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_TRUE(messages.boxes.empty());

    // Tab itself still goes into the text; Escape then asks, as Cancel does.
    messages.answer = ID_YES;
    through_options_menu([](OptionenDialog& view) {
        click_tree_node(view, kBoxFileFilter);
        QPlainTextEdit* edit = shown_editor(view);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        const QString text = edit->toPlainText();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_NE(edit->toPlainText(), text);
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    });
    expect_asked_to_discard();
    EXPECT_EQ(profilwert(kSetImageOracle), geladene_Profileinstellungen()[kSetImageOracle].value);
}

TEST_F(MainWindowMenu, EscapeClosesTheDialogOnEveryPage) {
    std::vector<std::string> keys;
    through_options_menu([&](OptionenDialog& view) {
        for (const PageTreeNode* node : view.model().baum().in_order()) keys.push_back(node->key);
    });
    ASSERT_GE(keys.size(), 16u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        std::string focused;
        through_options_menu([&](OptionenDialog& view) {
            click_tree_node(view, std::stoi(key.substr(3)));
            ASSERT_EQ(view.model().baum().selected(), key);
            // The focus on the page's first control that is no list (a list
            // opens on the focus, and Escape then closes the list).
            for (QWidget* widget : view.findChildren<QWidget*>()) {
                if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus) ||
                    widget == view.tree() || widget == view.widget("OK") || widget == view.widget("Abbrechen") ||
                    qobject_cast<QComboBox*>(widget) != nullptr)
                    continue;
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            focused = QApplication::focusWidget()->metaObject()->className();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(view.isVisible()) << focused;
        });
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowMenu, TheCloneFoldersDialogOpensWhereTheClonesGo) {
    // Clicks the clone page's folder button and returns the folder its
    // dialog opened in; the dialog is then cancelled.
    auto opened_in = [](OptionenDialog& view) {
        std::string folder;
        auto* timer = new QTimer(&view);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || dialog == &view) return;
            timer->stop();
            auto* files = dialog->findChild<QFileDialog*>();
            ASSERT_NE(files, nullptr);
            folder = files->directory().absolutePath().toStdString();
            QMetaObject::invokeMethod(files, "reject");
        });
        timer->start();
        QTest::mouseClick(page_widget(view, PageSlot::CClonen1, "ClonePfadFestlegen"), Qt::LeftButton);
        delete timer;
        return folder;
    };
    messages.answer = ID_YES;
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxCloning);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxCloning);
        // A folder name lies in the base folder: the dialog opens there until
        // the folder is made, then in it.
        retype(page_widget(view, PageSlot::CClonen1, "ClonePfad"), "galerie");
        EXPECT_EQ(opened_in(view), base.string());
        fs::create_directories(base / "galerie");
        EXPECT_EQ(opened_in(view), (base / "galerie").string());
        // An absolute path not made yet: the nearest folder above it.
        retype(page_widget(view, PageSlot::CClonen1, "ClonePfad"), (tmp.path() / "new" / "clones").c_str());
        EXPECT_EQ(opened_in(view), tmp.path().string());
        QTest::mouseClick(view.widget("Abbrechen"), Qt::LeftButton);
    });
}

TEST_F(MainWindowMenu, ALanguageChosenReachesTheWindowAtOnceAndCancelTakesItBack) {
    ASSERT_EQ(model().gesamtfortschritt.beschriftung(), "3 Verzeichnisse mit 8 Bildern");
    auto choose_english = [](OptionenDialog& view) {
        click_tree_node(view, kBoxGeneral);
        ASSERT_EQ(view.model().sichtbare_box(), kBoxGeneral);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo")),
                       "English");
        EXPECT_EQ(qobject_cast<QPushButton*>(view.widget("Abbrechen"))->text().toStdString(), "&Cancel");
    };
    auto speaks = [this](const char* options, const char* start_button, const char* summary) {
        EXPECT_EQ(window().menue_optionen()->text().toStdString(), options);
        EXPECT_EQ(window().startknopf()->text().toStdString(), start_button);
        EXPECT_EQ(model().gesamtfortschritt.beschriftung(), summary);
    };

    // The main window follows the choice at once, behind the dialog; Cancel
    // takes it back, in the window and in what the next start reads.
    through_options_menu([&](OptionenDialog& view) {
        choose_english(view);
        speaks("&Options", "Start", "3 directories with 8 pictures");
        EXPECT_EQ(window().basiswahl()->text().toStdString(), "Base directory");
        QTest::mouseClick(view.widget("Abbrechen"), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_TRUE(messages.boxes.empty());
    speaks("&Optionen", "starten", "3 Verzeichnisse mit 8 Bildern");
    EXPECT_EQ(registry_lesen("Administration", "language", ""), "de");
    stop();
    ASSERT_EQ(start(), kExitDone);
    speaks("&Optionen", "starten", "3 Verzeichnisse mit 8 Bildern");

    // Taken with OK, the language stays, also at the next start.
    through_options_menu([&](OptionenDialog& view) {
        choose_english(view);
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    speaks("&Options", "Start", "3 directories with 8 pictures");
    stop();
    ASSERT_EQ(start(), kExitDone);
    speaks("&Options", "Start", "3 directories with 8 pictures");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowMenu, TheBuiltInProfileIsNamedInTheLanguageChosen) {
    auto profiles = [](OptionenDialog& view) {
        return qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe"));
    };
    auto choose_language = [](OptionenDialog& view, const char* language) {
        click_tree_node(view, kBoxGeneral);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo")),
                       language);
    };
    // The built-in profile made current, and the language switched with OK:
    // the list, the dialog's title and the main window's call it by the name
    // of the language chosen, the other name gone.
    auto named = [&](OptionenDialog& view, const std::string& name, const std::string& other) {
        click_tree_node(view, kBoxProfile);
        EXPECT_EQ(profiles(view)->currentText().toStdString(), name);
        EXPECT_GE(profiles(view)->findText(QString::fromStdString(name)), 0);
        EXPECT_EQ(profiles(view)->findText(QString::fromStdString(other)), -1);
        EXPECT_TRUE(view.windowTitle().endsWith(QString::fromStdString(" - " + name)))
            << view.windowTitle().toStdString();
    };
    through_options_menu([&](OptionenDialog& view) {
        choose_by_keys(profiles(view), "Voreinstellung");
        ASSERT_EQ(aktuelles_profil(), standardprofil());
        choose_language(view, "English");
        named(view, "Default", "Voreinstellung");
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    EXPECT_EQ(window().windowTitle().toStdString(), "Galvora - Default");
    through_options_menu([&](OptionenDialog& view) {
        named(view, "Default", "Voreinstellung");
        choose_language(view, "Deutsch");
        named(view, "Voreinstellung", "Default");
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    EXPECT_EQ(window().windowTitle().toStdString(), "Galvora - Voreinstellung");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(MainWindowMenu, AProfileChosenOrSavedAsInTheDialogStaysAfterCancel) {
    // Another profile chosen in the list, then Cancel: it stays the one the
    // window runs with, and the one the next start opens.
    through_options_menu([&](OptionenDialog& view) {
        ASSERT_EQ(view.model().sichtbare_box(), kBoxProfile);
        choose_by_mouse(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe")),
                        QString::fromStdString(standardprofil()->Name()));
        ASSERT_EQ(aktuelles_profil(), standardprofil());
        click_through_window(view.widget("Abbrechen"));
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(aktuelles_profil(), standardprofil());
    EXPECT_EQ(window().windowTitle().toStdString(), "Galvora - " + standardprofil()->Name());
    // The "<" button leads back to the profile left.
    EXPECT_EQ(registry_lesen("LastSession", "profileprevious", ""), kProfile);
    stop();
    ASSERT_EQ(start(), kExitDone);
    EXPECT_EQ(aktuelles_profil(), standardprofil());

    // The settings saved under a new name, then Cancel: the new profile stays.
    through_options_menu([&](OptionenDialog& view) {
        ASSERT_EQ(view.model().sichtbare_box(), kBoxProfile);
        QWidget* save_as = page_widget(view, PageSlot::CProfil1, "Profil_Neu_Button");
        EXPECT_TRUE(when_modal<NameDialog>(
            [](NameDialog* name) {
                type_through_window(name, "eigenes");
                click_through_window(name->findChild<QPushButton*>("OKButton"));
            },
            [&] { click_through_window(save_as); }));
        QApplication::setActiveWindow(&view);
        ASSERT_EQ(aktuelles_profil()->Name(), "eigenes");
        click_through_window(view.widget("Abbrechen"));
        EXPECT_FALSE(view.isVisible());
    });
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(aktuelles_profil()->Name(), "eigenes");
    EXPECT_EQ(window().windowTitle().toStdString(), "Galvora - eigenes");
    EXPECT_EQ(registry_lesen("LastSession", "profile", ""), "eigenes");
    stop();
    ASSERT_EQ(start(), kExitDone);
    EXPECT_EQ(aktuelles_profil()->Name(), "eigenes");
}

TEST_F(MainWindowMenu, TheBuiltInLanguageShowsItsFlag) {
    const QImage flag = QImage(QString::fromStdString((fs::path(GALVORA_BIN_DIR) / "languages" / "Deutsch.gif").string()))
                            .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(flag.isNull());
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxGeneral);
        auto* combo = qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo"));
        ASSERT_NE(combo, nullptr);
        const int row = combo->findText("Deutsch");
        ASSERT_GE(row, 0);
        const QImage shown = combo->itemIcon(row).pixmap(flag.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, flag);
    });
}

TEST_F(MainWindowMenu, TheInfoMenuShowsTheAboutBox) {
    bool shown = false;
    with_modal_dialog(
        [&](QWidget* dialog) {
            auto* box = qobject_cast<InformDialog*>(dialog);
            ASSERT_NE(box, nullptr) << "not the about box";
            shown = true;
            EXPECT_EQ(box->parentWidget(), &window());
            EXPECT_EQ(box->windowTitle().toStdString(), inq("Inform", "Title"));
            bool names_the_program = false;
            for (QLabel* label : box->findChildren<QLabel*>())
                names_the_program = names_the_program || label->text().toStdString() == "Galvora";
            EXPECT_TRUE(names_the_program);
            QTest::keyClick(box, Qt::Key_Escape);
        },
        [this] { window().menue_info()->trigger(); });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.boxes.empty());
}

}  // namespace
}  // namespace galvora::testing
