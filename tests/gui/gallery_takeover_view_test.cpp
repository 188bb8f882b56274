// What the window asks before a run takes over a gallery made without the
// program's record (by hand, by another program, by a version that kept
// none) or with a damaged one, and that it writes no output folder into a
// hidden folder of the home.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <map>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "gui/qt_ui_port.h"
#include "gui/window_test_support.h"
#include "platform/trash.h"

namespace galvora::testing {
namespace {

class GalleryTakeover : public WindowTest {
protected:
    // Every file below the output with its contents.
    std::map<std::string, std::string> gallery() const {
        std::map<std::string, std::string> files;
        for (const std::string& file : files_below(out)) files[file] = read_file(out / file);
        return files;
    }

    // Presses Start and answers each message box of the run with `answer`,
    // clicking its button; the texts of the boxes, in their order.
    std::vector<std::string> start_answering(QMessageBox::StandardButton answer) {
        gui::QtUiPort boxes;
        set_ui_port(&boxes);
        std::vector<std::string> asked;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return;
            asked.push_back(box->text().toStdString());
            QAbstractButton* button = box->button(answer);
            QTest::mouseClick(button != nullptr ? button : box->buttons().front(), Qt::LeftButton);
        });
        timer.start();
        QTest::mouseClick(window().startknopf(), Qt::LeftButton);
        timer.stop();
        set_ui_port(&messages);
        return asked;
    }

    void expect_taken_over_at_yes(const fs::path& record, const std::function<bool(const fs::path&)>& bad);
};

TEST_F(GalleryTakeover, TheWindowAsksOnceAndNoLeavesTheGalleryAsItWas) {
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    // Files of the user's in folders of the gallery where the run puts only
    // folders (the output folder and the thumbnail folder at level 1): the
    // gallery is still the program's, and nothing is asked.
    write_file(out / "keep.txt", "mine");
    write_file(out / "thumbs" / "keep.txt", "mine");
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    // The same gallery as a version without records left it, and a photo changed since.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out))
        if (entry.path().filename() == ".galvora-record") fs::remove(entry.path());
    fs::copy_file(base / "beta" / "test3.jpg", base / "alpha" / "test1.jpg", fs::copy_options::overwrite_existing);
    fs::last_write_time(base / "alpha" / "test1.jpg", fs::last_write_time(out / "alpha" / "test1.jpg") + std::chrono::hours(1));
    const std::map<std::string, std::string> before = gallery();
    ASSERT_FALSE(before.empty());

    std::vector<std::string> asked = start_answering(QMessageBox::No);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(out.string()), std::string::npos) << asked[0];
    // Every file but the user's two, which lie where the run replaces nothing.
    EXPECT_NE(asked[0].find("bis zu " + std::to_string(before.size() - 2)), std::string::npos) << asked[0];
    EXPECT_EQ(gallery(), before);

    asked = start_answering(QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(gallery().at("alpha/test1.jpg"), before.at("alpha/test1.jpg"));
    // The word holds for the next runs.
    EXPECT_TRUE(start_answering(QMessageBox::No).empty());
}

// A record of the gallery gone bad: the window asks as for a gallery
// without a record, No leaves it as it was, and Yes takes the folder over,
// what stood in the record's place going whole to the trash, and asks no
// more. `record` is the record's path; `bad` tells whether a path holds what
// was put in the record's place.
void GalleryTakeover::expect_taken_over_at_yes(const fs::path& record,
                                               const std::function<bool(const fs::path&)>& bad) {
    const std::map<std::string, std::string> before = gallery();
    std::vector<std::string> asked = start_answering(QMessageBox::No);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(out.string()), std::string::npos) << asked[0];
    EXPECT_EQ(gallery(), before);
    EXPECT_TRUE(bad(record));

    asked = start_answering(QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(bad(home_trash_folder() / "files" / ".galvora-record"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
    EXPECT_EQ(read_file(record).find("evil"), std::string::npos) << read_file(record);
    EXPECT_TRUE(start_answering(QMessageBox::No).empty());
}

// A page folder's record with a line the program never writes added to it.
TEST_F(GalleryTakeover, AFolderWhoseRecordWentBadIsTakenOverWhenTheUserSaysYes) {
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    const fs::path record = out / "html" / "alpha" / ".galvora-record";
    const std::string bad = read_file(record) + "../evil\n";
    write_file(record, bad);
    expect_taken_over_at_yes(record, [&](const fs::path& place) { return read_file(place) == bad; });
}

// A folder in the place of the output folder's own record, where the run puts
// only folders: no record could be written there, so the albums withdrawn
// later would never be cleaned.
TEST_F(GalleryTakeover, AFolderInThePlaceOfTheOutputFoldersRecordIsTakenOverWhenTheUserSaysYes) {
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    const fs::path record = out / ".galvora-record";
    fs::remove(record);
    fs::create_directory(record);
    write_file(record / "evil", "mine");
    expect_taken_over_at_yes(record, [](const fs::path& place) { return read_file(place / "evil") == "mine"; });
}

// The profile's oracle also runs while the window reads the folders for
// its tree, before any run has begun a record of the output: with nothing
// to ask what the files there are, it writes nothing anywhere, neither over
// a page of the user's in a folder a record covers nor into a folder of the
// user's that no record covers, nor anything new. Each picture is taken
// only where its writes were refused, so the tree shows them all.
TEST_F(GalleryTakeover, TheOracleWritesNothingWhileTheWindowReadsTheFolders) {
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    const std::vector<std::string> tree = tree_order();
    ASSERT_FALSE(tree.empty());
    stop();
    const fs::path page = out / "html" / "alpha.html";
    ASSERT_TRUE(fs::exists(out / "html" / ".galvora-record"));
    fs::remove(page);
    write_file(page, "my page");
    const fs::path notes = out / "html" / "mine" / "notes.txt";
    write_file(notes, "my notes");
    const fs::path fresh = out / "html" / "fresh.txt";
    auto refused = [](const std::string& call) {
        return call + "; if (ERRN_LAST != 70) return @FALSE; ";
    };
    write_profile("IMAGE_ORACLE=" + refused("write(\"" + page.string() + "\", \"stranger\")") +
                  refused("write(\"" + page.string() + "\", @APPEND, \"stranger\")") +
                  refused("write(\"" + notes.string() + "\", \"stranger\")") +
                  refused("write(\"" + notes.string() + "\", @APPEND, \"stranger\")") +
                  refused("write(\"" + fresh.string() + "\", \"stranger\")") + "return @TRUE;\r\n");
    ASSERT_EQ(start(), kExitDone);
    if (tree_order().empty()) choose_base(base);
    EXPECT_EQ(tree_order(), tree);
    EXPECT_EQ(read_file(page), "my page");
    EXPECT_EQ(read_file(notes), "my notes");
    EXPECT_FALSE(fs::exists(fresh));
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(GalleryTakeover, NoOutputFolderInAHiddenFolderOfTheHome) {
    out = tmp.path() / "home" / ".config" / "autostart";
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(out.string()), std::string::npos) << messages.boxes[0].text;
    EXPECT_NE(messages.boxes[0].text.find("CLONE_PATH"), std::string::npos) << messages.boxes[0].text;
    EXPECT_FALSE(fs::exists(tmp.path() / "home" / ".config"));
}

}  // namespace
}  // namespace galvora::testing
