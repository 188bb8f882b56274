// A first gallery as a newcomer makes it: the first start opens in the
// user's pictures folder; a folder that is itself one album says in the
// status line what to do; a run that finds nothing to process leaves no
// folder behind; the log box forgets the summary of another base folder;
// the status line shows its hints whole at a first start's size; the
// built-in profile says what it is for; and the run's summary counts
// one directory and one picture in the singular, in both languages.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sstream>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "gui/progress_bar_widget.h"
#include "gui/options_view_support.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"
#include "profile/profiles.h"

namespace galvora::testing {
namespace {

constexpr int kBoxPicturePages = 4;

class FirstGallery : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        env.unset("XDG_PICTURES_DIR");
        home = tmp.path() / "home";
    }

    // A folder with the pictures of one album and no sub-folder.
    void make_one_album(const fs::path& folder) {
        fs::create_directories(folder);
        for (const std::string& file : photo_sets().front().files)
            fs::copy_file(fs::path(GALVORA_TESTDATA_DIR) / file, folder / fs::path(file).filename());
    }

    fs::path home;
};

// Where the pictures folder is found: the variable, the desktop's list of
// user folders, or the usual names below the home folder.
struct PicturesFolder {
    const char* name;
    const char* folder;        // below the home folder; "" for the home folder itself
    const char* variable;      // XDG_PICTURES_DIR, below the home folder
    const char* user_dirs;     // a line of ~/.config/user-dirs.dirs
    std::vector<const char*> also_there;  // other folders below the home folder
};

void PrintTo(const PicturesFolder& c, std::ostream* out) { *out << c.name; }

class FirstStartFolder : public FirstGallery, public ::testing::WithParamInterface<PicturesFolder> {};

TEST_P(FirstStartFolder, OpensInTheUsersPicturesFolder) {
    const PicturesFolder& c = GetParam();
    const fs::path expected = std::string(c.folder).empty() ? home : home / c.folder;
    base = expected;
    if (!std::string(c.folder).empty()) make_base();
    for (const char* other : c.also_there) fs::create_directories(home / other);
    if (*c.variable != '\0') env.set("XDG_PICTURES_DIR", (home / c.variable).string());
    if (*c.user_dirs != '\0') write_file(tmp.path() / "config" / "user-dirs.dirs", std::string(c.user_dirs) + "\n");
    write_profile();
    ASSERT_EQ(start(), kExitDone);
    EXPECT_EQ(window().basisfeld()->text().toStdString(), expected.string());
    if (!std::string(c.folder).empty()) {
        EXPECT_EQ(tree_order(), (std::vector<std::string>{"alpha (3)", "beta (2)", "gamma (3)"}));
        EXPECT_EQ(model().gesamtfortschritt.beschriftung(), "3 Verzeichnisse mit 8 Bildern");
    }
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(
    Places, FirstStartFolder,
    ::testing::Values(
        PicturesFolder{"Variable", "Fotos", "Fotos", "", {"Pictures"}},
        PicturesFolder{"UserDirs", "Eigene Bilder", "", "XDG_PICTURES_DIR=\"$HOME/Eigene Bilder\"", {"Pictures"}},
        // Both name a folder that is there: the variable wins.
        PicturesFolder{"VariableOverUserDirs", "Fotos", "Fotos", "XDG_PICTURES_DIR=\"$HOME/Eigene Bilder\"",
                       {"Eigene Bilder", "Pictures"}},
        PicturesFolder{"Pictures", "Pictures", "", "", {}},
        PicturesFolder{"Bilder", "Bilder", "", "", {}},
        // A list that names the home folder itself names no pictures folder.
        PicturesFolder{"UserDirsHome", "Bilder", "", "XDG_PICTURES_DIR=\"$HOME/\"", {}},
        PicturesFolder{"None", "", "", "", {"Documents"}}),
    [](const ::testing::TestParamInfo<PicturesFolder>& info) { return std::string(info.param.name); });

TEST_F(FirstGallery, OneAlbumAsTheBaseFolderIsNamedAndARunLeavesNothingBehind) {
    // The first start's album profile makes a gallery of a folder of albums,
    // which fills the log box.
    base = tmp.path() / "alben";
    make_base();
    ASSERT_EQ(start(), kExitDone);
    ASSERT_EQ(aktuelles_profil()->Name(), "album");
    choose_base(base);
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_NE(log_box().find("Verzeichnisse wurden umgesetzt"), std::string::npos) << log_box();

    // One album chosen as the base folder: the status line says that its
    // pictures lie in the base folder itself and names the two ways out,
    // and the log box no longer shows the other folder's summary.
    const fs::path album = tmp.path() / "urlaub";
    make_one_album(album);
    choose_base(album);
    EXPECT_EQ(tree_order(), std::vector<std::string>{});
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), inq("Startdialog", "PicturesInBaseFolder"));
    EXPECT_NE(inq("Startdialog", "PicturesInBaseFolder").find("Ordner darüber"), std::string::npos);
    EXPECT_EQ(log_box(), "");

    // Start finds nothing to process, says that level 0 takes the pictures
    // of the base folder itself, and leaves no folder in the album.
    messages.boxes.clear();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, platzhalter_ersetzen(inq("Msg", "ErrNothingToDoLevel0"), {album.string()}));
    std::vector<std::string> in_album;
    for (const auto& entry : fs::directory_iterator(album)) in_album.push_back(entry.path().filename().string());
    std::sort(in_album.begin(), in_album.end());
    EXPECT_EQ(in_album, (std::vector<std::string>{"right.jpg", "test1.jpg", "test2.jpg"}));
}

// The status line's hints at the window's size of a first start, in both
// languages: a profile for folders of albums over one album, and one for a
// single folder over a folder of albums. The line shows them whole (a line
// cut short would be read whole only in its tool tip).
struct StatusHint {
    const char* name;
    const char* locale;
    const char* level;
    bool one_album;
    const char* key;
};

void PrintTo(const StatusHint& c, std::ostream* out) { *out << c.name; }

class StatusLineHint : public FirstGallery, public ::testing::WithParamInterface<StatusHint> {};

TEST_P(StatusLineHint, FitsTheLineAtTheFirstStartsWidth) {
    env.set("LC_ALL", GetParam().locale);
    write_profile();
    write_file(tmp.path() / "data" / "galvora" / "profiles" / (std::string(kProfile) + ".qvp"),
               std::string("VERSION=2.11.02\r\nDIR_LEVEL=") + GetParam().level + "\r\n");
    if (GetParam().one_album) {
        base = tmp.path() / "urlaub";
        make_one_album(base);
    } else {
        make_base();
    }
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);
    ASSERT_EQ(model().gesamtfortschritt.beschriftung(), inq("Startdialog", GetParam().key));
    gui::ProgressBarWidget* line = window().gesamtfortschritt();
    line->grab();
    EXPECT_EQ(line->toolTip().toStdString(), "") << "cut short at " << line->width() << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Hints, StatusLineHint,
                         ::testing::Values(StatusHint{"OneAlbumGerman", "C.UTF-8", "1", true, "PicturesInBaseFolder"},
                                           StatusHint{"OneAlbumEnglish", "en_GB.UTF-8", "1", true, "PicturesInBaseFolder"},
                                           StatusHint{"AlbumsGerman", "C.UTF-8", "0", false, "OnlyBaseFolder"},
                                           StatusHint{"AlbumsEnglish", "en_GB.UTF-8", "0", false, "OnlyBaseFolder"}),
                         [](const ::testing::TestParamInfo<StatusHint>& info) { return std::string(info.param.name); });

TEST_F(FirstGallery, TheBuiltInProfileSaysWhatItIsFor) {
    make_base();
    ASSERT_EQ(start(), kExitDone);
    std::string description;
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxProfile);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CProfil1, "ProfilListe")),
                       QString::fromStdString(standardprofil()->Name()));
        auto* box = qobject_cast<QPlainTextEdit*>(page_widget(view, PageSlot::CProfil1, "Profil_Beschreibung"));
        ASSERT_NE(box, nullptr);
        description = box->toPlainText().toStdString();
    });
    ASSERT_EQ(aktuelles_profil(), standardprofil());
    EXPECT_EQ(description, inq("Global", "ProfileDefaultDescription"));
    EXPECT_NE(description.find("einen Ordner"), std::string::npos) << description;
}

// Whether a line of the text ends with the words (the numbers before them vary).
bool has_line_ending(const std::string& text, const std::string& words) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= words.size() && line.compare(line.size() - words.size(), words.size(), words) == 0)
            return true;
    }
    return false;
}

struct OneOfEach {
    const char* name;
    const char* locale;
    std::vector<const char*> lines;
    const char* damaged;
};

void PrintTo(const OneOfEach& c, std::ostream* out) { *out << c.name; }

class SingularSummary : public FirstGallery, public ::testing::WithParamInterface<OneOfEach> {};

// One directory with one picture, one clone, one thumbnail: each line of the
// summary in the singular. A broken photo beside it says that its picture
// data is damaged, with the error's number.
TEST_P(SingularSummary, OneDirectoryAndOnePictureAreCountedInTheSingular) {
    const OneOfEach& c = GetParam();
    env.set("LC_ALL", c.locale);
    base = tmp.path() / "eins";
    fs::create_directories(base / "album");
    fs::copy_file(fs::path(GALVORA_TESTDATA_DIR) / photo_sets().front().files.front(), base / "album" / "bild.jpg");
    write_profile();
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    const std::string log = log_box();
    for (const char* line : c.lines) EXPECT_TRUE(has_line_ending(log, line)) << line << "\n" << log;

    // A broken photo: its words and its number, in the log box and the question.
    const fs::path broken = base / "album" / "kaputt.jpg";
    fs::copy_file(base / "album" / "bild.jpg", broken);
    fs::resize_file(broken, fs::file_size(broken) / 2);
    QTest::keyClick(window().baum(), Qt::Key_F5);
    messages.boxes.clear();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_FALSE(messages.boxes.empty());
    const std::string asked = messages.boxes[0].text;
    EXPECT_NE(asked.find(c.damaged), std::string::npos) << asked;
    EXPECT_NE(asked.find("1003"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("IS_ReadXXX"), std::string::npos) << asked;
    EXPECT_NE(log_box().find(c.damaged), std::string::npos) << log_box();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SingularSummary,
    ::testing::Values(OneOfEach{"German",
                                "C.UTF-8",
                                {"1 Verzeichnis wurde umgesetzt", "1 Bild wurde umgesetzt",
                                 " Bytes umfassen das umgesetzte Bild", "1 Clone wurde erstellt",
                                 "1 Thumbnail wurde erstellt"},
                                "Die Bilddaten sind beschädigt"},
                      OneOfEach{"English",
                                "en_GB.UTF-8",
                                {"1 directory processed", "1 picture processed", " bytes in the processed picture",
                                 "1 clone created", "1 thumbnail created"},
                                "The picture data is damaged"}),
    [](const ::testing::TestParamInfo<OneOfEach>& info) { return std::string(info.param.name); });

// The picture pages page names its switch above the picture's description
// with the word spelt right.
TEST_F(FirstGallery, ThePicturePagesPageSpellsDescriptionRight) {
    make_base();
    write_profile();
    ASSERT_EQ(start(), kExitDone);
    std::string caption;
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxPicturePages);
        auto* box = qobject_cast<QCheckBox*>(page_widget(view, PageSlot::CHTMLBildseite1, "BS_HTML_Verweisposition", 4));
        ASSERT_NE(box, nullptr);
        caption = box->text().remove('&').toStdString();
    });
    EXPECT_EQ(caption, "über Bildbeschreibung");
}

}  // namespace
}  // namespace galvora::testing
