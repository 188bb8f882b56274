// What the window asks before a run takes over a gallery made without the
// program's record (by hand, by another program, by a version that kept
// none) or with a damaged one, and that it writes no output folder into a
// hidden folder of the home.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>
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

// A page folder of the gallery whose record went bad (a line the program
// never writes added to it): the window asks as for a gallery without a
// record, No leaves it as it was, and Yes takes the folder over, the bad
// record going whole to the trash.
TEST_F(GalleryTakeover, AFolderWhoseRecordWentBadIsTakenOverWhenTheUserSaysYes) {
    start_over_base();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes.front().text;
    const fs::path record = out / "html" / "alpha" / ".galvora-record";
    const std::string bad = read_file(record) + "../evil\n";
    write_file(record, bad);
    const std::map<std::string, std::string> before = gallery();

    std::vector<std::string> asked = start_answering(QMessageBox::No);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(out.string()), std::string::npos) << asked[0];
    EXPECT_EQ(gallery(), before);
    EXPECT_EQ(read_file(record), bad);

    asked = start_answering(QMessageBox::Yes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(read_file(home_trash_folder() / "files" / ".galvora-record"), bad);
    EXPECT_EQ(read_file(record).find("evil"), std::string::npos) << read_file(record);
    EXPECT_TRUE(start_answering(QMessageBox::No).empty());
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
