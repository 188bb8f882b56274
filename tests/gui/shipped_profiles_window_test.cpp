// The shipped profiles in the main window, chosen as a new user chooses
// them: a folder of albums as the base folder, then each profile from the
// profile page of the options dialog. Each is made for a folder of albums,
// so the tree shows the albums with their pictures, whichever comes first,
// the folder or the profile.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>

#include <map>
#include <set>

#include "gui/options_view_support.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "foundation/language.h"
#include "profile/profiles.h"

namespace galvora::testing {
namespace {

// The profiles beside the program, by name.
std::set<std::string> shipped_profile_names() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(GALVORA_BIN_DIR) / "profiles"))
        if (entry.path().extension() == ".qvp") names.insert(entry.path().stem().string());
    return names;
}

class ShippedProfilesWindow : public WindowTest {
protected:
    // Opens the options dialog through the Options menu, chooses the profile
    // in the profile page's list (a click opens it, the arrow keys move to
    // the profile, Return takes it) and closes the dialog with OK.
    void choose_profile(const std::string& name) {
        bool chosen = false;
        with_modal_dialog(
            [&](QWidget* dialog) {
                auto* view = qobject_cast<OptionenDialog*>(dialog);
                ASSERT_NE(view, nullptr) << "not the options dialog";
                // The offscreen platform makes no window active by itself; focus needs one.
                QApplication::setActiveWindow(view);
                click_tree_node(*view, kBoxProfile);
                auto* list = qobject_cast<QComboBox*>(page_widget(*view, PageSlot::CProfil1, "ProfilListe"));
                ASSERT_NE(list, nullptr);
                const int wanted = list->findText(QString::fromStdString(name));
                ASSERT_GE(wanted, 0) << name << " is not in the list";
                QTest::mouseClick(list, Qt::LeftButton);
                QAbstractItemView* popup = list->view();
                ASSERT_TRUE(popup->isVisible()) << "the list did not open";
                for (int step = 0; step <= list->count() && popup->currentIndex().row() != wanted; ++step)
                    QTest::keyClick(popup, popup->currentIndex().row() < wanted ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(popup, Qt::Key_Return);
                chosen = aktuelles_profil() != nullptr && aktuelles_profil()->Name() == name;
                QTest::mouseClick(view->widget("OK"), Qt::LeftButton);
            },
            [this] { window().menue_optionen()->trigger(); });
        EXPECT_TRUE(chosen) << name << " was not loaded";
    }

    // The text of the tree's top node; empty without one.
    std::string top_node() {
        QTreeWidgetItem* root = window().baum()->topLevelItem(0);
        return root != nullptr ? root->text(0).toStdString() : std::string();
    }
};

TEST_F(ShippedProfilesWindow, EachShowsTheAlbumsOfAFolderOfAlbums) {
    const std::vector<std::string> expected{"alpha (3)", "beta (2)", "gamma (3)"};
    const std::set<std::string> names = shipped_profile_names();
    ASSERT_EQ(names, (std::set<std::string>{"album", "album-english", "galerie", "gallery-english"}));
    make_base();
    ASSERT_EQ(start(), kExitDone);

    // The folder first, under the built-in profile: it looks at the folder
    // itself, which holds no picture, and the status line says so.
    choose_profile(standardprofil()->Name());
    choose_base(base);
    EXPECT_EQ(top_node(), "");
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), inq("Startdialog", "OnlyBaseFolder"));

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        choose_profile(name);
        EXPECT_EQ(window().windowTitle().toStdString(), "Galvora - " + name);
        EXPECT_EQ(top_node(), "base");
        EXPECT_EQ(tree_order(), expected);
        EXPECT_EQ(model().gesamtfortschritt.beschriftung(), "3 Verzeichnisse mit 8 Bildern");
    }

    // The profile first: a folder of albums chosen afresh shows its albums.
    choose_base(tmp.path());
    choose_base(base);
    EXPECT_EQ(tree_order(), expected);
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), "3 Verzeichnisse mit 8 Bildern");
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

// The profile page shows each profile's sample picture, the small picture of
// the gallery it makes, as it ships beside the program (the built-in
// profile's as "default.png"); none is the hatched box of a missing one.
TEST_F(ShippedProfilesWindow, TheProfilePageShowsEachProfilesSamplePicture) {
    make_base();
    ASSERT_EQ(start(), kExitDone);
    const fs::path folder = fs::path(GALVORA_BIN_DIR) / "profiles" / "samples";
    std::map<std::string, fs::path> samples{{standardprofil()->Name(), folder / "default.png"}};
    for (const std::string& name : shipped_profile_names()) samples[name] = folder / (name + ".png");
    ASSERT_EQ(samples.size(), 5u);
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxProfile);
        for (const auto& [name, file] : samples) {
            SCOPED_TRACE(name);
            choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe")),
                           QString::fromStdString(name));
            ASSERT_EQ(aktuelles_profil()->Name(), name);
            const QImage sample = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(sample.isNull()) << file << " is no picture";
            const QImage shown =
                page_widget(view, PageSlot::CProfil1, "ProfilBild")->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Inside its grey frame, the picture as it is.
            for (const QPoint at : {QPoint(10, 10), QPoint(sample.width() / 2, sample.height() / 2),
                                    QPoint(sample.width() - 10, sample.height() - 10)})
                EXPECT_EQ(QColor(shown.pixel(at)).name().toStdString(), QColor(sample.pixel(at)).name().toStdString())
                    << at.x() << "," << at.y();
        }
    });
}

struct FirstStart {
    const char* name;
    const char* locale;
    const char* profile;
    const char* summary;
    const char* only_base_folder;
    const char* no_pictures;
};

class FirstStartWindow : public ShippedProfilesWindow, public ::testing::WithParamInterface<FirstStart> {};

TEST_P(FirstStartWindow, TakesTheAlbumProfileOfTheInterfacesLanguage) {
    const FirstStart& c = GetParam();
    env.set("LC_ALL", c.locale);
    make_base();
    ASSERT_EQ(start(), kExitDone);
    ASSERT_NE(aktuelles_profil(), nullptr);
    EXPECT_EQ(aktuelles_profil()->Name(), c.profile);
    EXPECT_EQ(window().windowTitle().toStdString(), std::string("Galvora - ") + c.profile);
    // A folder of albums shows its albums at once.
    choose_base(base);
    EXPECT_EQ(tree_order(), (std::vector<std::string>{"alpha (3)", "beta (2)", "gamma (3)"}));
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), c.summary);

    // The built-in profile stays in the list. Over the same folder it finds
    // no picture, and the status line says that it takes only the folder's own.
    // The folders it looked into for that are no part of its tree: a link
    // among them that leads out of the base folder is not named in the log.
    fs::create_directories(tmp.path() / "outside");
    fs::create_directory_symlink(tmp.path() / "outside", base / "elsewhere");
    choose_profile(standardprofil()->Name());
    EXPECT_EQ(top_node(), "");
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), c.only_base_folder);
    EXPECT_EQ(window().logging()->toPlainText().toStdString().find("elsewhere"), std::string::npos)
        << window().logging()->toPlainText().toStdString();
    // A folder without pictures anywhere below it is simply empty.
    fs::create_directories(tmp.path() / "empty" / "none");
    choose_base(tmp.path() / "empty");
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), c.no_pictures);
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;

    // Only the first start chooses: the next one keeps the profile left.
    stop();
    ASSERT_EQ(start(), kExitDone);
    EXPECT_EQ(aktuelles_profil(), standardprofil());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FirstStartWindow,
    ::testing::Values(FirstStart{"German", "C.UTF-8", "album", "3 Verzeichnisse mit 8 Bildern",
                                 "Das Profil nimmt nur das Basisverzeichnis selbst, keine Unterordner",
                                 "0 Verzeichnisse mit 0 Bildern"},
                      FirstStart{"English", "en_GB.UTF-8", "album-english", "3 directories with 8 pictures",
                                 "The profile takes only the base directory itself, no subfolders",
                                 "0 directories with 0 pictures"}),
    [](const ::testing::TestParamInfo<FirstStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace galvora::testing
